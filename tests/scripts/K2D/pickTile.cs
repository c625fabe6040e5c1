// Picking tile positions: a 4 x 4 layer of 1 x 1 tiles, 4 units wide, centred
// on the origin; both argument forms, the pan moving the picking area back by
// its fraction, wrapping and the parameter-count warning.
new k2dSceneGraph(PickScene);
$l = PickScene.getGlobalTileMap().createTileLayer(4, 4, 1, 1);
$l.setPosition(0, 0);
$l.setSize(4, 4);
function pick(%label, %a, %b)
{
   %r = %b $= "" ? $l.pickTile(%a) : $l.pickTile(%a, %b);
   echo(%label @ " -> \"" @ %r @ "\"");
}
pick("top-left corner", "-2 -2");
pick("packed", "-1.5 1.5");
pick("separate", -1.5, 1.5);
pick("last cell", "1.99 1.99");
pick("far edge", "2 0");
pick("off the layer", 5, 5);
pick("above", "0 -2.01");
echo("-- panned by half a tile");
$l.setPanPosition(0.5, 0);
pick("before corner 0", "-2.25 0");
pick("inside the far edge", "1.75 0");
pick("first cell", "-1.5 0");
echo("-- panned by two tiles");
$l.setPanPosition(2, 0);
pick("middle", "0.5 0");
pick("start", "-1.5 0");
echo("-- wrapped");
$l.setWrapX(true);
pick("middle", "0.5 0");
pick("start", "-1.5 0");
$l.setPanPosition(-9.5, 1);
pick("far back", "-2.25 0.5");
echo("-- rotated by 90 degrees");
$l.setPanPosition(0, 0);
$l.setWrapX(false);
$l.setRotation(90);
pick("corner 0 now at top-right", "1.9 -1.9");
pick("one tile down", "1.9 -0.9");
$l.setRotation(0);
echo("-- warnings and layers without tiles");
pick("one element", "3");
echo($l.pickTile(1, 2, 3));
$l.pickTile("1 2", 3);
$empty = new k2dTileLayer();
echo("no grid -> \"" @ $empty.pickTile(0, 0) @ "\"");
$empty.delete();
quit();
