// What the application publishes to scripts: the platform, the version of the
// executable, the message-box results, the engine globals and their
// defaults, and the functions that wait for later layers.
echo("platform " @ $platform);
echo(getVersionString() @ ", " @ getVersionNumber() @ ", " @ getBuildString());
echo("debug " @ isDebugBuild() @ ", tool " @ isToolBuild());
echo("compile time text of " @ strlen(getCompileTimeString()) @ " characters");
echo("message box results " @ $MROk SPC $MRCancel SPC $MRRetry SPC $MRDontSave);
echo("time scale " @ $timeScale @ ", advance " @ $timeAdvance @ ", frame skip " @ $frameSkip);
$timeScale = "0.5";
$timeAdvance = "16.9";
echo("bound: " @ $timeScale @ " " @ $timeAdvance);
echo("video " @ $Video::texResidentPercentage SPC $Video::textureCacheMisses SPC $Video::numTexelsLoaded);
echo("master server [" @ $MasterServerAddress @ "]");
echo("frame interval " @ $Pref::timeManagerProcessInterval @ ", background " @ $Pref::backgroundSleepTime);
lockMouse(true);
screenShot("shot.png", "PNG");
echo("sim time " @ getSimTime());
setCompanyAndProduct("Acme", "Game");
echo("per-user folder " @ $Game::CompanyName @ "/" @ $Game::ProductName);
function onExit()
{
   echo("onExit at sim time " @ getSimTime());
}
quit();
