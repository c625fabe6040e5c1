// The korval side of bench/loveCompare.sh's "text" case: $count text objects
// of 100 characters each in DejaVu Sans at 16 pixels, at fixed-seed random
// places in an 800 x 600 scene window (one world unit a pixel), all on one
// layer. It prints the frames per second drawn in 10 s after 2 s of warm-up
// (frames counted) and quits. count.cs beside it sets $count.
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

// 100 characters: the alphabet in both cases, digits and punctuation.
$line = "";
%pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?";
for (%i = 0; %i < 100; %i++)
   $line = $line @ getSubStr(%pool, %i % strlen(%pool), 1);

setRandomSeed(1234);
for (%i = 0; %i < $count; %i++)
{
   %text = new k2dTextObject() { font = "DejaVu Sans"; fontSizes = "16"; lineHeight = 16; };
   BenchScene.addToScene(%text);
   %text.text = $line;
   %text.setPosition(getRandom() * 800, getRandom() * 600);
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
