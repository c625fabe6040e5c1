// Active tiles: the datablock class, classes and datablocks a tile refuses
// (nothing made, no object left behind), an active tile deleted by a script
// while frames go on, and a scene deleted with live, removed and ownerless
// layers holding active tiles.
$timeAdvance = 32;
datablock k2dActiveTileDatablock(ATD) { defaultConfig = ""; };
echo("datablock: " @ ATD.getClassName() @ ", in the k2d set " @ getK2DDatablockSet().isMember(ATD));
new ScriptObject(NotADatablock);
new k2dSceneGraph(S);
$l = S.getGlobalTileMap().createTileLayer(4, 2, 1, 1);

echo("-- refused classes and datablocks");
// Ids are handed out in sequence: a refusal that registered anything would
// use one up.
$roots = RootGroup.getCount();
$datablocks = DataBlockGroup.getCount();
$idBefore = new ScriptObject();
function refuse(%class, %datablock)
{
   echo(%class @ " [" @ %datablock @ "] -> " @ $l.setActiveTile(0, 0, %class, %datablock));
}
refuse("SimObject");
refuse("FileObject");
refuse("k2dTileMap");
refuse("k2dActiveTileDatablock");
refuse("NoSuchClass");
refuse("k2dActiveTile", "NoSuchDatablock");
refuse("k2dActiveTile", "NotADatablock");
$idAfter = new ScriptObject();
echo("ids used between: " @ ($idAfter - $idBefore - 1) @ ", objects in RootGroup " @ (RootGroup.getCount() - $roots - 2)
     @ ", datablocks " @ (DataBlockGroup.getCount() - $datablocks));
$withDatablock = $l.setActiveTile(1, 0, "k2dActiveTile", ATD);
echo("with ATD -> " @ ($withDatablock > 0) @ ", " @ $withDatablock.getClassName() @ ", " @ $l.getTileType(1, 0));

echo("-- an active tile deleted by a script");
$doomed = $l.setActiveTile(2, 0, "k2dActiveTile");
$l.setTileScript(2, 0, "kept?");
function frame(%n)
{
   if (%n == 2)
   {
      $doomed.delete();
      echo("deleted: [" @ $l.getTileType(2, 0) @ "] [" @ $l.getTileScript(2, 0) @ "]");
   }
   if (%n == 4)
   {
      $again = $l.setActiveTile(2, 0, "k2dActiveTile");
      echo("two frames on, set again -> " @ ($again > 0) @ ", " @ $l.getTileType(2, 0));
      $l.resetLayer();
   }
   if (%n == 5)
   {
      echo("-- deleting the scene with live, removed and ownerless layers");
      $removed = S.getGlobalTileMap().createTileLayer(2, 2, 1, 1);
      $removedTile = $removed.setActiveTile(1, 1, "k2dActiveTile");
      S.getGlobalTileMap().removeTileLayer($removed);
      echo("removed layer: tile gone " @ !isObject($removedTile) @ ", in S " @ ($removed.getSceneGraph() == S.getId()));
      $ownerless = new k2dTileLayer();
      $ownerless.createLayer(2, 2, 1, 1);
      echo("ownerless layer refuses: " @ $ownerless.setActiveTile(0, 0, "k2dActiveTile") @ $ownerless.setStaticTile(0, 0, ATD)
           @ $ownerless.setAnimatedTile(0, 0, ATD));
      S.addToScene($ownerless);
      $live = $l.setActiveTile(3, 1, "k2dActiveTile");
      S.delete();
      echo("after: layer " @ isObject($l) @ ", removed " @ isObject($removed) @ ", ownerless " @ isObject($ownerless)
           @ ", tiles " @ isObject($live) @ isObject($withDatablock) @ isObject($again));
      quit();
      return;
   }
   schedule(0, 0, frame, %n + 1);
}
schedule(0, 0, frame, 1);
