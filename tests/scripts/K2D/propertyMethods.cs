// The 2-D methods that only read or write one property: each kind of argument
// a setter reads (flag, whole number, count, number, text) and each kind of
// result a getter gives (flag, number, count, point, copied text), the rows
// no other table reaches, and the refusal of a call with the wrong count.
new k2dSceneGraph(PropertyScene);
k2dBeginScene(PropertyScene);
new k2dSceneObject(Thing) { Position = "3 -4"; Size = "2 6"; };
new k2dSceneObject(Other) { Position = "-3 4"; Size = "4 2"; };
new k2dShapeVector(Outline);
new k2dSceneObjectSet(Things);
Things.add(Thing);
Things.add(Other);

exec("scriptRows.cs");

$row[0] = "Thing.setCollisionCallback(1);"      TAB "Thing.getCollisionCallback()";
$row[1] = "Thing.setCollisionCallback(\"no\");" TAB "Thing.getCollisionCallback()";
$row[2] = "Thing.setCollisionSuppress(\"2\");"  TAB "Thing.getCollisionSuppress()";
$row[3] = "Thing.setCollisionSuppress(0);"      TAB "Thing.getCollisionSuppress()";
$row[4] = "PropertyScene.setScenePause(1);"     TAB "PropertyScene.getScenePause()";
$row[5] = "PropertyScene.setScenePause(0);"     TAB "PropertyScene.getScenePause()";
runRows("flags");

$row[0] = "Thing.setLayer(7);"         TAB "Thing.getLayer()";
$row[1] = "Thing.setLayer(\"3.9\");"   TAB "Thing.getLayer()";
$row[2] = "Thing.setLayer(\"x\");"     TAB "Thing.getLayer()";
$row[3] = "Thing.setCollisionMaxIterations(5);"  TAB "Thing.getCollisionMaxIterations()";
$row[4] = "Thing.setCollisionMaxIterations(-1);" TAB "Thing.getCollisionMaxIterations()";
$row[5] = "Outline.setPolyPrimitive(5);"         TAB "Outline.getPoly()";
runRows("whole numbers and counts");

$row[0] = "Things.setHeight(20);"              TAB "Things.getSize() @ \" | \" @ Things.getHeight()";
$row[1] = "Things.setHeight(\"nothing\");"     TAB "Things.getSize()";
runRows("sets");

$row[0] = "Thing.setLifetime(2.5);"           TAB "Thing.getLifetime()";
$row[1] = "Thing.setLifetime(\"abc\");"       TAB "Thing.getLifetime()";
$row[2] = "Thing.setMountRotation(45);"       TAB "Thing.getMountRotation()";
$row[3] = "Thing.setAutoMountRotation(-90);"  TAB "Thing.getAutoMountRotation()";
$row[4] = "Thing.setRotation(30);"            TAB "Thing.getRotation() SPC Thing.getRenderRotation()";
$row[5] = "Thing.setPositionX(1.25);"         TAB "Thing.getPosition() @ \" | \" @ Thing.getPositionX()";
runRows("numbers and points");

$row[0] = "Thing.setCollisionDetection(\"CIRCLE\");"  TAB "Thing.getCollisionDetection()";
$row[1] = "Thing.setCollisionDetection(\"bogus\");"   TAB "Thing.getCollisionDetection()";
$row[2] = "Thing.setCollisionMaterial(\"\");"         TAB "Thing.getFriction() SPC Thing.getRestitution()";
runRows("texts");

$row[0] = "$r = Thing.getLifetime(1);"          TAB "$r";
$row[1] = "Thing.setLifetime();"                TAB "Thing.getLifetime()";
$row[2] = "Thing.setMountRotation(1, 2);"       TAB "Thing.getMountRotation()";
$row[3] = "$r = Things.getHeight(\"tall\");"    TAB "$r";
runRows("wrong counts");

quit();
