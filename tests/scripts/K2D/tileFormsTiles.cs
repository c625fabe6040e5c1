// The tile layer's tile methods as a table: each row is a call, then what it
// left. A position is given packed ("x y") or separate (x, y); every accepted
// form gives the same result, and a refused one prints the method's
// parameter-count warning and gives its neutral result. (A script call
// carries at most 20 arguments, so the 32 separate vertices the registration
// allows are tested from C++.)
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(FormCells) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
datablock k2dAnimationDatablock(FormSpin) { imageMap = FormCells; animationFrames = "0 1 2 3"; animationTime = 1; };
new k2dSceneGraph(TileScene);
$l = TileScene.getGlobalTileMap().createTileLayer(3, 3, 1, 1);
exec("scriptRows.cs");

function at(%x, %y)
{
   return "[" @ $l.getTileType(%x, %y) @ "]";
}
$row[0] = "$r = $l.setStaticTile(\"1 0\", FormCells);"            TAB "$r SPC at(1, 0)";
$row[1] = "$r = $l.setStaticTile(2, 0, FormCells, 0);"            TAB "$r SPC at(2, 0)";
$row[2] = "$r = $l.setStaticTile(\"0 0\", FormCells, 2);"         TAB "$r SPC at(0, 0)";
$row[3] = "$r = $l.setStaticTile(0, 1, FormCells);"               TAB "$r SPC at(0, 1)";
$row[4] = "$r = $l.setStaticTile(\"1 1\", FormCells, 2, 3, 4);"   TAB "$r SPC at(1, 1)";
$row[5] = "$r = $l.setStaticTile(\"1 1\", 2, FormCells, 1);"      TAB "$r SPC at(1, 1)";
$row[6] = "$r = $l.setStaticTile(\"1 1 1\", FormCells);"          TAB "$r SPC at(1, 1)";
$row[7] = "$r = $l.setAnimatedTile(\"0 2\", FormSpin);"           TAB "$r SPC at(0, 2)";
$row[8] = "$r = $l.setAnimatedTile(1, 2, FormSpin, 1);"           TAB "$r SPC at(1, 2)";
$row[9] = "$r = $l.setAnimatedTile(\"2 2\", FormSpin, 1, 1);"     TAB "$r SPC at(2, 2)";
$row[10] = "$r = $l.setActiveTile(\"2 1\", k2dActiveTile) > 0;"   TAB "$r SPC at(2, 1)";
$row[11] = "$r = $l.setActiveTile(2, 1, k2dActiveTile, \"\") > 0;" TAB "$r SPC at(2, 1)";
$row[12] = "$r = $l.setActiveTile(\"2 1\", k2dActiveTile, 1, 2);" TAB "$r SPC at(2, 1)";
$row[13] = "$l.clearTile(\"1 0\");"                               TAB "at(1, 0)";
$row[14] = "$l.clearTile(2, 0);"                                  TAB "at(2, 0)";
$row[15] = "$l.clearTile(\"0 0\", 1);"                            TAB "at(0, 0)";
runRows("setting and clearing tiles");

$row[0] = "$r = $l.setTileScript(\"0 0\", \"echo(1);\");"         TAB "$r SPC $l.getTileScript(0, 0)";
$row[1] = "$r = $l.setTileScript(0, 0, \"echo(2);\");"            TAB "$r SPC $l.getTileScript(\"0 0\")";
$row[2] = "$r = $l.setTileScript(\"0 0\", \"echo(3);\", \"extra\");" TAB "$r SPC $l.getTileScript(0, 0)";
$row[3] = "$r = $l.setTileScript(0, 0, \"echo(4);\", \"extra\");" TAB "$r SPC $l.getTileScript(0, 0)";
$row[4] = "$r = $l.setTileScript(\"0 0\", 1, 2, 3);"              TAB "$r SPC $l.getTileScript(0, 0)";
$row[5] = "$r = $l.setTileCustomData(\"0 0\", \"A b\");"          TAB "$r SPC $l.getTileCustomData(0, 0)";
$row[6] = "$r = $l.setTileCustomData(0, 0, \"C d\");"             TAB "$r SPC $l.getTileCustomData(\"0 0\")";
$row[7] = "$r = $l.setTileCustomData(\"0 0\", \"x\", \"y\");"     TAB "$r SPC $l.getTileCustomData(0, 0)";
$row[8] = "$r = $l.setTileFlip(\"0 0\", 1, 0);"                   TAB "$r SPC $l.getTileFlip(0, 0)";
$row[9] = "$r = $l.setTileFlip(0, 0, 0, 1);"                      TAB "$r SPC $l.getTileFlip(\"0 0\")";
$row[10] = "$r = $l.setTileFlip(\"0 0\", 1);"                     TAB "$r SPC $l.getTileFlip(0, 0)";
$row[11] = "$r = $l.getTileScriptActioned(\"0 0\") SPC $l.getTileScriptActioned(0, 0);" TAB "$r";
runRows("scripts, data and flips");

function collision()
{
   return getWords($l.getTileCollision(0, 0), 0, 3);
}
$row[0] = "$r = $l.setTileCollisionActive(\"0 0\", 1);"           TAB "$r SPC collision()";
$row[1] = "$r = $l.setTileCollisionActive(0, 0, 0);"              TAB "$r SPC collision()";
$row[2] = "$r = $l.setTileCollisionActive(3, 4);"                 TAB "$r SPC collision()";
$row[3] = "$r = $l.setTileCollisionPolyPrimitive(\"0 0\", 3);"    TAB "$r SPC collision()";
$row[4] = "$r = $l.setTileCollisionPolyPrimitive(0, 0, 5);"       TAB "$r SPC collision()";
$row[5] = "$r = $l.setTileCollisionPolyPrimitive(\"0 0\", 3, 1);" TAB "$r SPC collision()";
$row[6] = "$r = $l.setTileCollisionScale(\"0 0 0.5\");"           TAB "$r SPC collision()";
$row[7] = "$r = $l.setTileCollisionScale(\"0 0 0.25 0.5\");"      TAB "$r SPC collision()";
$row[8] = "$r = $l.setTileCollisionScale(\"0 0\", 0.75);"         TAB "$r SPC collision()";
$row[9] = "$r = $l.setTileCollisionScale(\"0 0\", \"0.5 1\");"    TAB "$r SPC collision()";
$row[10] = "$r = $l.setTileCollisionScale(0, 0, 0.3);"            TAB "$r SPC collision()";
$row[11] = "$r = $l.setTileCollisionScale(0, 0, 0.3, 0.6);"       TAB "$r SPC collision()";
$row[12] = "$r = $l.setTileCollisionScale(\"0 0\", 0.5, 1);"      TAB "$r SPC collision()";
$row[13] = "$r = $l.setTileCollisionScale(\"0 0\");"              TAB "$r SPC collision()";
$row[14] = "$r = $l.setTileCollisionScale(\"0 0 1 1 1\");"        TAB "$r SPC collision()";
runRows("collision flag, primitive and scale");

$row[0] = "$r = $l.setTileCollisionPolyCustom(\"0 0\", 3, \"-1 -1 1 -1 0 1\");"          TAB "$r SPC collision()";
$row[1] = "$r = $l.setTileCollisionPolyCustom(0, 0, 3, \"-1 -1\", \"1 -1\", \"0 1\");"   TAB "$r SPC collision()";
$row[2] = "$r = $l.setTileCollisionPolyCustom(0, 0, 4, -1, -1, 1, -1, 1, 1, -1, 1);"    TAB "$r SPC collision()";
$row[3] = "$r = $l.setTileCollisionPolyCustom(0, 0, 65, \"0 0\");"                      TAB "$r SPC collision()";
$row[4] = "$r = $l.setTileCollisionPolyCustom(0, 0, 0, \"0 0\");"                       TAB "$r SPC collision()";
$row[5] = "$r = $l.setTileCollisionPolyCustom(0, 0, 3, \"-1 -1\", \"1\", \"0 1\");"      TAB "$r SPC collision()";
$row[6] = "$r = $l.setTileCollisionPolyCustom(0, 0, 3, \"-1 -1\", \"1 -1\");"            TAB "$r SPC collision()";
$row[7] = "$r = $l.setTileCollisionPolyCustom(0, 0, 3, -1, -1, 1, -1, 0);"              TAB "$r SPC collision()";
$row[8] = "$r = $l.setTileCollisionPolyCustom(0, 0, 3, \"-1 -1 1 -1\");"                TAB "$r SPC collision()";
$row[9] = "$r = $l.setTileCollisionPolyCustom(\"0 0 0\", 3, \"-1 -1 1 -1 0 1\");"       TAB "$r SPC collision()";
runRows("custom collision polygons");

$row[0] = "$r = $l.getTileType(\"0 1\") @ \" | \" @ $l.getTileType(0, 1);"              TAB "$r";
$row[1] = "$r = $l.getTileType(0);"                               TAB "\"[\" @ $r @ \"]\"";
$row[2] = "$r = $l.getTileFlip(\"0 0\", 1);"                      TAB "\"[\" @ $r @ \"]\"";
$row[3] = "$r = $l.getTileScript(0);"                             TAB "\"[\" @ $r @ \"]\"";
$row[4] = "$r = $l.getTileScriptActioned(\"0 0\", 0);"            TAB "\"[\" @ $r @ \"]\"";
$row[5] = "$r = $l.getTileCustomData(\"0 0 0\");"                 TAB "\"[\" @ $r @ \"]\"";
$row[6] = "$r = getWords($l.getTileCollision(\"0 1\"), 0, 3) @ \" | \" @ getWords($l.getTileCollision(0, 1), 0, 3);" TAB "$r";
$row[7] = "$r = $l.getTileCollision(0);"                          TAB "\"[\" @ $r @ \"]\"";
$row[8] = "$r = $l.getTileType(5, 5) @ $l.getTileFlip(1, 0) @ $l.getTileScript(1, 0) @ $l.getTileCustomData(1, 0) @ $l.getTileCollision(1, 0);" TAB "\"[\" @ $r @ \"]\"";
runRows("getters");
TileScene.delete();
quit();
