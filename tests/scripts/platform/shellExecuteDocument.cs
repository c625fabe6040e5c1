// A file that is no program goes to the desktop's opener (a recording one
// first on PATH) as its one argument, an absolute path.
exec("printFile.cs");
function onExecuteDone(%ended)
{
   echo("done" SPC %ended);
   printFile("opened.txt");
   quit();
}
echo(shellExecute("printFile.cs"));
