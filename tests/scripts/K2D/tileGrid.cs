// The grid and the pan: a 3 x 3 layer of active tiles cut to 2 x 2 (the five
// cut away deleted, the four kept with their settings), resizes and sizes
// refused, the createLayer method's checks, and panning: the polar speeds,
// auto-pan over five ticks and a jump.
$timeAdvance = 32;
new k2dSceneGraph(S);
$l = S.getGlobalTileMap().createTileLayer(3, 3, 1, 1);
for ($y = 0; $y < 3; $y++)
   for ($x = 0; $x < 3; $x++)
   {
      $tile[$x, $y] = $l.setActiveTile($x, $y, "k2dActiveTile");
      $l.setTileCustomData($x, $y, $x @ "," @ $y);
   }

echo("-- resizeLayer(2, 2)");
$l.resizeLayer(2, 2);
$alive = "";
$kept = "";
for ($y = 0; $y < 3; $y++)
   for ($x = 0; $x < 3; $x++)
   {
      $alive = $alive @ isObject($tile[$x, $y]);
      $kept = $kept @ " " @ $l.getTileCustomData($x, $y);
   }
echo($l.getTileCount() @ ", alive by row " @ $alive @ ", data" @ $kept);

echo("-- refused resizes keep 2 x 2");
$l.resizeLayer(0, 4);
$l.resizeLayer("5000 5000");
$l.setTileCountY(-1);
$l.resizeLayer(2, 2);
echo($l.getTileCount());
$l.setTileCountX(4);
echo("setTileCountX(4): " @ $l.getTileCount() @ ", kept " @ isObject($tile[0, 0]) @ isObject($tile[1, 1])
     @ " " @ $l.getTileCustomData(1, 1) @ ", new column empty [" @ $l.getTileType(3, 0) @ "]");

echo("-- tile sizes");
$l.setTileSize(0);
$l.setTileSize("-1 1");
$l.setTileSizeX(-2);
echo("still " @ $l.getTileSize());
$l.setTileSizeY(2.5);
echo("height 2.5: " @ $l.getTileSize());

echo("-- the createLayer method");
$l.createLayer(-1, 2, 1, 1);
$l.createLayer(5000, 5000, 1, 1);
$l.createLayer(2, 2, 0, 1);
echo("refused: " @ $l.getTileCount() @ ", tile kept " @ isObject($tile[0, 0]));
$l.createLayer(0, 3, 1, 1);
echo("0 x 3: " @ $l.getTileCount() @ ", old tiles gone " @ !isObject($tile[0, 0]) @ ", [" @ $l.getTileType(0, 0) @ "]");
$l.createLayer(4.7, 2.2, 1, 1);
echo("counts truncated: " @ $l.getTileCount());

echo("-- pan");
$l.setAutoPanPolar(0, 10);
echo("polar 0: " @ $l.getAutoPanX() SPC $l.getAutoPanY());
$l.setAutoPanPolar(450, 10);
echo("polar 450: x " @ $l.getAutoPanX() @ ", y near 0 " @ (mAbs($l.getAutoPanY()) < 0.0001));
$l.setAutoPanX(3);
$l.setAutoPanY(-1);
echo("x and y alone: " @ $l.getAutoPanX() SPC $l.getAutoPanY());
$l.setAutoPan("2 0");
$l.setPanPositionY(4);
echo("pan " @ $l.getPanPositionX() SPC $l.getPanPositionY());

function frame(%n)
{
   if (%n == 6)
   {
      echo("after five ticks at 2 a second: x near 0.32 " @ (mAbs($l.getPanPositionX() - 0.32) < 0.0001) @ ", y "
           @ $l.getPanPositionY());
      $l.setPanPosition(-7, 1);
      $l.setAutoPan(0, 0);
   }
   if (%n == 8)
   {
      echo("after a jump and two still ticks: " @ $l.getPanPositionX() SPC $l.getPanPositionY());
      S.delete();
      quit();
      return;
   }
   schedule(0, 0, frame, %n + 1);
}
schedule(0, 0, frame, 1);
