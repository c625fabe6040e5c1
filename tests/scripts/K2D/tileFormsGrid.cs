// The tile layer's grid and size methods as a table: each row is a call,
// then what it left. Every accepted argument form gives the same result; a
// refused form prints its warning and leaves the grid as it was.
new k2dSceneGraph(GridScene);
$l = GridScene.getGlobalTileMap().createTileLayer(2, 2, 1, 1);
exec("scriptRows.cs");

function grid()
{
   return $l.getTileCount() SPC "|" SPC $l.getTileCountX() SPC $l.getTileCountY() SPC "|" SPC $l.getTileSize()
      SPC "|" SPC $l.getTileSizeX() SPC $l.getTileSizeY();
}
$row[0] = "$l.createLayer(3, 4, 2, 0.5);"                 TAB "grid()";
$row[1] = "$l.createLayer(\"3 4\", 2, 0.5);"              TAB "grid()";
$row[2] = "$l.createLayer(3, 4, 2);"                      TAB "grid()";
$row[3] = "$l.setActiveTile(0, 0, \"k2dActiveTile\"); $l.clearLayer();" TAB "grid() SPC \"[\" @ $l.getTileType(0, 0) @ \"]\"";
$row[4] = "$l.setActiveTile(0, 0, \"k2dActiveTile\"); $l.clearLayer(1);" TAB "$l.getTileType(0, 0)";
runRows("createLayer and clearLayer");

$row[0] = "$l.resizeLayer(\"5 6\");"                      TAB "grid()";
$row[1] = "$l.resizeLayer(2, 3);"                         TAB "grid()";
$row[2] = "$l.resizeLayer(\"5 6\", 7);"                   TAB "grid()";
$row[3] = "$l.resizeLayer(5);"                            TAB "grid()";
$row[4] = "$l.setTileCountX(4);"                          TAB "grid()";
$row[5] = "$l.setTileCountY(1);"                          TAB "grid()";
$row[6] = "$l.setTileCountX();"                           TAB "grid()";
$row[7] = "$l.setTileCountY(1, 2);"                       TAB "grid()";
runRows("resizing");

$row[0] = "$l.setTileSize(2);"                            TAB "grid()";
$row[1] = "$l.setTileSize(\"2 3\");"                      TAB "grid()";
$row[2] = "$l.setTileSize(4, 5);"                         TAB "grid()";
$row[3] = "$l.setTileSize(\"2 3\", 4);"                   TAB "grid()";
$row[4] = "$l.setTileSize(\"1 2 3\");"                    TAB "grid()";
$row[5] = "$l.setTileSizeX(1.5);"                         TAB "grid()";
$row[6] = "$l.setTileSizeY(2.5);"                         TAB "grid()";
$row[7] = "$l.setTileSizeX(1, 2);"                        TAB "grid()";
$row[8] = "$l.setTileSizeY();"                            TAB "grid()";
runRows("tile sizes");

$row[0] = "$r = $l.getTileCount(1);"                      TAB "\"[\" @ $r @ \"]\"";
$row[1] = "$r = $l.getTileCountX(1);"                     TAB "\"[\" @ $r @ \"]\"";
$row[2] = "$r = $l.getTileCountY(1);"                     TAB "\"[\" @ $r @ \"]\"";
$row[3] = "$r = $l.getTileSize(1);"                       TAB "\"[\" @ $r @ \"]\"";
$row[4] = "$r = $l.getTileSizeX(1);"                      TAB "\"[\" @ $r @ \"]\"";
$row[5] = "$r = $l.getTileSizeY(1);"                      TAB "\"[\" @ $r @ \"]\"";
runRows("getters refuse arguments");
GridScene.delete();
quit();
