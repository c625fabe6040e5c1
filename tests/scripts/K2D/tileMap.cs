// The scene's tile map: found by no pick and invisible after every tick; its
// layers created (three argument forms and the refusals), counted, looked up,
// deleted by index, by id and by script, removed to stand alone and added back.
$timeAdvance = 32;
new k2dSceneGraph(S);
$map = S.getGlobalTileMap();
new k2dSceneObject(Probe);
S.addToScene(Probe);
echo("global map: " @ $map.getClassName() @ ", in S " @ ($map.getSceneGraph() == S.getId())
     @ ", a pick at both finds only the probe " @ (S.pickPoint("0 0") == Probe.getId()));

echo("-- createTileLayer refusals");
echo("0 x 5 -> " @ $map.createTileLayer(0, 5, 1, 1));
echo("size 0 -> " @ $map.createTileLayer(5, 5, 0, 1));
echo("5000 x 5000 -> " @ $map.createTileLayer(5000, 5000, 1, 1));
echo("three separate -> " @ $map.createTileLayer(10, 8, 1));
new k2dTileMap(Lonely);
echo("map in no scene -> " @ Lonely.createTileLayer(1, 1, 1, 1));

echo("-- three forms make the same layer");
$map.setLayer(7);
$a = $map.createTileLayer(10, 8, 1, 1);
$b = $map.createTileLayer("10 8 1 1");
$c = $map.createTileLayer("10 8", "1 1");
for ($i = 0; $i < 3; $i++)
{
   $l = getWord($a SPC $b SPC $c, $i);
   echo($l.getClassName() @ " " @ $l.getTileCount() @ " size " @ $l.getTileSize() @ ", child " @ $l.getIsChild()
        @ ", scene layer " @ $l.getLayer() @ ", in S " @ ($l.getSceneGraph() == S.getId()));
}
echo("count " @ $map.getTileLayerCount() @ ", order " @ ($map.getTileLayer(0) == $a) @ ($map.getTileLayer(1) == $b)
     @ ($map.getTileLayer(2) == $c));

echo("-- bad indices and ids");
echo("getTileLayer(7) -> " @ $map.getTileLayer(7));
$map.deleteTileLayer(3);
$map.deleteTileLayerId(999999);

echo("-- deleting by index and by script keeps the order");
$map.deleteTileLayer(1);
echo("after deleteTileLayer(1): " @ isObject($b) @ ", " @ ($map.getTileLayer(0) == $a) @ ($map.getTileLayer(1) == $c));
$c.delete();
echo("after C.delete(): count " @ $map.getTileLayerCount() @ ", first is A " @ ($map.getTileLayer(0) == $a));

echo("-- removeTileLayer");
$b = $map.createTileLayer(3, 3, 1, 1);
$map.removeTileLayer($a);
echo("B moved to slot 0: " @ ($map.getTileLayer(0) == $b) @ ", count " @ $map.getTileLayerCount());
echo("A stays: in S " @ ($a.getSceneGraph() == S.getId()) @ ", child " @ $a.getIsChild() @ ", " @ $a.getTileCount());
echo("ownerless A refuses a tile -> " @ $a.setActiveTile(0, 0, "k2dActiveTile"));
// The position is checked before the map.
echo("ownerless A, off the grid -> " @ $a.setStaticTile(20, 0, "NoSuchMap", 0));
$map.removeTileLayer($a);
Lonely.removeTileLayer($b);
echo("removing again or from another map changes nothing: count " @ $map.getTileLayerCount());
$map.addTileLayer($a);
$map.addTileLayer($a);
echo("added back: count " @ $map.getTileLayerCount() @ ", last is A " @ ($map.getTileLayer(1) == $a)
     @ ", child " @ $a.getIsChild());
echo("A takes tiles again -> " @ ($a.setActiveTile(0, 0, "k2dActiveTile") > 0));
$map.addTileLayer($a);
echo("adding it again keeps it as it is: count " @ $map.getTileLayerCount() @ ", tile " @ $a.getTileType(0, 0));
Lonely.addTileLayer($a);
echo("a map in no scene takes nothing: count " @ $map.getTileLayerCount());
$map.addTileLayer(NoSuchLayer);
$map.removeTileLayer(S);

echo("-- another map of the scene takes a layer");
new k2dTileMap(Second);
S.addToScene(Second);
Second.addTileLayer($a);
echo("first map " @ $map.getTileLayerCount() @ ", second map " @ Second.getTileLayerCount() @ ", A's tile "
     @ $a.getTileType(0, 0));

echo("-- deleteAllLayers");
Second.deleteAllLayers();
echo("second map " @ Second.getTileLayerCount() @ ", A " @ isObject($a));

function frame(%n)
{
   if (%n == 1)
      $map.Visible = 1;
   if (%n == 3)
   {
      echo("map visible after frames: " @ $map.Visible);
      S.delete();
      echo("scene deleted: map " @ isObject($map) @ ", layer " @ isObject($b) @ ", second map " @ isObject(Second));
      quit();
      return;
   }
   schedule(0, 0, frame, %n + 1);
}
schedule(0, 0, frame, 1);
