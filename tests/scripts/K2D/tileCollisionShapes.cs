// Tile collision shapes as one table of calls and what getTileCollision then
// starts with, and layer-wide polygons spread over a 2 x 2 layer: one inside
// tile (0, 0), one over the middle of all four tiles.
$timeAdvance = 32;
new k2dSceneGraph(S);
$l = S.getGlobalTileMap().createTileLayer(3, 3, 1, 1);
$l.setActiveTile(1, 1, "k2dActiveTile");
echo("a new tile: " @ $l.getTileCollision(1, 1));
echo("an empty cell: [" @ $l.getTileCollision(0, 0) @ "]");

function try(%label, %result)
{
   echo(%label @ " -> " @ %result @ ": " @ getWords($l.getTileCollision(1, 1), 0, 3));
}
try("primitive 0", $l.setTileCollisionPolyPrimitive(1, 1, 0));
try("primitive 65", $l.setTileCollisionPolyPrimitive(1, 1, 65));
try("primitive 1", $l.setTileCollisionPolyPrimitive(1, 1, 1));
try("primitive 3", $l.setTileCollisionPolyPrimitive("1 1", 3));
try("custom with (1.2, 0)", $l.setTileCollisionPolyCustom(1, 1, 3, "-1 -1 1.2 0 0 1"));
try("custom with (1, -1)", $l.setTileCollisionPolyCustom(1, 1, 4, "-1 -1", "1 -1", "1 1", "-1 1"));
try("custom, numbers apart", $l.setTileCollisionPolyCustom("1 1", 3, -1, -1, 1, -1, 0, 1));
try("custom, 65 vertices", $l.setTileCollisionPolyCustom(1, 1, 65, "0 0"));
try("custom, 0 vertices", $l.setTileCollisionPolyCustom(1, 1, 0, "0 0"));
try("custom, a vertex short", $l.setTileCollisionPolyCustom(1, 1, 3, "0 0 1 0 1"));
try("scale (0, 1)", $l.setTileCollisionScale(1, 1, 0, 1));
try("scale (1.5, 1)", $l.setTileCollisionScale(1, 1, 1.5, 1));
try("scale 0.5 alone", $l.setTileCollisionScale(1, 1, 0.5));
try("active", $l.setTileCollisionActive(1, 1, 1));

echo("-- a polygon inside tile (0, 0) of a 2 x 2 layer");
$m = S.getGlobalTileMap().createTileLayer(2, 2, 1, 1);
for ($i = 0; $i < 4; $i++)
   $m.setActiveTile($i % 2, mFloor($i / 2), "k2dActiveTile");
$m.setCollisionPolyCustom(4, "-0.9 -0.9 -0.2 -0.9 -0.2 -0.2 -0.9 -0.2");
for ($i = 0; $i < 4; $i++)
   echo(($i % 2) SPC mFloor($i / 2) @ ": " @ $m.getTileCollision($i % 2, mFloor($i / 2)));
echo("the layer's own polygon: " @ $m.getCollisionPoly());

echo("-- a square over the middle of all four: each tile a quarter");
$m.setCollisionPolyCustom(4, "-0.5 -0.5 0.5 -0.5 0.5 0.5 -0.5 0.5");
for ($i = 0; $i < 4; $i++)
   echo(($i % 2) SPC mFloor($i / 2) @ ": " @ $m.getTileCollision($i % 2, mFloor($i / 2)));
S.delete();
quit();
