// Setting tiles: the three kinds with getTileType, what a replaced tile hands
// on (flips, script, custom data, collision flag and polygon, not the scale),
// a failed set that leaves the position empty, the position and empty-position
// messages of every per-tile setter, and the parameter-count refusals.
$timeAdvance = 32;
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(IM) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
datablock k2dAnimationDatablock(AN) { imageMap = IM; animationFrames = "0 1 2 3"; animationTime = 1; };
new k2dSceneGraph(S);
$l = S.getGlobalTileMap().createTileLayer(3, 2, 1, 1);

echo("-- the three kinds");
echo("static " @ $l.setStaticTile(0, 0, IM, 2) @ ", packed " @ $l.setStaticTile("1 0", IM) @ ", animated "
     @ $l.setAnimatedTile(2, 0, AN) @ ", active " @ ($l.setActiveTile(0, 1, "k2dActiveTile") > 0));
echo("[" @ $l.getTileType(0, 0) @ "] [" @ $l.getTileType("1 0") @ "] [" @ $l.getTileType(2, 0) @ "] ["
     @ $l.getTileType(0, 1) @ "] [" @ $l.getTileType(1, 1) @ "] [" @ $l.getTileType(5, 5) @ "]");
echo("frame 4 of 4 -> " @ $l.setStaticTile(0, 0, IM, 4) @ ", left empty [" @ $l.getTileType(0, 0) @ "]");
echo("animation unknown -> " @ $l.setAnimatedTile(2, 0, NoSuchAnimation) @ ", image map as animation -> "
     @ $l.setAnimatedTile(2, 0, IM));

echo("-- replacement keeps the settings");
$first = $l.setActiveTile(1, 1, "k2dActiveTile");
$l.setTileFlip(1, 1, 1, 0);
$l.setTileScript(1, 1, "foo");
$l.setTileCustomData(1, 1, "7");
$l.setTileCollisionActive(1, 1, 1);
$l.setTileCollisionPolyCustom(1, 1, 3, "-1 -1 1 -1 0 1");
$l.setTileCollisionScale(1, 1, 0.5);
$second = $l.setActiveTile("1 1", "k2dActiveTile");
echo("new object " @ ($second > 0 && $second != $first) @ ", first gone " @ !isObject($first));
echo("flip " @ $l.getTileFlip(1, 1) @ ", script " @ $l.getTileScript(1, 1) @ ", data " @ $l.getTileCustomData(1, 1)
     @ ", actioned " @ $l.getTileScriptActioned(1, 1));
echo("collision " @ $l.getTileCollision(1, 1));
$l.setStaticTile(1, 1, IM, 3);
echo("replaced by a static tile: gone " @ !isObject($second) @ ", flip " @ $l.getTileFlip(1, 1) @ ", script "
     @ $l.getTileScript(1, 1));
echo("unknown image map -> " @ $l.setStaticTile(1, 1, NoSuchMap, 0) @ ", left empty [" @ $l.getTileType(1, 1)
     @ "] [" @ $l.getTileFlip(1, 1) @ "]");

echo("-- position messages of every per-tile setter");
function tryPosition(%x, %y)
{
   echo("at " @ %x @ ", " @ %y @ ":");
   echo(" results " @ $l.setStaticTile(%x, %y, IM, 0) @ $l.setAnimatedTile(%x, %y, AN)
        @ $l.setActiveTile(%x, %y, "k2dActiveTile") @ $l.setTileScript(%x, %y, "s") @ $l.setTileCustomData(%x, %y, "d")
        @ $l.setTileFlip(%x, %y, 1, 1) @ $l.setTileCollisionActive(%x, %y, 1)
        @ $l.setTileCollisionPolyPrimitive(%x, %y, 3) @ $l.setTileCollisionPolyCustom(%x, %y, 3, "0 0 1 0 1 1")
        @ $l.setTileCollisionScale(%x, %y, 0.5, 0.5));
   echo(" getters [" @ $l.getTileType(%x, %y) @ $l.getTileFlip(%x, %y) @ $l.getTileScript(%x, %y)
        @ $l.getTileCustomData(%x, %y) @ $l.getTileCollision(%x, %y) @ "] actioned " @ $l.getTileScriptActioned(%x, %y));
   $l.clearTile(%x, %y);
}
tryPosition(-1, 0);
tryPosition(3, 0);
function tryEmpty(%x, %y)
{
   echo("empty " @ %x @ ", " @ %y @ ":");
   echo(" results " @ $l.setTileScript(%x, %y, "s") @ $l.setTileCustomData(%x, %y, "d") @ $l.setTileFlip(%x, %y, 1, 1)
        @ $l.setTileCollisionActive(%x, %y, 1) @ $l.setTileCollisionPolyPrimitive(%x, %y, 3)
        @ $l.setTileCollisionPolyCustom(%x, %y, 3, "0 0 1 0 1 1") @ $l.setTileCollisionScale(%x, %y, 0.5, 0.5));
   echo(" getters [" @ $l.getTileType(%x, %y) @ $l.getTileFlip(%x, %y) @ $l.getTileScript(%x, %y)
        @ $l.getTileCustomData(%x, %y) @ $l.getTileCollision(%x, %y) @ "] actioned " @ $l.getTileScriptActioned(%x, %y));
}
tryEmpty(2, 1);

echo("-- parameter counts");
echo("packed with three more -> " @ $l.setStaticTile("2 1", IM, 0, 1));
echo("separate without the flag -> " @ $l.setTileCollisionActive(2, 1));
echo("three numbers as a position -> " @ $l.getTileType("1 2 3"));
$l.clearTile("0 0", 1);
$l.setPanPosition("1 2", 3);
$l.setTileSize("2 3", 1);
echo("size unchanged: " @ $l.getTileSize());
$l.setTileSize(2);
echo("one number: " @ $l.getTileSize());
$l.setTileSize("2 3");
echo("packed: " @ $l.getTileSize());
echo("scale forms: " @ $l.setStaticTile(2, 1, IM) @ $l.setTileCollisionScale("2 1 0.5") @ $l.setTileCollisionScale("2 1", "0.25 0.5")
     @ $l.setTileCollisionScale(2, 1, 0.75) @ $l.setTileCollisionScale(2, 1, 0.5, 0.25) @ " -> "
     @ getWords($l.getTileCollision(2, 1), 0, 2));
echo("scale refused: " @ $l.setTileCollisionScale("2 1", "1 2 3") @ $l.setTileCollisionScale("2 1 0.5 0.5 9"));
S.delete();
quit();
