// The korval side of bench/loveCompare.sh's "tilemap" case: a $count x $count
// tile layer of 32-pixel tiles (one world unit a pixel in the shared 800 x
// 600 scene window, benchWindow.cs), each tile one of the 16 cells of the
// shared sheet picked with a fixed seed, scrolled by the camera crossing it
// at 150 x 90 pixels a second.
exec("benchWindow.cs");

datablock k2dImageMapDatablock(Sheet) { imageName = "sheet"; cellWidth = 32; cellHeight = 32; };

$tileSize = 32;
%layer = BenchScene.getGlobalTileMap().createTileLayer($count, $count, $tileSize, $tileSize);
%layer.setSize($count * $tileSize, $count * $tileSize);
%layer.setPosition($count * $tileSize / 2, $count * $tileSize / 2);
setRandomSeed(1234);
for (%y = 0; %y < $count; %y++)
   for (%x = 0; %x < $count; %x++)
      %layer.setStaticTile(%x, %y, Sheet, getRandom(0, 15));

function benchFrame(%seconds)
{
   BenchWindow.setCurrentCameraPosition(400 + %seconds * 150, 300 + %seconds * 90, 800, 600);
}
