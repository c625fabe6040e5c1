// The "LayerFile" field: a layer declared while a scene is being declared
// joins that scene's map and loads its file once registered (an empty one
// does nothing); outside any scene it only keeps the name; "-" empties it.
// Copies: cloneWithBehaviors takes the tiles through the file, while clone,
// copy and loadCopy of a tiled layer into a layer without a map fail and
// leave nothing behind.
$timeAdvance = 32;
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(FieldCells) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
new k2dSceneGraph(Maker);
$made = Maker.getGlobalTileMap().createTileLayer(2, 2, 1, 1);
$made.setStaticTile(1, 1, FieldCells, 2);
$made.setTileCustomData(1, 1, "kept");
$made.saveTileLayer("level1.tl");
Maker.delete();

function tiles(%l)
{
   return %l.getTileCount() @ " [" @ %l.getTileType(1, 1) @ "] [" @ %l.getTileCustomData(1, 1) @ "]";
}

echo("-- declared inside a scene being declared");
new k2dSceneGraph(Declared)
{
   new k2dTileLayer(Loaded) { LayerFile = "level1.tl"; };
};
$map = Declared.getGlobalTileMap();
echo("in the map " @ ($map.getTileLayer(0) == Loaded.getId()) @ ", child " @ Loaded.getIsChild() @ ", in the scene "
     @ (Loaded.getSceneGraph() == Declared.getId()) @ ", tiles " @ tiles(Loaded));
echo("LayerFile " @ Loaded.LayerFile);
Declared.performPostInit();

echo("-- an empty LayerFile declared inside a scene being declared");
new k2dSceneGraph(EmptyDeclared)
{
   new k2dTileLayer(Unfiled) { LayerFile = ""; };
};
echo("layers in its map " @ EmptyDeclared.getGlobalTileMap().getTileLayerCount() @ ", grid " @ Unfiled.getTileCount());
EmptyDeclared.performPostInit();
EmptyDeclared.delete();

echo("-- declared outside any scene");
new k2dTileLayer(Outside) { LayerFile = "level1.tl"; };
echo("LayerFile " @ Outside.LayerFile @ ", grid " @ Outside.getTileCount() @ ", in a scene " @ Outside.getSceneGraph());
Outside.delete();

echo("-- cloneWithBehaviors");
%twin = Loaded.cloneWithBehaviors();
echo("twin in the map " @ ($map.getTileLayerCount() == 2) @ ", tiles " @ tiles(%twin) @ ", LayerFile "
     @ %twin.LayerFile);

echo("-- clone, copy and loadCopy into layers without a map");
$objects = RootGroup.getCount();
echo("clone -> " @ Loaded.clone());
new k2dTileLayer(Bare);
Declared.addToScene(Bare);
echo("copy -> " @ Bare.copy(Loaded) @ ", tiles " @ tiles(Bare));
Loaded.saveCopy("layer.copy");
echo("loadCopy -> " @ Bare.loadCopy("layer.copy"));
Bare.delete();
echo("objects left behind: " @ (RootGroup.getCount() - $objects));

echo("-- \"-\"");
Loaded.LayerFile = "-";
echo("[" @ Loaded.LayerFile @ "], tiles kept " @ tiles(Loaded));
Declared.delete();
quit();
