// The scene object's motion methods as a table: each row is a call, then the
// getters that show what it left; refused forms print their message and
// change nothing. Targets and their defaults are watched over ticks.
$timeAdvance = 32;
new k2dSceneGraph(MotionScene);
k2dBeginScene(MotionScene);
new k2dSceneObject(Mo);

exec("scriptRows.cs");

// Angle 0 points up (negative y); the polar getter answers atan2(x, -y).
$row[0] = "Mo.setLinearVelocityPolar(0, 10);"     TAB "Mo.getLinearVelocity() @ \" | \" @ Mo.getLinearVelocityPolar()";
$row[1] = "Mo.setLinearVelocityPolar(45, 10);"    TAB "Mo.getLinearVelocity() @ \" | \" @ Mo.getLinearVelocityPolar()";
$row[2] = "Mo.setLinearVelocityPolar(135, 10);"   TAB "Mo.getLinearVelocity() @ \" | \" @ Mo.getLinearVelocityPolar()";
$row[3] = "Mo.setLinearVelocityPolar(225, 10);"   TAB "Mo.getLinearVelocity() @ \" | \" @ Mo.getLinearVelocityPolar()";
$row[4] = "Mo.setLinearVelocityPolar(675, 10);"   TAB "Mo.getLinearVelocity() @ \" | \" @ Mo.getLinearVelocityPolar()";
$row[5] = "Mo.setLinearVelocity(3, 4);"           TAB "Mo.getLinearVelocityX() SPC Mo.getLinearVelocityY() @ \" | \" @ Mo.getLinearVelocityPolar()";
$row[6] = "Mo.setLinearVelocityX(-6);"            TAB "Mo.getLinearVelocity()";
$row[7] = "Mo.setLinearVelocityY(8);"             TAB "Mo.getLinearVelocity()";
$row[8] = "Mo.setLinearVelocity(\"1 2\", 3);"     TAB "Mo.getLinearVelocity()";
$row[9] = "Mo.setAngularVelocity(30);"            TAB "Mo.getAngularVelocity() SPC Mo.getAtRest()";
$row[10] = "Mo.setAtRest();"                      TAB "Mo.getLinearVelocity() SPC Mo.getAngularVelocity() SPC Mo.getAtRest()";
runRows("velocity");

$row[0] = "Mo.setMaxLinearVelocity(5); Mo.setLinearVelocity(30, 40);" TAB "Mo.getLinearVelocity() SPC Mo.getMaxLinearVelocity()";
$row[1] = "Mo.setMinLinearVelocity(9);"           TAB "Mo.getMinLinearVelocity()";
$row[2] = "Mo.setMaxAngularVelocity(-3);"         TAB "Mo.getMaxAngularVelocity()";
$row[3] = "Mo.setMinAngularVelocity(2);"          TAB "Mo.getMinAngularVelocity()";
$row[4] = "Mo.setMaxLinearVelocity(10000); Mo.setMaxAngularVelocity(10000); Mo.setMinLinearVelocity(0); Mo.setMinAngularVelocity(0);" TAB "Mo.getMinLinearVelocity() SPC Mo.getMaxLinearVelocity() SPC Mo.getMinAngularVelocity() SPC Mo.getMaxAngularVelocity()";
runRows("limits");

$row[0] = "Mo.setAtRest(); Mo.setImpulseForce(\"3 4\");"  TAB "Mo.getLinearVelocity()";
$row[1] = "Mo.setImpulseForce(1, 1);"                      TAB "Mo.getLinearVelocity()";
$row[2] = "Mo.setAtRest(); Mo.setMass(2); Mo.setImpulseForce(\"1 0\", true);" TAB "Mo.getLinearVelocity()";
$row[3] = "Mo.setAtRest(); Mo.setForceScale(3); Mo.setImpulseForce(1, 0, true);" TAB "Mo.getLinearVelocity() SPC Mo.getForceScale()";
$row[4] = "Mo.setAtRest(); Mo.setForceScale(1); Mo.setImpulseForcePolar(90, 5);" TAB "Mo.getLinearVelocity()";
$row[5] = "Mo.setAtRest(); Mo.setImpulseForcePolar(180, 1, true);" TAB "Mo.getLinearVelocity()";
$row[6] = "Mo.setImpulseForce(\"1 1\", 1, 1);"            TAB "Mo.getLinearVelocity()";
$row[7] = "Mo.setImpulseForce(1);"                         TAB "Mo.getLinearVelocity()";
$row[8] = "Mo.setAtRest(); Mo.setImmovable(); Mo.setImpulseForce(5, 5);" TAB "Mo.getLinearVelocity() SPC Mo.getImmovable()";
$row[9] = "Mo.setImmovable(false);"                        TAB "Mo.getImmovable()";
$row[10] = "Mo.setMass(0);"                                TAB "Mo.getImmovable()";
runRows("impulses");

Mo.setMass(2);
$row[0] = "Mo.setConstantForce(\"1 2\");"         TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[1] = "Mo.setConstantForce(\"3 4\", true);"   TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[2] = "Mo.setConstantForce(5, 6);"            TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[3] = "Mo.setConstantForce(7, 8, 1);"         TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[4] = "Mo.setConstantForce(\"1 1\", 1, 1);"   TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[5] = "Mo.setConstantForce(9);"               TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[6] = "Mo.setConstantForceX(-1);"             TAB "Mo.getConstantForceX() SPC Mo.getConstantForceY() SPC Mo.getGraviticConstantForce()";
$row[7] = "Mo.setConstantForceY(-2);"             TAB "Mo.getConstantForceX() SPC Mo.getConstantForceY() SPC Mo.getGraviticConstantForce()";
$row[8] = "Mo.setGraviticConstantForce(false);"   TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[9] = "Mo.setConstantForcePolar(90, 10);"     TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[10] = "Mo.setConstantForcePolar(450, 10, true);" TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
$row[11] = "Mo.stopConstantForce();"              TAB "Mo.getConstantForce() SPC Mo.getGraviticConstantForce()";
runRows("constant force");

$row[0] = "Mo.setAutoRotation(45);"               TAB "Mo.getAutoRotation()";
$row[1] = "Mo.setAutoMassInertia(false); Mo.setInertialMoment(7);" TAB "Mo.getAutoMassInertia() SPC Mo.getInertialMoment()";
$row[2] = "Mo.setForwardMovementOnly(1);"         TAB "Mo.getForwardMovementOnly()";
$row[3] = "Mo.setForwardMovementOnly(0); Mo.setAutoRotation(0); Mo.setLinearVelocity(1, 1); Mo.setPhysicsSuppress(1);" TAB "Mo.getPhysicsSuppress() SPC Mo.getLinearVelocity() SPC Mo.getCollisionPhysics()";
$row[4] = "Mo.setPhysicsSuppress(0);"             TAB "Mo.getPhysicsSuppress() SPC Mo.getCollisionPhysics()";
$row[5] = "Mo.rotateTo(90, -45);"                 TAB "Mo.getAngularVelocity()";
$row[6] = "Mo.rotateTo(90, 0);"                   TAB "Mo.getAngularVelocity()";
$row[7] = "Mo.setAngularVelocity(0); Mo.moveTo(\"1 2\");" TAB "Mo.getLinearVelocity()";
$row[8] = "Mo.moveTo(\"1 2\", 5, 1, 0, 1, 0.1, 9);" TAB "Mo.getLinearVelocity()";
runRows("body and messages");

// Targets over ticks: defaults are autoStop, no callback, snap, margin 0.1.
function k2dSceneObject::onPositionTarget(%this) { echo("  " @ %this.getName() @ " onPositionTarget"); }
function k2dSceneObject::onRotationTarget(%this) { echo("  " @ %this.getName() @ " onRotationTarget"); }
new k2dSceneObject(MoPlain);
MoPlain.setLinearVelocity(100, 0);
MoPlain.setPositionTarget("4 0");
new k2dSceneObject(MoTold);
MoTold.setLinearVelocity(0, 100);
MoTold.setPositionTarget(0, 4, false, true);
new k2dSceneObject(MoOff);
MoOff.setLinearVelocity(100, 0);
MoOff.setPositionTarget("4 0");
MoOff.setPositionTargetOff();
new k2dSceneObject(MoTurner);
MoTurner.setAngularVelocity(1000);
MoTurner.setRotationTarget(20, true, true);
new k2dSceneObject(MoMoveBy);
MoMoveBy.moveTo(3, 4, 50);
echo("-- targets");
function tick(%n)
{
   echo("tick " @ %n @ ": MoPlain " @ MoPlain.getPosition() @ " v " @ MoPlain.getLinearVelocity() @ ", MoTold "
        @ MoTold.getPosition() @ " v " @ MoTold.getLinearVelocity() @ ", MoOff " @ MoOff.getPositionX() @ ", MoTurner "
        @ MoTurner.getRotation() @ " w " @ MoTurner.getAngularVelocity() @ ", MoMoveBy " @ MoMoveBy.getPosition());
   if (%n == 4)
   {
      quit();
      return;
   }
   schedule(32, 0, tick, %n + 1);
}
schedule(32, 0, tick, 1);
