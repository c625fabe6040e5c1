// A first scene: a ship flies right through a pickup, which hears it pass,
// and into a wall, which stops it.

// The window: 320 x 320 is the smallest there is.
$pref::Video::windowedRes = "320 320 32";
$pref::Video::displayDevice = "OpenGL";
function resetCanvas() { if (isObject(Canvas)) Canvas.repaint(); }
$window = createCanvas("My first scene");
// Console lines reach the terminal from here on.
enableWinConsole(true);

// Sounds play once the sound driver is open (before, alxPlay gives 0).
new AudioDescription(Plain) { volume = 1; };
new AudioProfile(Ding) { filename = "./ding.wav"; description = Plain; };
echo("before the driver: " @ alxPlay(Ding));
OpenALInitDriver();

// The scene, and a window on the screen that shows 100 x 100 of its units
// around 0 0: x grows to the right, y downwards.
new k2dSceneGraph(World);
if ($window)
{
   new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14; };
   new k2dSceneWindow(View) { Extent = "320 320"; HorizSizing = "width"; VertSizing = "height"; };
   Canvas.setContent(View);
   View.setSceneGraph(World);
   View.setCurrentCameraPosition("0 0 100 100");
   Canvas.repaint();
   echo("world -50 -50 is at " @ View.getWindowPoint("-50 -50") @ " in the window, 50 50 at " @
        View.getWindowPoint("50 50"));
}

function box(%name, %x, %y, %width, %height, %colour)
{
   %box = new k2dShapeVector(%name) { scenegraph = World; };
   %box.setPolyPrimitive(4);
   %box.setFillMode(true);
   %box.setFillColor(%colour);
   %box.setSize(%width, %height);
   %box.setPosition(%x, %y);
   return %box;
}

// A wall takes collisions (receives) and doesn't move.
box(Wall, 40, 0, 4, 80, "0.6 0.6 0.6");
Wall.setCollisionActive(false, true);
Wall.setImmovable(true);

// The ship looks for collisions (sends) and takes them; its own collisions
// move it (physics send), and CLAMP stops it against what it meets.
box(Ship, -40, 0, 8, 8, "0.2 0.6 1");
Ship.setCollisionActive(true, true);
Ship.setCollisionPhysics(true, false);
Ship.setCollisionResponse(CLAMP);
Ship.setCollisionCallback(true);
Ship.setLinearVelocityX(40);

// A pickup looks for what touches it without moving anything (no physics):
// the ship passes through.
box(Pickup, 0, 0, 6, 6, "1 0.8 0");
Pickup.setCollisionActive(true, false);
Pickup.setCollisionPhysics(false, false);
Pickup.setCollisionCallback(true);

function Pickup::onCollision(%this, %other, %myShape, %otherShape, %time, %normal, %contactCount, %contacts)
{
   $touches++;
   if ($touches == 1)
      echo("the pickup meets the " @ %other.getName() @ " at " @ World.getSceneTime() @ " s: normal " @
           %normal @ ", " @ %contactCount @ " contacts " @ %contacts);
}

// The ship hears the wall, and the pickup too: both sides of a collision
// hear it.
function Ship::onCollision(%this, %other, %myShape, %otherShape, %time, %normal, %contactCount, %contacts)
{
   if (%other.getName() $= "Wall")
      echo("the ship hits the wall at " @ World.getSceneTime() @ " s, " @ %time @ " s into the tick: normal " @
           %normal @ ", contact " @ %contacts @ ", sound " @ (alxPlay(Ding) != 0));
}

// Once every tick of the scene.
function World::onUpdateSceneTick(%this)
{
   $ticks++;
   if (%this.getSceneTime() < 3)
      return;
   echo($ticks @ " ticks: the ship is at " @ Ship.getPosition() @ ", moving " @ Ship.getLinearVelocity() @
        "; the pickup heard it " @ $touches @ " times");
   quit();
}
