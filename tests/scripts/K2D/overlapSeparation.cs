// Bodies a script places overlapping others are pushed apart within a few
// ticks, without flying off: two circles on one spot, a circle whose centre
// lies on a box's edge, two boxes deep in each other, a circle half into a
// fixed wall, and three circles on one spot. Each group lies far from the
// others; the first tick of a new object moves nothing.
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);

function body(%name, %x, %y, %circle)
{
   %body = new k2dSceneObject(%name) { Position = %x SPC %y; CollisionActiveSend = true;
      CollisionActiveReceive = true; CollisionResponseMode = RIGID; Restitution = 0.5; };
   if (%circle)
   {
      %body.CollisionDetectionMode = CIRCLE;
      %body.CollisionCircleSuperscribed = false;
   }
   return %body;
}

body(CircleA, 0, 0, true);
body(CircleB, 0, 0, true);
body(Ball, 1000, 0, true);
body(Crate, 1005, 0, false);
body(BoxA, 2000, 0, false);
body(BoxB, 2003, 1, false);
body(Pebble, 3000, 0, true);
new k2dSceneObject(Wall) { Position = "3006 0"; Size = "10 40"; CollisionActiveReceive = true; Immovable = true; };
body(TrioA, 4000, 0, true);
body(TrioB, 4000, 0, true);
body(TrioC, 4000, 0, true);

// Overlapping: whether the first body meets anything within a millisecond
// (an overlap is met at once); moving: the faster of the two, to a tenth.
function state(%a, %b)
{
   %meets = %a.castCollision(0.001) !$= "" || %b.castCollision(0.001) !$= "";
   %speedA = VectorLen(%a.getLinearVelocity());
   %speedB = VectorLen(%b.getLinearVelocity());
   %speed = mFloor(10 * (%speedA > %speedB ? %speedA : %speedB)) / 10;
   return (%meets ? "overlapping" : "apart") @ " at speed " @ %speed;
}

function report(%tick)
{
   echo("tick " @ %tick @ ": circles " @ state(CircleA, CircleB) @ "; ball and crate " @ state(Ball, Crate)
        @ "; boxes " @ state(BoxA, BoxB) @ "; pebble " @ state(Pebble, Wall) @ "; three circles "
        @ state(TrioA, TrioB) @ ", " @ state(TrioC, TrioA));
}

function step(%n)
{
   if (%n == 1 || %n == 3 || %n == 6)
      report(%n);
   if (%n == 6)
   {
      // The wall's face at 3001, the pebble's radius 5.
      echo("pebble outside the wall: " @ (getWord(Pebble.getPosition(), 0) <= 2996.01));
      quit();
      return;
   }
   schedule(0, 0, step, %n + 1);
}

report(0);
schedule(0, 0, step, 1);
