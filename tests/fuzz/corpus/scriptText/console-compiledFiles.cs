// Running a script file compiles it into a compiled file once; later runs
// load the compiled file and do the same.
echo("running as " @ $Con::File);
echo("first exec: " @ exec("data/compiled.cs"));
echo("back in " @ $Con::File);
echo("second exec: " @ exec("data/compiled.cs"));
echo(compiledFunction(1));
echo("a file without an extension: " @ exec("data/noExtension"));
echo("a missing file: " @ exec("data/missing.cs"));
echo("compile: " @ compile("data/compiled.cs"));
quit();
