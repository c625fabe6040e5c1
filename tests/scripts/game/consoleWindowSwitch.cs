// Without KORVAL_HEADLESS=1 the console window starts disabled: nothing
// reaches stdout until a script enables it, and nothing once it disables it.
echo("hidden: the console window is off");
enableWinConsole(1);
echo("shown once enabled");
enableWinConsole(0);
echo("hidden again");
enableWinConsole(1);
function onExit()
{
   echo("onExit runs last");
}
quit();
