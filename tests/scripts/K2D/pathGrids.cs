// Path grids on a 3 x 3 layer of 1 x 1 tiles about the origin: assigning the
// layer, paths across it with their nodes, weights from custom data and from
// setWeight, refused and impossible searches, diagonals on a small maze, the
// queries along a path, the debug arrows, what deleting the layer, a path or
// the grid leaves, and paths kept out of a default scene.
new k2dSceneGraph(S);
$map = S.getGlobalTileMap();

function nodes(%p)
{
   %text = "";
   for (%i = 0; %i <= %p.getSteps(); %i++)
      %text = %text @ "(" @ %p.getNodeWorldCoords(%i) @ ") ";
   return %text;
}
function customData(%layer, %x, %y, %data)
{
   if (%layer.getTileType(%x, %y) $= "")
      %layer.setActiveTile(%x, %y, "k2dActiveTile");
   %layer.setTileCustomData(%x, %y, %data);
}

echo("-- the layer");
$g = new pathGrid2d(Grid) { scenegraph = S; };
echo("createPath without a layer: " @ $g.createPath("-1 0", "1 0", 0, 0));
echo("getTileLayer: " @ $g.getTileLayer());
echo("unknown: " @ $g.setTileLayer(NoSuchLayer));
$l = $map.createTileLayer(3, 3, 1, 1);
$l.setSize("3 3");
$l.setName(PathLayer);
echo("layer: " @ $g.setTileLayer(PathLayer) SPC ($g.getTileLayer() == $l.getId()) SPC "size" SPC $g.getSize());
echo("mounted on it: " @ ($g.getMountedParent() == $l.getId()));

echo("-- across");
$p = $g.createPath("-1 0", "1 0", 0, 0);
echo("steps " @ $p.getSteps() @ ", distance " @ $p.getDistance() @ ", nodes " @ nodes($p));
echo("paths: " @ $g.getPathCount() SPC ($g.getPath(0) == $p));
echo("class: " @ $p.getClassName());

echo("-- custom data 5 on (1, 1)");
customData($l, 1, 1, "5");
$p = $g.createPath("-1 0", "1 0", 0, 0);
echo("nodes " @ nodes($p));

echo("-- setWeight(2, 1, 10)");
$g.setWeight(2, 1, 10);
$g.setWeight(-1, 1, 10);
$g.setWeight(3, 0, 10);
echo("into it: " @ $g.createPath("-1 0", "1 0", 0, 0) @ ", paths " @ $g.getPathCount());
$p = $g.createPath("1 -1", "1 1", 0, 0);
echo("through it after: " @ nodes($p) @ ", paths " @ $g.getPathCount());

echo("-- refused and impossible");
echo("start off the grid: " @ $g.createPath("5 5", "1 0", 0, 0));
echo("destination off the grid: " @ $g.createPath("-1 0", "-1.6 0", 0, 0));
echo("one word: " @ $g.createPath("-1", "1 0", 0, 0));
// The start and destination are checked against the cells as the last
// initialisation (a search, or a path's clear) read them.
customData($l, 0, 0, "10");
echo("clear: " @ $g.getPath(0).clear());
echo("start blocked: " @ $g.createPath("-1 -1", "1 0", 0, 0));
customData($l, 1, 1, "10");
customData($l, 1, 2, "10");
customData($l, 2, 1, "10");
echo("destination walled in: " @ $g.createPath("1 -1", "1 1", 0, 0) @ ", paths " @ $g.getPathCount());
echo("walled in, corners cut: " @ $g.createPath("1 -1", "1 1", 1, 0));
for (%i = 0; %i < 3; %i++)
   for (%j = 0; %j < 3; %j++)
      customData($l, %i, %j, "");
$g.getPath(0).clear();
$p = $g.createPath("-1 -1", "-1 -1", 0, 0);
echo("one cell: " @ nodes($p));
echo("getPath(5): " @ $g.getPath(5));
echo("deletePath(5): " @ $g.deletePath(5));
$g.deletePathId(4242);

echo("-- diagonals past a blocked cell (1, 0), from (0, 0) to (1, 1)");
customData($l, 1, 0, "10");
for (%row = 0; %row < 4; %row++)
{
   %noDiagonal = %row >> 1;
   %cut = %row & 1;
   $g.setDiagonalMovement(!%noDiagonal);
   $p = $g.createPath("-1 -1", "0 0", %cut, 0);
   echo("no-diagonal " @ %noDiagonal @ ", cut " @ %cut @ ": " @ nodes($p));
}
$g.setDiagonalMovement(true);
customData($l, 1, 0, "");
$g.getPath(0).clear();

echo("-- queries");
$g.deleteAllPaths();
$p = $g.createPath("-1 0", "1 0", 0, 0);
echo("getLinearAngle(0): " @ $p.getLinearAngle(0));
echo("getLinearWorld(0): " @ $p.getLinearWorld(0) @ "; (1.5): " @ $p.getLinearWorld(1.5) @ "; (2): " @ $p.getLinearWorld(2));
echo("getLinearWorld(5): " @ $p.getLinearWorld(5));
echo("getLinearAngle(-1): " @ $p.getLinearAngle(-1));
echo("getNodeWorldCoords(5): " @ $p.getNodeWorldCoords(5));
echo("getNodeWorldCoords(-1): " @ $p.getNodeWorldCoords(-1));
echo("getPathCoordsList: " @ $p.getPathCoordsList());
echo("getSplineWorld(0): " @ $p.getSplineWorld(0) @ "; (0.5): " @ $p.getSplineWorld(0.5) @ "; (1): " @ $p.getSplineWorld(1) @ "; (1.5): " @ $p.getSplineWorld(1.5));
// Shorter than 10: the spline is read at t - 10, before its start.
echo("getSplineAngle(0): " @ $p.getSplineAngle(0) @ "; (1): " @ $p.getSplineAngle(1) @ "; (2): " @ $p.getSplineAngle(2));
$o = $g.createPath("-1 0", "1 0", 0, 1);
echo("optimised: steps " @ $o.getSteps() @ ", distance " @ $o.getDistance() @ ", list \"" @ $o.getPathCoordsList() @ "\"");
echo("calculate again: " @ $o.calculate("-1 -1", "1 1") @ ", steps " @ $o.getSteps() @ ", nodes " @ nodes($o));
echo("calculate, one word: " @ $o.calculate("-1 -1", "1"));
echo("calculate off the grid: " @ $o.calculate("-1 -1", "9 9") @ ", steps " @ $o.getSteps() @ ", list \"" @ $o.getPathCoordsList() @ "\"");
echo("on the emptied path: " @ $o.getLinearWorld(0) SPC $o.getSplineAngle(1) SPC $o.getDistance());
echo("clear: " @ $o.clear());

echo("-- a segment of no length");
// Panned half a tile, the point (0, 0) picks cell (2, 1), and the first cell
// after it has its centre there.
$l.setPanPosition(0.5, 0);
$z = $g.createPath("0 0", "-1.9 0", 0, 0);
echo("nodes " @ nodes($z));
echo("getLinearWorld(0): " @ $z.getLinearWorld(0) @ "; getSplineWorld(0): " @ $z.getSplineWorld(0) @ "; getLinearAngle(0): " @ $z.getLinearAngle(0));
$l.setPanPosition(0, 0);

echo("-- debug arrows");
%before = S.getSceneObjectCount();
$g.setDebugDraw(1);
$p = $g.createPath("-1 -1", "1 1", 0, 0);
echo("arrows: " @ (S.getSceneObjectCount() - %before) @ " for " @ ($p.getSteps() + 1) @ " nodes");
%list = S.getSceneObjectList();
for (%i = 0; %i < getWordCount(%list); %i++)
{
   %a = getWord(%list, %i);
   if (%a.getClassName() $= "k2dShapeVector")
      echo("  at " @ %a.getPosition() @ " turned " @ %a.getRotation() @ ", size " @ %a.getSize() @ ", " @ %a.getPoly()
           @ "fill " @ %a.getFillMode() @ ", " @ %a.getFillColor() @ " / " @ %a.getLineColor());
}
$g.createPath("-1 0", "1 0", 0, 0);
echo("after another path: " @ (S.getSceneObjectCount() - %before));
$g.createPath("-1 0", "1 0", 0, 1);
echo("optimised: " @ (S.getSceneObjectCount() - %before));
$g.clearSymbols();
echo("clearSymbols: " @ (S.getSceneObjectCount() - %before));
$g.createPath("-1 0", "1 0", 0, 0);
$g.setDebugDraw(0);
echo("setDebugDraw(0): " @ (S.getSceneObjectCount() - %before));

echo("-- a path made by a script");
%orphan = new pathAStar2d();
echo("calculate: " @ %orphan.calculate("-1 0", "1 0"));
echo("clear: " @ %orphan.clear());
echo("queries: " @ %orphan.getSteps() SPC %orphan.getDistance() SPC %orphan.getLinearWorld(0) SPC %orphan.getSplineAngle(0) SPC "\"" @ %orphan.getPathCoordsList() @ "\"");
%orphan.delete();

echo("-- deleting paths");
$g.deleteAllPaths();
$a = $g.createPath("-1 0", "1 0", 0, 0);
$b = $g.createPath("-1 -1", "1 1", 0, 0);
$a.delete();
echo("after delete: " @ $g.getPathCount() SPC ($g.getPath(0) == $b));
$g.deletePathId($b);
echo("deletePathId: " @ $g.getPathCount() @ ", exists " @ isObject($b));
$a = $g.createPath("-1 0", "1 0", 0, 0);
$b = $g.createPath("-1 -1", "1 1", 0, 0);
echo("deletePath(0): " @ $g.deletePath(0) @ ", " @ isObject($a) @ isObject($b) @ ", " @ ($g.getPath(0) == $b));
$b.delete();
$g.deleteAllPaths();
echo("deleteAllPaths after a delete: " @ $g.getPathCount());

echo("-- a resized layer");
$l.resizeLayer(5, 5);
$l.setSize("5 5");
$p = $g.createPath("-2 0", "2 0", 0, 1);
echo("into a new column: " @ nodes($p));

echo("-- a deleted layer");
$g.setWeight(1, 1, 10);
$l.delete();
echo("getTileLayer: " @ $g.getTileLayer());
echo("createPath: " @ $g.createPath("-1 0", "1 0", 0, 0));
$g.setWeight(1, 1, 10);
echo("calculate on an old path: " @ $p.calculate("-1 0", "1 0") @ ", steps " @ $p.getSteps());

echo("-- deleting the grid");
$l = $map.createTileLayer(3, 3, 1, 1);
$l.setSize("3 3");
$g.setTileLayer($l);
$g.setDebugDraw(1);
$a = $g.createPath("-1 0", "1 0", 0, 0);
$b = $g.createPath("-1 -1", "1 1", 0, 0);
%objects = S.getSceneObjectCount();
$g.delete();
echo("paths left: " @ isObject($a) @ isObject($b) @ ", scene objects gone: " @ (%objects - S.getSceneObjectCount()));

echo("-- a long path");
$wide = $map.createTileLayer(512, 1, 1, 1);
$wide.setSize("512 1");
$long = new pathGrid2d() { scenegraph = S; };
$long.setTileLayer($wide);
$p = $long.createPath("-255.5 0", "255.5 0", 0, 0);
%list = $p.getPathCoordsList();
echo("steps " @ $p.getSteps() @ ", listed points " @ getWordCount(%list) / 2 @ ", first " @ getWords(%list, 0, 1) @ ", last " @ getWords(%list, getWordCount(%list) - 2));
// Ten units ahead, and the ten before near the end.
echo("spline angles: " @ $p.getSplineAngle(0) SPC $p.getSplineAngle(255.5) SPC $p.getSplineAngle(505) SPC $p.getSplineAngle(511));
echo("spline points: " @ $p.getSplineWorld(0.25) @ " / " @ $p.getSplineWorld(510.75));

echo("-- paths and arrows stay out of the default scene");
k2dBeginScene(S);
%before = S.getSceneObjectCount();
$long.setDebugDraw(1);
$p = $long.createPath("-255.5 0", "-252.5 0", 0, 0);
echo("scene objects added: " @ (S.getSceneObjectCount() - %before) @ " for " @ ($p.getSteps() + 1) @ " arrows");
k2dEndScene();
quit();
