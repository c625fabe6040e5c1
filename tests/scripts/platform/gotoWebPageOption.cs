// An address the opener would take for an option is refused: nothing starts.
exec("printFile.cs");
gotoWebPage("-x://y");
schedule(500, 0, finish);
function finish()
{
   printFile("opened.txt");
   quit();
}
