// The tile map's script methods as a table: each row is a call, then what it
// left. Every accepted argument form gives the same result; a refused form
// prints its warning and gives the method's neutral result.
new k2dSceneGraph(FormScene);
$map = FormScene.getGlobalTileMap();
exec("scriptRows.cs");

function shape(%l)
{
   return %l.getTileCount() SPC %l.getTileSize();
}
$row[0] = "$r = $map.createTileLayer(\"10 8 1 1\");"      TAB "shape($r)";
$row[1] = "$r = $map.createTileLayer(\"10 8\", \"1 1\");" TAB "shape($r)";
$row[2] = "$r = $map.createTileLayer(10, 8, 1, 1);"       TAB "shape($r)";
$row[3] = "$r = $map.createTileLayer(10, 8, 1);"          TAB "$r";
$row[4] = "$r = $map.createTileLayer(\"10 8 1\");"        TAB "$r";
$row[5] = "$r = $map.createTileLayer(\"10 8\", 1, 1);"    TAB "$r";
$row[6] = "$r = $map.createTileLayer(1, 2, 3, 4, 5);"     TAB "$r";
runRows("createTileLayer");

$row[0] = "$r = $map.getTileLayerCount();"                TAB "$r";
$row[1] = "$r = $map.getTileLayerCount(1);"               TAB "\"[\" @ $r @ \"]\"";
$row[2] = "$r = $map.getTileLayer(1);"                    TAB "$r.getTileCount()";
$row[3] = "$r = $map.getTileLayer(3);"                    TAB "$r";
$row[4] = "$r = $map.getTileLayer();"                     TAB "\"[\" @ $r @ \"]\"";
runRows("counting and finding layers");

$row[0] = "$map.deleteTileLayer(2);"                      TAB "$map.getTileLayerCount()";
$row[1] = "$map.deleteTileLayer(5);"                      TAB "$map.getTileLayerCount()";
$row[2] = "$map.deleteTileLayer();"                       TAB "$map.getTileLayerCount()";
$row[3] = "$map.deleteTileLayerId($map.getTileLayer(1));" TAB "$map.getTileLayerCount()";
$row[4] = "$map.deleteTileLayerId(-5);"                   TAB "$map.getTileLayerCount()";
$row[5] = "$map.deleteTileLayerId(1, 2);"                 TAB "$map.getTileLayerCount()";
runRows("deleting layers");

new k2dTileLayer(Spare);
FormScene.addToScene(Spare);
$row[0] = "$map.addTileLayer(Spare);"                     TAB "$map.getTileLayerCount() SPC Spare.getIsChild()";
$row[1] = "$map.addTileLayer(NoSuchLayer);"               TAB "$map.getTileLayerCount()";
$row[2] = "$map.addTileLayer(Spare, 1);"                  TAB "$map.getTileLayerCount()";
$row[3] = "$map.removeTileLayer(Spare);"                  TAB "$map.getTileLayerCount() SPC Spare.getIsChild()";
$row[4] = "$map.removeTileLayer(FormScene);"              TAB "$map.getTileLayerCount()";
$row[5] = "$map.removeTileLayer();"                       TAB "$map.getTileLayerCount()";
runRows("adding and removing layers");

$map.setPosition(4, 2);
$map.setSize(6, 3);
$row[0] = "$map.setAllLayersToParent();"                  TAB "$map.getTileLayer(0).getPosition() SPC $map.getTileLayer(0).getSize()";
$row[1] = "$map.setAllLayersToParent(1);"                 TAB "$map.getTileLayerCount()";
$row[2] = "$r = $map.saveTileMap(\"forms.tm\");"          TAB "$r SPC isFile(\"forms.tm\")";
$row[3] = "$r = $map.saveTileMap();"                      TAB "\"[\" @ $r @ \"]\"";
$row[4] = "$r = $map.loadTileMap(\"forms.tm\");"          TAB "$r SPC $map.getTileLayerCount()";
$row[5] = "$r = $map.loadTileMap(\"forms.tm\", 1);"       TAB "\"[\" @ $r @ \"]\"";
$row[6] = "$r = $map.loadTileMapDataBlock(NoSuchData);"   TAB "$r";
$row[7] = "$r = $map.loadTileMapDataBlock();"             TAB "\"[\" @ $r @ \"]\"";
$row[8] = "$map.deleteAllLayers();"                       TAB "$map.getTileLayerCount()";
$row[9] = "$map.deleteAllLayers(1);"                      TAB "$map.getTileLayerCount()";
runRows("the map as a whole");
FormScene.delete();
quit();
