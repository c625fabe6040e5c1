// The checked setters as one table: each refused call prints its message and
// leaves the value its getter reads unchanged.
new k2dSceneGraph(S);
new k2dSceneObject(O) { scenegraph = S; };
O.setCollisionPolyScale("0.5 0.5");
O.setCollisionCircleScale(0.5);

// Call, then the getter whose value must not change.
$case[0] = "O.setLayer(32);"                        TAB "O.getLayer()";
$case[1] = "O.setGraphGroup(40);"                   TAB "O.getGraphGroup()";
$case[2] = "O.setRestitution(2);"                   TAB "O.getRestitution()";
$case[3] = "O.setFriction(-1);"                     TAB "O.getFriction()";
$case[4] = "O.setDensity(-1);"                      TAB "O.getDensity()";
$case[5] = "O.setDamping(-1);"                      TAB "O.getDamping()";
$case[6] = "O.setCollisionPolyScale(0);"            TAB "O.getCollisionPolyScale()";
$case[7] = "O.setCollisionPolyScale(1.5);"          TAB "O.getCollisionPolyScale()";
$case[8] = "O.setCollisionCircleScale(0);"          TAB "O.getCollisionCircleScale()";
$case[9] = "O.setCollisionPolyPrimitive(0);"        TAB "O.getCollisionPoly()";
$case[10] = "O.setCollisionPolyPrimitive(65);"      TAB "O.getCollisionPoly()";
$case[11] = "O.setCollisionPolyCustom(3, \"0 2\", \"1 -1\", \"-1 -1\");" TAB "O.getCollisionPoly()";
$case[12] = "O.setCollisionMaterial(\"Nothing\");" TAB "O.getFriction() SPC O.getRestitution() SPC O.getDensity()";

for (%i = 0; $case[%i] !$= ""; %i++)
{
   %call = getField($case[%i], 0);
   %getter = "return " @ getField($case[%i], 1) @ ";";
   %before = eval(%getter);
   echo("> " @ %call);
   eval(%call);
   %after = eval(%getter);
   echo("  " @ (%after $= %before ? "unchanged: " @ %after : "CHANGED from " @ %before @ " to " @ %after));
}

echo("> O.setCollisionGroups(\"\");");
O.setCollisionGroups("");
echo("  groups \"" @ O.getCollisionGroups() @ "\", masks " @ O.getCollisionMasks());
quit();
