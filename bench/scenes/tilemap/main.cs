// The korval side of bench/loveCompare.sh's "tilemap" case: a 256 x 256 tile
// layer of 32-pixel tiles (one world unit a pixel in the shared 800 x 600
// scene window, benchWindow.cs), each tile one of the 16 cells of the shared
// sheet picked with a fixed seed, scrolled by the camera crossing it at 150 x
// 90 pixels a second, frames unpaced. After 2 s of warm-up it counts the
// frames of the next 10 s: it writes "measure.start" when counting starts and
// "measure.end" (the frame count) when it ends, beside this script, for the
// runner that reads the process's processor time between them; saves the
// last frame as shot.png; prints "fps N" and quits.
$pref::Video::disableVerticalSync = true;
exec("benchWindow.cs");
exec("measureMarks.cs");

datablock k2dImageMapDatablock(Sheet) { imageName = "sheet"; cellWidth = 32; cellHeight = 32; };

$tiles = 256;
$tileSize = 32;
%layer = BenchScene.getGlobalTileMap().createTileLayer($tiles, $tiles, $tileSize, $tileSize);
%layer.setSize($tiles * $tileSize, $tiles * $tileSize);
%layer.setPosition($tiles * $tileSize / 2, $tiles * $tileSize / 2);
setRandomSeed(1234);
for (%y = 0; %y < $tiles; %y++)
   for (%x = 0; %x < $tiles; %x++)
      %layer.setStaticTile(%x, %y, Sheet, getRandom(0, 15));

// Raised once at the start of every frame's scene render: the camera moves
// with real time, and the frames are counted.
function BenchScene::onUpdateScene(%this)
{
   %now = getRealTime();
   if (!$started)
      $started = %now;
   %seconds = (%now - $started) / 1000;
   BenchWindow.setCurrentCameraPosition(400 + %seconds * 150, 300 + %seconds * 90, 800, 600);
   if ($counting)
   {
      $frames++;
      if (%now - $counting >= 10000 && !$ended)
      {
         $ended = true;
         benchMark("measure.end", $frames);
         echo("fps " @ mFloatLength($frames * 1000 / (%now - $counting), 2));
         // Outside the frame's drawing, which the shot draws again, with
         // its arguments held by the event: the redraw runs this callback.
         schedule(0, 0, screenShot, "./shot.png", "PNG");
         schedule(100, 0, quit);
      }
   }
   else if (%seconds >= 2)
   {
      $counting = %now;
      benchMark("measure.start", "counting");
   }
}
