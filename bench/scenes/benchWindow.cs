// What every scene of bench/loveCompare.sh shares: an 800 x 600 window
// showing BenchScene through BenchWindow at one world unit a pixel, $count
// from count.cs, and the frame count: after 2 s of warm-up, the frames drawn
// in the next 10 s, printed as "fps N" before korval quits. loveCompare.sh
// copies it beside each scene's main.cs, which executes it first.
$pref::Video::windowedRes = "800 600 32";
$pref::Video::fullScreen = false;
$pref::Video::displayDevice = "OpenGL";
$Pref::timeManagerProcessInterval = 0;
$Pref::backgroundSleepTime = 0;
enableWinConsole(true);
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

// Counting starts from the first frame after the scene has been filled.
$started = 0;
$frames = 0;
$counting = 0;
// Raised once at the start of every frame's scene render.
function BenchScene::onUpdateScene(%this)
{
   %now = getRealTime();
   if (!$started)
      $started = %now;
   else if ($counting)
   {
      $frames++;
      if (%now - $counting >= 10000)
      {
         echo("fps " @ mFloatLength($frames * 1000 / (%now - $counting), 2));
         quit();
      }
   }
   else if (%now - $started >= 2000)
      $counting = %now;
}
