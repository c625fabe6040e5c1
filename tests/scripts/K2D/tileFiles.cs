// Tile-layer and tile-map files from scripts: the refusals of a map without
// layers, a layer without a map and a path outside the game's folders; a
// layer saved ("onLayerSaved", "LayerFile") and loaded; a map saved and
// loaded whole, and through a datablock naming its file.
$timeAdvance = 32;
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(FileCells) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
new k2dSceneGraph(FileScene);
$map = FileScene.getGlobalTileMap();

echo("-- refusals");
echo("map without layers: " @ $map.saveTileMap("empty.tm") @ ", file " @ isFile("empty.tm"));
%lone = new k2dTileLayer();
echo(%lone.saveTileLayer("lone.tl"));
echo(%lone.loadTileLayer("lone.tl"));
%lone.delete();

function describe(%l)
{
   return %l.getTileCount() @ " size " @ %l.getTileSize() @ " wrap " @ %l.getWrapX() @ %l.getWrapY() @ " pan "
      @ %l.getPanPositionX() SPC %l.getPanPositionY() @ " auto " @ %l.getAutoPanX() SPC %l.getAutoPanY()
      @ " at " @ %l.getPosition() @ " | " @ %l.getTileType(0, 0) @ " | " @ %l.getTileType(1, 0) @ " | "
      @ %l.getTileScript(1, 0) @ " | " @ %l.getTileCustomData(1, 0) @ " | " @ %l.getTileFlip(1, 0);
}

echo("-- a layer file");
$a = $map.createTileLayer(3, 2, 2, 1.5);
$a.setPosition(5, -5);
$a.setWrap(1, 0);
$a.setPanPosition(0.5, 2);
$a.setAutoPan(-1, 0);
$a.setStaticTile(0, 0, FileCells, 3);
$a.setStaticTile(1, 0, FileCells, 1);
$a.setTileScript(1, 0, "echo(\"Tile\");");
$a.setTileCustomData(1, 0, "Seven");
$a.setTileFlip(1, 0, 1, 0);
function k2dTileLayer::onLayerSaved(%this)
{
   echo("onLayerSaved on the layer " @ (%this == $a));
}
echo("saved " @ $a.saveTileLayer("level1.tl") @ ", LayerFile " @ $a.LayerFile);
$saved = $a.LayerFile;
echo("refused path: " @ $a.saveTileLayer("/tmp/korvalRefused.tl") @ ", LayerFile kept " @ ($a.LayerFile $= $saved));
echo("missing file: " @ $a.loadTileLayer("missing.tl") @ ", grid kept " @ $a.getTileCount() @ ", tiles ["
     @ $a.getTileType(0, 0) @ "]");
$b = $map.createTileLayer(1, 1, 1, 1);
echo("loaded " @ $b.loadTileLayer("level1.tl") @ ", LayerFile " @ $b.LayerFile);
echo("  " @ describe($b));
// A file name keeps its letter case: Level1.tl is another file than level1.tl.
echo("saved " @ $b.saveTileLayer("Level1.tl") @ ", loaded " @ $b.loadTileLayer("Level1.tl") @ ", LayerFile "
     @ $b.LayerFile);

echo("-- a map file");
$c = $map.createTileLayer(1, 2, 1, 1);
$c.setStaticTile(0, 1, FileCells, 2);
echo("saved " @ $map.saveTileMap("world.tm") @ " with " @ $map.getTileLayerCount() @ " layers");
$map.deleteAllLayers();
$map.createTileLayer(9, 9, 1, 1);
echo("loaded " @ $map.loadTileMap("world.tm") @ ", " @ $map.getTileLayerCount() @ " layers");
for (%i = 0; %i < $map.getTileLayerCount(); %i++)
   echo("  " @ %i @ ": " @ describe($map.getTileLayer(%i)));
echo("missing map file: " @ $map.loadTileMap("missing.tm") @ ", " @ $map.getTileLayerCount() @ " layers");

echo("-- through a datablock");
datablock k2dSceneObjectDatablock(WorldConfig) { tilemapFile = "world.tm"; };
echo("unknown: " @ $map.loadTileMapDataBlock("NoSuchConfig"));
echo("not a scene-object datablock: " @ $map.loadTileMapDataBlock(FileCells));
echo("WorldConfig: " @ $map.loadTileMapDataBlock(WorldConfig) @ ", " @ $map.getTileLayerCount() @ " layers, config "
     @ $map.config);
FileScene.delete();
quit();
