// Running script files: compiling once and loading after, running the text
// when compiled files are ignored, bad names, missing files, runs without
// calls, syntax errors, and compiling without running.
echo("first: " @ exec("a.cs"));
echo("second: " @ exec("a.cs"));
echo(aFunction());
$Scripts::ignoreDSOs = 1;
echo("ignoring compiled files: " @ exec("a.cs"));
$Scripts::ignoreDSOs = 0;

echo("no extension: " @ exec("x"));
echo("dotted folder, no extension: " @ exec("some.folder/x"));
echo("missing: " @ exec("nope.cs"));

echo("no calls: " @ exec("nocalls.cs", 1) @ " " @ $assigned @ " " @ isFunction("declaredInNoCalls"));

echo("syntax error: " @ exec("broken.cs") @ " [" @ $brokenRan @ "] " @ isFunction("beforeTheError"));
$Scripts::ignoreDSOs = 1;
echo("syntax error, text run: " @ exec("broken.cs") @ " [" @ $brokenRan @ "] " @ isFunction("beforeTheError"));
$Scripts::ignoreDSOs = 0;

echo("compile: " @ compile("quiet.cs"));
echo("after compile: " @ exec("quiet.cs"));
echo("compile a syntax error: " @ compile("broken.cs"));
echo("compile a missing file: " @ compile("nope.cs"));
echo("compiled files live in " @ getDSOPath("quiet.cs"));

for (%i = 1; %i <= 50; %i++)
   %deep = %deep @ "folder_with_a_long_name_" @ (%i < 10 ? "0" : "") @ %i @ "/";
%deep = %deep @ "deep.cs";
echo("a name of " @ strlen(%deep) @ " characters: " @ exec(%deep) @ " " @ exec(%deep) @ " " @ compile(%deep));
quit();
