// The level's foes: asteroids that drift and bounce off walls and each
// other and split when shot, drones that patrol loops of open floor on
// paths, and hunters that find their way to the ship through the maze.
// Each answers onShotHit(%shot) when a shot of the ship hits it; touching
// the ship costs the player a life.
// Behind the ship (layer 5) and its shots, in front of the tiles (20).
$Foes::layer = 6;
$Foes::splitSize = 9;
$Foes::droneSpeed = 18;
$Foes::hunterSpeed = 14;
$Foes::replanTime = 1000;

// A missing picture is named once; its foes still fly, unseen.
if (checkGameFile("media/asteroid.png"))
   datablock k2dImageMapDatablock(LevelAsteroidImageMap) { imageName = "media/asteroid"; imageMode = FULL; };
if (checkGameFile("media/drone.png"))
   datablock k2dImageMapDatablock(LevelDroneImageMap) { imageName = "media/drone"; imageMode = FULL; };
if (checkGameFile("media/hunter.png"))
   datablock k2dImageMapDatablock(LevelHunterImageMap) { imageName = "media/hunter"; imageMode = FULL; };

function foeIsShip(%object)
{
   return isObject(PlayerShip) && %object == PlayerShip.getId();
}

// The tile layer's rectangle, "minX minY maxX maxY".
function foeArea()
{
   %half = k2dVectorScale(LevelTiles.getSize(), 0.5);
   return k2dVectorSub(LevelTiles.getPosition(), %half) SPC k2dVectorAdd(LevelTiles.getPosition(), %half);
}

// The world size of one cell, "x y".
function foeCellSize()
{
   return k2dVectorSub(levelCellToWorld(1, 1), levelCellToWorld(0, 0));
}

function foeOverOpenCell(%position)
{
   %cell = levelWorldToCell(getWord(%position, 0), getWord(%position, 1));
   return !levelIsWall(getWord(%cell, 0), getWord(%cell, 1));
}

// Foes take the level's free spots in turn, so no two start on one spot;
// past the last spot they start again from the first.
function foeFreeSpot()
{
   %spot = levelFreeSpot($Foes::nextSpot);
   $Foes::nextSpot++;
   if (%spot $= "" && $Foes::nextSpot > 1)
   {
      $Foes::nextSpot = 1;
      %spot = levelFreeSpot(0);
   }
   return %spot;
}

// A foe of the level: a sprite of the class and graph group, colliding
// with the groups given, raising onCollision.
function newFoe(%class, %group, %imageMap, %position, %size, %collidesWith)
{
   %foe = new k2dStaticSprite() { class = %class; scenegraph = LevelScene; Position = %position;
      Size = %size SPC %size; Layer = $Foes::layer; GraphGroup = %group; };
   if (isObject(%imageMap) && %imageMap.getFrameCount() > 0)
      %foe.setImageMap(%imageMap);
   %foe.setCollisionActive(true, true);
   %foe.setCollisionGroups(%collidesWith);
   %foe.setCollisionCallback(true);
   return %foe;
}

// ---- Asteroids ------------------------------------------------------------

function levelSpawnAsteroids(%count)
{
   for (%i = 0; %i < %count; %i++)
   {
      %spot = foeFreeSpot();
      if (%spot $= "")
         return;
      %cell = levelWorldToCell(getWord(%spot, 0), getWord(%spot, 1));
      // A big rock would start inside a wall beside its cell.
      %cramped = false;
      for (%n = 0; %n < 9; %n++)
         %cramped = %cramped || levelIsWall(getWord(%cell, 0) + %n % 3 - 1, getWord(%cell, 1) + mFloor(%n / 3) - 1);
      %size = %cramped ? 6 : 8 + getRandom() * 6;
      spawnAsteroid(%spot, %size, getRandom(0, 359), 6 + getRandom() * 12);
   }
}

function spawnAsteroid(%position, %size, %heading, %speed)
{
   %rock = newFoe(Asteroid, 3, LevelAsteroidImageMap, %position, %size, "0 1 3");
   %rock.setRotation(getRandom(0, 359));
   %rock.setAngularVelocity((getRandom() - 0.5) * 120);
   %rock.setCollisionDetection(CIRCLE);
   %rock.setCollisionResponse(BOUNCE);
   %rock.setRestitution(1);
   %rock.setFriction(0);
   %rock.setDamping(0);
   // The level's edge is a wall too, should a rock ever slip through one.
   %rock.setWorldLimit(BOUNCE, foeArea());
   %rock.setLinearVelocityPolar(%heading, %speed);
   return %rock;
}

function Asteroid::onCollision(%this, %other)
{
   if (foeIsShip(%other))
      levelShipHit();
}

// A big rock breaks in two that fly apart; a small one is blown up.
function Asteroid::onShotHit(%this, %shot)
{
   %position = %this.getPosition();
   %size = getWord(%this.getSize(), 0);
   if (%size >= $Foes::splitSize)
   {
      levelPlaySound("hit");
      %heading = getRandom(0, 359);
      %speed = k2dVectorLength(%this.getLinearVelocity()) + 8;
      // Side by side along the way they part, so they don't start inside
      // each other.
      %apart = k2dVectorScale(mSin(mDegToRad(%heading)) SPC -mCos(mDegToRad(%heading)), %size * 0.3);
      spawnAsteroid(k2dVectorAdd(%position, %apart), %size * 0.6, %heading, %speed);
      spawnAsteroid(k2dVectorSub(%position, %apart), %size * 0.6, %heading + 180, %speed);
      levelAddScore(20);
   }
   else
   {
      levelExplode(%position, %size / 8);
      levelAddScore(50);
   }
   %this.safeDelete();
}

// ---- Drones ---------------------------------------------------------------

// "x y size": the first cell and the size of the biggest square of open
// cells (7 down to 3 on a side) around the cell, or "" when walls or the
// level's edge leave no room.
function foeOpenSquare(%cell)
{
   for (%size = 7; %size >= 3; %size--)
   {
      %x0 = getWord(%cell, 0) - mFloor(%size / 2);
      %y0 = getWord(%cell, 1) - mFloor(%size / 2);
      %open = true;
      for (%y = %y0; %open && %y < %y0 + %size; %y++)
         for (%x = %x0; %open && %x < %x0 + %size; %x++)
            %open = !levelIsWall(%x, %y);
      if (%open)
         return %x0 SPC %y0 SPC %size;
   }
   return "";
}

// Drones take turns: a straight-edged patrol round a square, then a smooth
// one round a circle, each through open floor only.
function levelSpawnDrones(%count)
{
   for (%i = 0; %i < %count; %i++)
   {
      %square = "";
      for (%try = 0; %try < 12 && %square $= ""; %try++)
      {
         %spot = foeFreeSpot();
         if (%spot $= "")
            return;
         %square = foeOpenSquare(levelWorldToCell(getWord(%spot, 0), getWord(%spot, 1)));
      }
      if (%square !$= "")
         spawnDrone(%square, %i % 2 == 0 ? "LINEAR" : "CATMULL");
   }
}

function spawnDrone(%square, %pathType)
{
   %size = getWord(%square, 2);
   %path = new k2dPath() { scenegraph = LevelScene; };
   %path.setPathType(%pathType);
   %x0 = getWord(%square, 0);
   %y0 = getWord(%square, 1);
   %x1 = %x0 + %size - 1;
   %y1 = %y0 + %size - 1;
   if (%pathType $= "LINEAR")
   {
      %path.addNode(levelCellToWorld(%x0, %y0));
      %path.addNode(levelCellToWorld(%x1, %y0));
      %path.addNode(levelCellToWorld(%x1, %y1));
      %path.addNode(levelCellToWorld(%x0, %y1));
   }
   else
   {
      // Round the square's middle, half a cell in from its edge.
      %centre = k2dVectorScale(k2dVectorAdd(levelCellToWorld(%x0, %y0), levelCellToWorld(%x1, %y1)), 0.5);
      %radius = (%size - 1) * getWord(foeCellSize(), 0) / 2;
      for (%n = 0; %n < 8; %n++)
      {
         %angle = mDegToRad(%n * 45);
         %path.addNode(k2dVectorAdd(%centre, %radius * mCos(%angle) SPC %radius * mSin(%angle)));
      }
   }
   %start = %path.getNode(0);
   %drone = newFoe(Drone, 4, LevelDroneImageMap, getWords(%start, 0, 1), 6, "1");
   %drone.setCollisionPhysics(false, false);
   %drone.path = %path;
   %path.attachObject(%drone, $Foes::droneSpeed, 1, 0, -1, WRAP, 0, true);
   return %drone;
}

function Drone::onCollision(%this, %other)
{
   if (foeIsShip(%other))
      levelShipHit();
}

function Drone::onShotHit(%this, %shot)
{
   levelExplode(%this.getPosition(), 1);
   levelAddScore(100);
   if (isObject(%this.path))
      %this.path.safeDelete();
   %this.safeDelete();
}

// ---- Hunters --------------------------------------------------------------

// The path grid over the level's tiles: wall cells are blocked. A level
// built anew gets a grid of its own.
function foeHunterGrid()
{
   if (isObject(FoeHunterGrid) && FoeHunterGrid.getTileLayer() == LevelTiles.getId())
      return FoeHunterGrid;
   if (isObject(FoeHunterGrid))
      FoeHunterGrid.delete();
   for (%y = 0; %y < LevelTiles.getTileCountY(); %y++)
      for (%x = 0; %x < LevelTiles.getTileCountX(); %x++)
         if (levelIsWall(%x, %y))
            LevelTiles.setTileCustomData(%x, %y, 10);
   %grid = new pathGrid2d(FoeHunterGrid) { scenegraph = LevelScene; };
   %grid.setTileLayer(LevelTiles);
   %grid.setDiagonalMovement(true);
   return %grid;
}

function levelSpawnHunters(%count)
{
   foeHunterGrid();
   for (%i = 0; %i < %count; %i++)
   {
      %spot = foeFreeSpot();
      if (%spot $= "")
         return;
      %hunter = newFoe(Hunter, 5, LevelHunterImageMap, %spot, 6, "1");
      %hunter.setCollisionPhysics(false, false);
      // Hunters plan at different moments, not all in one frame.
      %hunter.schedule(getRandom(0, $Foes::replanTime), replan);
   }
}

// Finds the way from the hunter's cell to the ship's across open cells
// (never cutting a wall's corner) and sets off along it; again every
// second, as the ship moves.
function Hunter::replan(%this)
{
   %this.schedule($Foes::replanTime, replan);
   // A ship that is gone or somewhere no search can start from or reach
   // (off the map, say) is looked for again at the next plan.
   if (!isObject(PlayerShip) || !foeOverOpenCell(PlayerShip.getPosition()) || !foeOverOpenCell(%this.getPosition()))
      return;
   %grid = foeHunterGrid();
   %path = %grid.createPath(%this.getPosition(), PlayerShip.getPosition(), false, true);
   %this.route = "";
   if (%path <= 0)
   {
      // No way there from here: wait for the next plan.
      %this.setAtRest();
      return;
   }
   // Node 0 is where the hunter stands.
   for (%n = 1; %n <= %path.getSteps(); %n++)
      %this.route = %this.route SPC %path.getNodeWorldCoords(%n);
   %this.route = trim(%this.route);
   %grid.deletePathId(%path);
   %this.followRoute();
}

function Hunter::followRoute(%this)
{
   if (getWordCount(%this.route) >= 2)
   {
      %waypoint = getWords(%this.route, 0, 1);
      %this.route = getWords(%this.route, 2);
      %this.setRotation(k2dAngleToPoint(%this.getPosition(), %waypoint));
      %this.moveTo(%waypoint, $Foes::hunterSpeed, true, true);
   }
   else if (isObject(PlayerShip))
      // In the ship's cell: straight at it.
      %this.moveTo(PlayerShip.getPosition(), $Foes::hunterSpeed, true, false);
}

function Hunter::onPositionTarget(%this)
{
   %this.followRoute();
}

// A hunter that reaches the ship blows up against it.
function Hunter::onCollision(%this, %other)
{
   if (!foeIsShip(%other) || %this.spent)
      return;
   %this.spent = true;
   levelExplode(%this.getPosition(), 0.6);
   levelShipHit();
   %this.safeDelete();
}

function Hunter::onShotHit(%this, %shot)
{
   levelExplode(%this.getPosition(), 1);
   levelAddScore(150);
   %this.safeDelete();
}
