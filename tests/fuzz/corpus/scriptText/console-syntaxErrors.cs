// Syntax errors: evaluated text still declares what came before the error;
// a file with one runs nothing and writes no compiled file.
eval("function e1() { return \"e1\"; } function e2() { return \"e2\"; } %x = = 1;");
echo("declared before the error: " @ e1() @ e2());
echo("exec of a broken file: " @ exec("data/broken.cs"));
echo("its function: [" @ brokenFunction() @ "]");
echo("compile of a broken file: " @ compile("data/broken.cs"));
echo("done");
quit();
