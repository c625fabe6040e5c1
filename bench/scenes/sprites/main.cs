// The korval side of bench/loveCompare.sh's "sprites" case: $count animated
// 8 x 8 sprites at fixed-seed random places and rotations in an 800 x 600
// scene window (one world unit a pixel), all on one layer, each cycling the
// 16 cells of the 128 x 128 sheet at 16 frames per second from a random
// start. It prints the frames per second drawn in 10 s after 2 s of warm-up
// (frames counted, not the smoothed "$fps::real") and quits. count.cs beside
// it sets $count.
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
datablock k2dImageMapDatablock(Sheet) { imageName = "sheet"; cellWidth = 32; cellHeight = 32; };
datablock k2dAnimationDatablock(Cycle) { imageMap = Sheet; animationTime = 1; randomStart = 1; };

new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14; };
new GuiControlProfile(BenchWindowProfile) { };
new k2dSceneGraph(BenchScene);
new k2dSceneWindow(BenchWindow) { Profile = "BenchWindowProfile"; Position = "0 0"; Extent = "800 600"; };
BenchWindow.setSceneGraph(BenchScene);
BenchWindow.setCurrentCameraPosition(400, 300, 800, 600);
Canvas.setContent(BenchWindow);

setRandomSeed(1234);
for (%i = 0; %i < $count; %i++)
{
   %sprite = new k2dAnimatedSprite();
   BenchScene.addToScene(%sprite);
   %sprite.setSize(8, 8);
   %sprite.setPosition(4 + getRandom() * 792, 4 + getRandom() * 592);
   %sprite.setRotation(getRandom() * 360);
   %sprite.playAnimation(Cycle);
}

$started = getRealTime();
$frames = 0;
$counting = 0;
// Raised once at the start of every frame's scene render.
function BenchScene::onUpdateScene(%this)
{
   %now = getRealTime();
   if ($counting)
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
