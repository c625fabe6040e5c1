// The 3-D shape object without a shape: every method's message and result,
// the vector setters' forms and their internal order, the fields read back,
// and the values the default configuration learns.
new k2dSceneGraph(Shape3dScene);
k2dBeginScene(Shape3dScene);
exec("scriptRows.cs");
new k2dShape3D(Bare);

$row[0] = "$r = Bare.setShape(\"\");"                   TAB "$r";
$row[1] = "$r = Bare.setShape(\"none.qsf\");"         TAB "$r SPC Bare.shape";
$row[2] = "$r = Bare.setSkin(\"red\", \"hot\");"        TAB "$r";
$row[3] = "$r = Bare.getTextureFileList();"             TAB "\"[\" @ $r @ \"]\"";
$row[4] = "$r = Bare.playAnimation(\"spin\");"          TAB "$r";
$row[5] = "$r = Bare.playAnimationSequence(0, 0.5);"    TAB "$r";
$row[6] = "$r = Bare.setTimeScale(2);"                  TAB "$r";
$row[7] = "$r = Bare.setTriggerActive(true);"           TAB "$r";
$row[8] = "$r = Bare.setDetailLevel(1, 0.5);"           TAB "$r";
$row[9] = "$r = Bare.getDetailLevelCount();"            TAB "$r";
$row[10] = "$r = Bare.getCurrentDetailLevel();"         TAB "$r";
$row[11] = "$r = Bare.getCurrentIntraDetailLevel();"    TAB "$r";
$row[12] = "Bare.animation = \"spin\";"                 TAB "\"[\" @ Bare.animation @ \"]\"";
$row[13] = "Bare.detailLevel = 1;"                      TAB "Bare.detailLevel SPC Bare.intraDetailLevel";
runRows("without a shape");

$row[0] = "$r = Bare.setShapeRotation(90, 0, 0);"        TAB "$r SPC Bare.getShapeRotation()";
$row[1] = "$r = Bare.setShapeOffset(1, 2, 3);"           TAB "$r SPC Bare.getShapeOffset()";
$row[2] = "$r = Bare.setShapeAngularVelocity(0, 90, 0);" TAB "$r SPC Bare.getShapeAngularVelocity()";
$row[3] = "$r = Bare.setShapeScale(2);"                  TAB "$r SPC Bare.getShapeScale()";
$row[4] = "$r = Bare.setShapeScale(1, 0, 1);"            TAB "$r SPC Bare.getShapeScale()";
$row[5] = "$r = Bare.setShapeScale(\"1 2 0.00005\");"    TAB "$r SPC Bare.getShapeScale()";
$row[6] = "$r = Bare.setShapeScale(\"1 2 3\");"          TAB "$r SPC Bare.getShapeScale()";
$row[7] = "$r = Bare.setShapeRotation(\"1 2\");"         TAB "$r SPC Bare.getShapeRotation()";
$row[8] = "$r = Bare.setShapeRotation(1, 2);"            TAB "$r SPC Bare.getShapeRotation()";
$row[9] = "$r = Bare.setShapeOffset(\"4  5   6\");"       TAB "$r SPC Bare.getShapeOffset()";
$row[10] = "$r = Bare.setShapeAngularVelocity(\"9\");"   TAB "$r SPC Bare.getShapeAngularVelocity()";
$row[11] = "$r = Bare.setShapeRotation(\"0 0 0\");"      TAB "$r SPC Bare.getShapeAngularRotation()";
$row[12] = "$r = Bare.setShapeRotation(\"0 0 90\");"     TAB "$r SPC Bare.getShapeAngularRotation()";
runRows("vectors");

$fields = "Bare.shapeRotation @ \" | \" @ Bare.shapeAngularVelocity @ \" | \" @ Bare.shapeOffset @ \" | \" @ Bare.shapeScale";
$row[0] = "Bare.shapeRotation = \"0.5 0.25 1\";"         TAB $fields @ " @ \" || \" @ Bare.getShapeRotation()";
$row[1] = "Bare.shapeAngularVelocity = \"1 2 3\";"       TAB $fields @ " @ \" || \" @ Bare.getShapeAngularVelocity()";
$row[2] = "Bare.shapeOffset = \"-1 0 1\";"               TAB $fields @ " @ \" || \" @ Bare.getShapeOffset()";
$row[3] = "Bare.shapeScale = \"3 0 3\";"                 TAB $fields;
$row[4] = "Bare.shapeScale = \"3 4 5\";"                 TAB $fields;
runRows("fields");

echo("-- the default configuration");
datablock k2dSceneObjectDatablock(Shape3dDefaults) { Layer = 0; };
setDefaultSceneObjectDatablock(Shape3dDefaults);
(new k2dShape3D()).delete();
echo("  " @ Shape3dDefaults.detailLevel SPC "|" SPC Shape3dDefaults.intraDetailLevel SPC "|"
     SPC Shape3dDefaults.shapeAngularVelocity SPC "|" SPC Shape3dDefaults.shapeOffset SPC "|"
     SPC Shape3dDefaults.shapeRotation SPC "|" SPC Shape3dDefaults.shapeScale);
quit();
