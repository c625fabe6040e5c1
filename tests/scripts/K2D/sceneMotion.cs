// Motion at every tick after an object joined, one made during a tick a tick
// later, render positions, damping, moveTo and rotateTo with their callbacks,
// forward speed, scene forces, lifetimes and "onUpdate".
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);

function k2dSceneObject::onPositionTarget(%this) { echo("  " @ %this.getName() @ " onPositionTarget"); }
function k2dSceneObject::onRotationTarget(%this) { echo("  " @ %this.getName() @ " onRotationTarget"); }
function Spawner::onUpdate(%this)
{
   if (!isObject(Late))
   {
      new k2dSceneObject(Late) { };
      Late.setLinearVelocity("100 0");
   }
}
function S::onSafeDelete(%this, %id) { echo("  onSafeDelete " @ %id.getName() @ " at tick " @ $tick); }

new k2dSceneObject(Mover);
Mover.setLinearVelocity("100 0");
new k2dSceneObject(Damped);
Damped.setLinearVelocity(10, 0);
Damped.setDamping(0.5);
new k2dSceneObject(Target);
Target.moveTo("1 0", 100, true, true, true, 0.1);
new k2dSceneObject(Down) { };
Down.setRotation(10);
Down.rotateTo(190, 1000);
new k2dSceneObject(Up);
Up.setRotation(190);
Up.rotateTo(10, 1000);
new k2dSceneObject(Forward);
Forward.setForwardMovementOnly(true);
Forward.setRotation(90);
Forward.setForwardSpeed(100);
new k2dSceneObject(Spawner);
Spawner.enableUpdateCallback();
new k2dSceneObject(Short);
Short.setLifetime(0.064);

new k2dSceneGraph(Gravitic);
Gravitic.setConstantForce("0 100", true);
new k2dSceneObject(Light) { scenegraph = Gravitic; };
new k2dSceneObject(Heavy) { scenegraph = Gravitic; };
Heavy.setMass(2);
new k2dSceneGraph(Plain);
Plain.setConstantForce(0, 100);
new k2dSceneObject(PlainLight) { scenegraph = Plain; };
new k2dSceneObject(PlainHeavy) { scenegraph = Plain; };
PlainHeavy.setMass(2);

echo("-- messages");
Down.rotateTo(0, 0);
Forward.setForwardSpeed(-1);
Mover.setPosition("1 2 3");
echo("  Mover still at " @ Mover.getPosition());

function tick(%n)
{
   $tick = %n;
   echo("tick " @ %n @ ": Mover " @ Mover.getPosition() @ ", Late " @ (isObject(Late) ? Late.getPosition() : "none")
        @ ", Damped " @ getWord(Damped.getLinearVelocity(), 0));
   if (%n == 1)
   {
      echo("  rotateTo: Down " @ Down.getAngularVelocity() @ ", Up " @ Up.getAngularVelocity());
   }
   if (%n == 2)
   {
      echo("  Forward " @ Forward.getPosition() @ " render " @ Forward.getRenderPosition());
      echo("  gravitic force: " @ Light.getLinearVelocity() @ " | " @ Heavy.getLinearVelocity());
      echo("  plain force: " @ PlainLight.getLinearVelocity() @ " | " @ PlainHeavy.getLinearVelocity());
   }
   if (%n == 3)
   {
      echo("  Target " @ Target.getPosition() @ " at rest " @ Target.getLinearVelocity());
      echo("  Short " @ isObject(Short));
      quit();
      return;
   }
   schedule(0, 0, tick, %n + 1);
}
schedule(0, 0, tick, 1);
