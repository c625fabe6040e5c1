// Calls between functions of one file: the file names the script sees, and a
// file whose functions are all replaced while two of its calls still run.
echo("main: " @ fileName($Con::File));
exec("first.cs");
echo("back in main: " @ fileName($Con::File));

echo(outer());
echo("after the replaced calls: " @ fileName($Con::File));
echo(outer());
echo(inner(2));

// A recursion inside one file that runs another file at each level.
echo(countDown(3));
echo("main again: " @ fileName($Con::File));
quit();
