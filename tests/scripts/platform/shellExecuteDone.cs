// A program that ends at once: shellExecute gives 1, then onExecuteDone(1)
// comes from the main loop (the test's timeout bounds the wait).
function onExecuteDone(%ended)
{
   echo("done" SPC %ended);
   quit();
}
echo(shellExecute("/bin/true"));
