// What the bench scripts run from a copy of the sample game share (the
// "level" and "startup" cases of bench/loveCompare.sh copy it beside them):
// it starts the game as a player who presses a key at once would (the
// splash is skipped), loads the screens' scripts in one go instead of the
// bar's paced steps, shows the title screen and then calls the bench
// script's benchGameStarted().
exec("main.cs");

function loadNextScript()
{
   if ($Bench::loaded)
      return;
   $Bench::loaded = true;
   for (%i = 0; %i < getWordCount($Loading::scripts); %i++)
      exec(getWord($Loading::scripts, %i));
   LoadingScreen.schedule(0, delete);
   startFrontEnd();
   benchGameStarted();
}

if (isObject(Splash))
{
   Splash.click();
   loadNextScript();
}
else
{
   echo("no window");
   quit();
}
