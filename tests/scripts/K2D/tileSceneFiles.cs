// A scene whose map holds two layers, saved and loaded through the scene
// file functions: the load deletes the map the scene made, and the file's map
// takes its place as the scene's global tile map, its layers in order.
$timeAdvance = 32;
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(SceneCells) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
new k2dSceneGraph(TiledScene);
$made = TiledScene.getGlobalTileMap();
$first = $made.createTileLayer(2, 1, 1, 1);
$first.setStaticTile(1, 0, SceneCells, 3);
$second = $made.createTileLayer(1, 3, 2, 2);
$second.setStaticTile(0, 2, SceneCells, 3);
new k2dSceneObject(Other) { scenegraph = TiledScene; };

function maps()
{
   %list = "";
   for (%i = 0; %i < TiledScene.getSceneObjectCount(); %i++)
   {
      %o = TiledScene.getSceneObject(%i);
      if (%o.getClassName() $= "k2dTileMap")
         %list = %list SPC %o;
   }
   return trim(%list);
}

echo("saved " @ TiledScene.saveScene("tiled.scn"));
echo("loaded " @ TiledScene.loadScene("tiled.scn"));
$map = TiledScene.getGlobalTileMap();
echo("the made map gone " @ !isObject($made) @ ", global map is the scene's only map " @ ($map == maps())
     @ ", objects " @ TiledScene.getSceneObjectCount());
echo("layers " @ $map.getTileLayerCount());
for (%i = 0; %i < $map.getTileLayerCount(); %i++)
{
   %l = $map.getTileLayer(%i);
   echo("  " @ %i @ ": " @ %l.getTileCount() @ " size " @ %l.getTileSize() @ " child " @ %l.getIsChild() @ " ["
        @ %l.getTileType(1, 0) @ "] [" @ %l.getTileType(0, 2) @ "]");
}
TiledScene.delete();
quit();
