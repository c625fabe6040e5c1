// A missing program: 0, and no onExecuteDone within a second.
function onExecuteDone(%ended)
{
   echo("unexpected onExecuteDone" SPC %ended);
}
echo(shellExecute("/no/such/file"));
echo(shellExecute(""));
schedule(1000, 0, quit);
