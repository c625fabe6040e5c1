// The tile layer's wrap and pan methods as a table: each row is a call, then
// what it left. Every accepted argument form gives the same result; a
// refused form prints its warning and leaves the settings as they were.
new k2dSceneGraph(PanScene);
$l = PanScene.getGlobalTileMap().createTileLayer(2, 2, 1, 1);
exec("scriptRows.cs");

function wrap()
{
   return $l.getWrapX() SPC $l.getWrapY();
}
$row[0] = "$l.setWrap(1, 0);"                             TAB "wrap()";
$row[1] = "$l.setWrapY(1);"                               TAB "wrap()";
$row[2] = "$l.setWrapX(0);"                               TAB "wrap()";
$row[3] = "$l.setWrap(\"1 1\");"                          TAB "wrap()";
$row[4] = "$l.setWrapX(1, 1);"                            TAB "wrap()";
$row[5] = "$l.setWrapY();"                                TAB "wrap()";
$row[6] = "$r = $l.getWrapX(1);"                          TAB "\"[\" @ $r @ \"]\"";
$row[7] = "$r = $l.getWrapY(1);"                          TAB "\"[\" @ $r @ \"]\"";
runRows("wrap");

function pan()
{
   return $l.getPanPositionX() SPC $l.getPanPositionY();
}
$row[0] = "$l.setPanPosition(\"1 2\");"                   TAB "pan()";
$row[1] = "$l.setPanPosition(3, 4);"                      TAB "pan()";
$row[2] = "$l.setPanPosition(\"5 6\", 7);"                TAB "pan()";
$row[3] = "$l.setPanPosition(5);"                         TAB "pan()";
$row[4] = "$l.setPanPositionX(-1);"                       TAB "pan()";
$row[5] = "$l.setPanPositionY(0.5);"                      TAB "pan()";
$row[6] = "$l.setPanPositionX(1, 2);"                     TAB "pan()";
$row[7] = "$r = $l.getPanPositionX(1);"                   TAB "\"[\" @ $r @ \"]\"";
$row[8] = "$r = $l.getPanPositionY(1);"                   TAB "\"[\" @ $r @ \"]\"";
runRows("pan");

function autoPan()
{
   return $l.getAutoPanX() SPC $l.getAutoPanY();
}
$row[0] = "$l.setAutoPan(\"1 2\");"                       TAB "autoPan()";
$row[1] = "$l.setAutoPan(3, 4);"                          TAB "autoPan()";
$row[2] = "$l.setAutoPan(\"5 6\", 7);"                    TAB "autoPan()";
$row[3] = "$l.setAutoPan(\"5 6 7\");"                     TAB "autoPan()";
$row[4] = "$l.setAutoPanX(-1);"                           TAB "autoPan()";
$row[5] = "$l.setAutoPanY(0.5);"                          TAB "autoPan()";
$row[6] = "$l.setAutoPanY();"                             TAB "autoPan()";
$row[7] = "$l.setAutoPanPolar(90, 10);"                   TAB "mRound($l.getAutoPanX()) SPC mRound($l.getAutoPanY())";
$row[8] = "$l.setAutoPanPolar(-270, 10);"                 TAB "mRound($l.getAutoPanX()) SPC mRound($l.getAutoPanY())";
$row[9] = "$l.setAutoPanPolar(180);"                      TAB "mRound($l.getAutoPanX()) SPC mRound($l.getAutoPanY())";
$row[10] = "$r = $l.getAutoPanX(1);"                      TAB "\"[\" @ $r @ \"]\"";
$row[11] = "$r = $l.getAutoPanY(1);"                      TAB "\"[\" @ $r @ \"]\"";
runRows("auto-pan");
PanScene.delete();
quit();
