// What every measured scene of bench/loveCompare.sh shares: an 800 x 600
// window showing BenchScene through BenchWindow at one world unit a pixel,
// frames as fast as they draw, $count and $shotFile from count.cs (which may
// also set $measureMs and $minFrames), and the runner's protocol: after the
// warm-up ($warmUp ms, 2000 unless the scene sets it) it prints "counting",
// draws for $measureMs and at least $minFrames frames (8000 and 10), prints
// "frames N ms MS" (with " live L" when the scene defines benchLiveCount():
// the mean of its counts over those frames), writes a screenshot of the
// scene to $shotFile (a full path), prints "shot" and idles until the runner
// ends it. A scene that moves with time defines benchFrame(%seconds), called
// at the start of every frame with the seconds since the first.
// loveCompare.sh reads the process's processor time at "counting" and at
// "frames", and copies this file beside each scene's main.cs, which executes
// it first.
$pref::Video::windowedRes = "800 600 32";
$pref::Video::fullScreen = false;
$pref::Video::displayDevice = "OpenGL";
$pref::Video::disableVerticalSync = true;
$Pref::timeManagerProcessInterval = 0;
$Pref::backgroundSleepTime = 0;
enableWinConsole(true);
$warmUp = 2000;
$measureMs = 8000;
$minFrames = 10;
exec("count.cs");

function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}

if (!createCanvas("korval comparison"))
{
   echo("no window");
   quit();
}

new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14; };
new GuiControlProfile(BenchWindowProfile) { };
new k2dSceneGraph(BenchScene);
new k2dSceneWindow(BenchWindow) { Profile = "BenchWindowProfile"; Position = "0 0"; Extent = "800 600"; };
BenchWindow.setSceneGraph(BenchScene);
BenchWindow.setCurrentCameraPosition(400, 300, 800, 600);
Canvas.setContent(BenchWindow);

// Counting starts after the warm-up, from the first frame after the scene
// has been filled.
$started = 0;
$frames = 0;
$counting = 0;
$liveSum = 0;
// Raised once at the start of every frame's scene render.
function BenchScene::onUpdateScene(%this)
{
   %now = getRealTime();
   %first = !$started;
   if (%first)
      $started = %now;
   if ($started > 0 && isFunction("benchFrame"))
      benchFrame((%now - $started) / 1000);
   if (%first)
      return;
   if ($counting)
   {
      $frames++;
      if (isFunction("benchLiveCount"))
         $liveSum += benchLiveCount();
      if (%now - $counting >= $measureMs && $frames >= $minFrames)
      {
         %live = isFunction("benchLiveCount") ? " live " @ mFloor($liveSum / $frames + 0.5) : "";
         echo("frames " @ $frames @ " ms " @ (%now - $counting) @ %live);
         $counting = 0;
         $started = -1;
         // Outside the scene's render, which a screenshot draws again.
         schedule(0, 0, benchShot);
      }
   }
   else if ($started > 0 && %now - $started >= $warmUp)
   {
      $counting = %now;
      echo("counting");
   }
}

function benchShot()
{
   screenShot($shotFile, "PNG");
   echo("shot");
   $Pref::timeManagerProcessInterval = 100;
}
