// The player's ship and its shots. The keys of LevelKeys move it (arrows or
// WASD), the mouse over the level's window aims it, Space or the left button
// fires; the headless pilot sets the same inputs and may thrust and turn
// instead. Shots fly with physics, hit walls and the foes (groups 3 to 5) and
// leave the scene on their first hit.
$Ship::acceleration = 110;
$Ship::drag = 1.6;
$Ship::maxSpeed = 38;
$Ship::turnRate = 540;
$Ship::shotSpeed = 95;
$Ship::shotInterval = 0.16;
$Ship::shotLife = 1.2;
$Ship::safeTime = 2;

function shipCreate(%position)
{
   %ship = new k2dAnimatedSprite(PlayerShip);
   LevelScene.addToScene(%ship);
   %ship.setSize(6, 6);
   %ship.setLayer($Level::shipLayer);
   %ship.setGraphGroup(1);
   %ship.setPosition(%position);
   if (isObject(ShipFlameAnimation))
      %ship.playAnimation(ShipFlameAnimation);
   %ship.setCollisionDetection(CIRCLE);
   %ship.setCollisionCircleScale(0.8);
   %ship.setCollisionActive(true, true);
   %ship.setCollisionPhysics(true, true);
   %ship.setCollisionResponse(CLAMP);
   %ship.setCollisionGroups(0);
   %ship.setWorldLimit(CLAMP, $Level::left, $Level::top, -$Level::left, -$Level::top);
   $Ship::keyLeft = 0;
   $Ship::keyRight = 0;
   $Ship::keyUp = 0;
   $Ship::keyDown = 0;
   $Ship::keyFire = 0;
   $Ship::mouseFire = 0;
   $Ship::mouseAim = false;
   $Ship::thrust = 0;
   $Ship::turn = 0;
   $Ship::pilotFire = 0;
   $Ship::lastShot = -1;
   $Ship::safeUntil = 0;
}

// Once a tick: steering, speed and the gun.
function shipUpdate()
{
   if (!isObject(PlayerShip) || !PlayerShip.getVisible())
      return;
   %time = LevelScene.getSceneTime();
   %position = PlayerShip.getPosition();
   %rotation = PlayerShip.getRotation();
   if ($Ship::mouseAim && isObject(LevelWindow) && LevelWindow.isAwake())
   {
      %aim = k2dAngleToPoint(%position, LevelWindow.getMousePosition());
      %turn = %aim - %rotation;
      while (%turn > 180)
         %turn -= 360;
      while (%turn < -180)
         %turn += 360;
      %limit = $Ship::turnRate * $Level::tick;
      %rotation += mClamp(%turn, -%limit, %limit);
   }
   %rotation += $Ship::turn * $Level::tick;
   PlayerShip.setRotation(%rotation);

   // Rotation 0 faces up the screen (towards -y).
   %facing = mSin(mDegToRad(%rotation)) SPC -mCos(mDegToRad(%rotation));
   %push = ($Ship::keyRight - $Ship::keyLeft) SPC ($Ship::keyDown - $Ship::keyUp);
   %push = k2dVectorAdd(k2dVectorNormalise(%push), k2dVectorScale(%facing, $Ship::thrust));
   %velocity = PlayerShip.getLinearVelocity();
   %velocity = k2dVectorScale(%velocity, 1 - $Ship::drag * $Level::tick);
   %velocity = k2dVectorAdd(%velocity, k2dVectorScale(%push, $Ship::acceleration * $Level::tick));
   %speed = k2dVectorLength(%velocity);
   if (%speed > $Ship::maxSpeed)
      %velocity = k2dVectorScale(%velocity, $Ship::maxSpeed / %speed);
   PlayerShip.setLinearVelocity(%velocity);

   if (%time < $Ship::safeUntil)
      PlayerShip.setBlendAlpha(mFloor(%time * 8) % 2 ? 0.35 : 1);
   else
      PlayerShip.setBlendAlpha(1);

   if (($Ship::keyFire || $Ship::mouseFire || $Ship::pilotFire) && %time - $Ship::lastShot >= $Ship::shotInterval)
   {
      $Ship::lastShot = %time;
      %muzzle = k2dVectorAdd(%position, k2dVectorScale(%facing, 3.5));
      shotCreate(%muzzle, %facing, %velocity, false);
      levelSound("shot");
      if ($Match::active && isFunction("matchShot"))
         matchShot(%muzzle, %facing);
   }
}

// A shot from the position along the direction (a unit vector), carried by
// the shooter's speed. A remote player's shot scores nothing here.
function shotCreate(%position, %direction, %carried, %remote)
{
   if (!isObject(LevelScene) || !levelImageReady(ShotImageMap))
      return 0;
   %shot = new k2dStaticSprite() { class = "Shot"; remote = %remote; };
   LevelScene.addToScene(%shot);
   %shot.setImageMap(ShotImageMap);
   %shot.setSize(2, 2);
   %shot.setLayer($Level::shotLayer);
   %shot.setGraphGroup(2);
   %shot.setPosition(%position);
   %shot.setRotation(k2dAngleToPoint("0 0", %direction));
   %shot.setLinearVelocity(k2dVectorAdd(k2dVectorScale(%direction, $Ship::shotSpeed), %carried));
   %shot.setLifetime($Ship::shotLife);
   %shot.setCollisionDetection(CIRCLE);
   %shot.setCollisionActive(true, false);
   %shot.setCollisionPhysics(false, false);
   %shot.setCollisionCallback(true);
   %shot.setCollisionGroups("0 3 4 5");
   return %shot;
}

// The first thing a shot meets takes the hit: a foe hears of it, a wall
// only sounds.
function Shot::onCollision(%this, %other, %myShape, %otherShape, %time, %normal, %contacts, %points)
{
   if (%this.spent)
      return;
   %this.spent = true;
   %group = %other.getGraphGroup();
   if (%group >= 3 && %group <= 5 && %other.isMethod("onShotHit"))
   {
      $Level::remoteHit = %this.remote;
      %other.onShotHit(%this);
      $Level::remoteHit = false;
   }
   else
      levelSound("hit");
   %this.safeDelete();
}

// Points for the player; a remote player's shot earns none here.
function levelAddScore(%points)
{
   if ($Level::over || $Level::remoteHit)
      return;
   $Level::score += %points;
   hudShowScore();
   if ($Match::active && isFunction("matchScore"))
      matchScore($Level::score);
}

// The ship is hit: a life less, back to the last checkpoint for a moment
// out of harm's way, or the end of the level after the last life.
function levelShipHit()
{
   if ($Level::over || !isObject(PlayerShip) || !PlayerShip.getVisible())
      return;
   if (LevelScene.getSceneTime() < $Ship::safeUntil)
      return;
   $Level::lives--;
   hudShowScore();
   echo("Ship hit; " @ $Level::lives @ " " @ ($Level::lives == 1 ? "life" : "lives") @ " left.");
   if (isFunction("levelExplode"))
      levelExplode(PlayerShip.getPosition(), 1.5);
   else
      levelSound("boom");
   if ($Level::lives <= 0)
   {
      PlayerShip.setVisible(false);
      PlayerShip.setCollisionActive(false, false);
      PlayerShip.setAtRest();
      schedule(1500, 0, endLevel, "lost");
      return;
   }
   PlayerShip.setPosition($Level::checkpoint);
   PlayerShip.setAtRest();
   $Ship::safeUntil = LevelScene.getSceneTime() + $Ship::safeTime;
}

// The keys: each binding hears the press (1) and the release (0).
function shipKeyLeft(%down) { $Ship::keyLeft = %down; }
function shipKeyRight(%down) { $Ship::keyRight = %down; }
function shipKeyUp(%down) { $Ship::keyUp = %down; }
function shipKeyDown(%down) { $Ship::keyDown = %down; }
function shipKeyFire(%down) { $Ship::keyFire = %down; }

new ActionMap(LevelKeys);
LevelKeys.bind(keyboard, "left", shipKeyLeft);
LevelKeys.bind(keyboard, "a", shipKeyLeft);
LevelKeys.bind(keyboard, "right", shipKeyRight);
LevelKeys.bind(keyboard, "d", shipKeyRight);
LevelKeys.bind(keyboard, "up", shipKeyUp);
LevelKeys.bind(keyboard, "w", shipKeyUp);
LevelKeys.bind(keyboard, "down", shipKeyDown);
LevelKeys.bind(keyboard, "s", shipKeyDown);
LevelKeys.bind(keyboard, "space", shipKeyFire);
LevelKeys.bindCmd(keyboard, "escape", "levelTogglePause();", "");

// The mouse over the level aims the ship; its left button fires.
function LevelWindow::onMouseMove(%this, %modifiers, %point, %clicks)
{
   $Ship::mouseAim = true;
}

function LevelWindow::onMouseDragged(%this, %modifiers, %point, %clicks)
{
   $Ship::mouseAim = true;
}

function LevelWindow::onMouseDown(%this, %modifiers, %point, %clicks)
{
   $Ship::mouseAim = true;
   $Ship::mouseFire = 1;
}

function LevelWindow::onMouseUp(%this, %modifiers, %point, %clicks)
{
   $Ship::mouseFire = 0;
}
