// Collisions between scene objects: the seven arguments of "onCollision" on
// both sides (numbers compared as numbers), boxes with and without a
// response, dual callbacks off, the casts, and the responses of each mode
// read after the tick that met.
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);

// A number as a number: -0 prints as 0.
function num(%x) { return %x + 0; }
function nums(%text)
{
   %out = "";
   for (%i = 0; %i < getWordCount(%text); %i++)
      %out = %out SPC num(getWord(%text, %i));
   return trim(%out);
}

function k2dSceneObject::onCollision(%this, %other, %mine, %theirs, %time, %normal, %count, %contacts)
{
   if ($quiet)
      return;
   echo("  " @ %this.getName() @ " hits " @ %other.getName() @ ": names \"" @ %mine @ "\" \"" @ %theirs
        @ "\", time " @ num(%time) @ ", normal " @ nums(%normal) @ ", " @ %count @ " contact(s) " @ nums(%contacts)
        @ " at tick " @ $tick);
}

// The ball, a circle of radius 5, at the origin moving right at 1,000 units a second
// meets the box at 30 (its face at 25) after 0.02 s.
function circleCase(%suffix)
{
   %a = new k2dSceneObject("Ball" @ %suffix) { CollisionActiveSend = true; CollisionCallback = true;
      CollisionDetectionMode = CIRCLE; CollisionCircleSuperscribed = false; LinearVelocity = "1000 0"; };
   %b = new k2dSceneObject("Box" @ %suffix) { Position = "30 0"; CollisionActiveReceive = true;
      CollisionCallback = true; };
}

// Two 10 x 10 boxes, the mover at the origin at 1,000 units a second.
function boxCase(%name, %physics)
{
   new k2dSceneObject(%name) { CollisionActiveSend = true; CollisionCallback = true; LinearVelocity = "1000 0";
      CollisionPhysicsSend = %physics; };
   new k2dSceneObject(%name @ "Target") { Position = "30 0"; CollisionActiveReceive = true;
      CollisionPhysicsReceive = %physics; };
}

function clearAll()
{
   $quiet = true;
   S.clearScene();
   $quiet = false;
}

// Each step sees what the scene's tick of the frame before did.
function step(%n)
{
   $tick = %n;
   if (%n == 2)
   {
      echo("  Ball at " @ nums(Ball.getPosition()) @ ", Box at " @ nums(Box.getPosition()));
      clearAll();
      echo("-- dual callbacks off");
      $pref::K2D::dualCollisionCallbacks = false;
      circleCase("Single");
   }
   else if (%n == 3)
   {
      $pref::K2D::dualCollisionCallbacks = "";
      clearAll();
      echo("-- boxes without physics, then with a response");
      boxCase(Loose, false);
      boxCase(Solid, true);
      SolidTarget.Position = "30 100";
      Solid.Position = "0 100";
   }
   else if (%n == 4)
   {
      clearAll();
      responses();
   }
   else if (%n == 5)
   {
      echo("  RIGID " @ nums(Rigid.getLinearVelocity()) @ " / " @ nums(RigidTarget.getLinearVelocity()));
      echo("  BOUNCE 0.5 against immovable " @ nums(Bounce.getLinearVelocity()) @ " / "
           @ nums(BounceTarget.getLinearVelocity()));
      echo("  CLAMP along a wall " @ nums(Clamp.getLinearVelocity()));
      echo("  BOUNCE against STICKY " @ nums(Sticky.getLinearVelocity()) @ " / "
           @ nums(StickyTarget.getLinearVelocity()));
      echo("  no physics send: at " @ nums(Ghost.getPosition()) @ ", moving " @ nums(Ghost.getLinearVelocity()));
      $quiet = true;
      quit();
      return;
   }
   schedule(0, 0, step, %n + 1);
}

// One pair per response, each far from the others, meeting within the tick.
function responses()
{
   echo("-- responses");
   $quiet = true;
   new k2dSceneObject(Rigid) { Position = "0 1000"; CollisionActiveSend = true; CollisionResponseMode = RIGID;
      Restitution = 1; LinearVelocity = "100 0"; };
   new k2dSceneObject(RigidTarget) { Position = "11 1000"; CollisionActiveReceive = true;
      CollisionResponseMode = RIGID; };
   new k2dSceneObject(Bounce) { Position = "0 2000"; CollisionActiveSend = true; CollisionResponseMode = BOUNCE;
      Restitution = 0.5; LinearVelocity = "100 0"; };
   new k2dSceneObject(BounceTarget) { Position = "11 2000"; CollisionActiveReceive = true; Immovable = true; };
   new k2dSceneObject(Clamp) { Position = "0 3000"; CollisionActiveSend = true; LinearVelocity = "100 50"; };
   new k2dSceneObject(ClampWall) { Position = "11 3000"; Size = "10 100"; CollisionActiveReceive = true;
      Immovable = true; };
   new k2dSceneObject(Sticky) { Position = "0 4000"; CollisionActiveSend = true; CollisionResponseMode = BOUNCE;
      LinearVelocity = "100 0"; };
   new k2dSceneObject(StickyTarget) { Position = "11 4000"; CollisionActiveReceive = true;
      CollisionResponseMode = STICKY; LinearVelocity = "-20 0"; };
   $quiet = false;
   new k2dSceneObject(Ghost) { Position = "0 5000"; CollisionActiveSend = true; CollisionPhysicsSend = false;
      CollisionCallback = true; LinearVelocity = "100 0"; };
   new k2dSceneObject(Later) { Position = "12 5000"; CollisionActiveReceive = true; };
   new k2dSceneObject(Sooner) { Position = "11 5000"; CollisionActiveReceive = true; };
}

echo("-- the callback case, with dual callbacks");
circleCase("");
%cast = Ball.castCollision(0.032);
echo("  cast 0.032: " @ getWord(%cast, 0).getName() SPC nums(getWords(%cast, 1)));
echo("  cast 0.01: \"" @ Ball.castCollision(0.01) @ "\"");
new k2dSceneObject(Beyond) { Position = "36 0"; CollisionActiveReceive = true; };
%list = Ball.castCollisionList(0.032);
echo("  cast list: " @ getWord(%list, 0).getName() SPC getWord(%list, 1).getName() @ ", " @ getWordCount(%list)
     @ " ids");
echo("  cast list 0.01: \"" @ Ball.castCollisionList(0.01) @ "\"");
Beyond.delete();
new k2dSceneObject(Overlap) { Position = "3 0"; CollisionActiveReceive = true; };
echo("  cast -1 against an overlapping receiver: \"" @ Ball.castCollision(-1) @ "\"");
Overlap.delete();
echo("  nothing moved: " @ nums(Ball.getPosition()));
schedule(0, 0, step, 1);
