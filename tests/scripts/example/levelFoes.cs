// The level's foes, explosions, sounds, station and zones, headless in a
// small level of their own: a 16 x 12 maze of 8 x 8 cells walled round, with
// a wall down column 7 from the top to row 7. The level's own functions
// (the scene, its map and the ship's fate) are stood in for here.
$timeAdvance = 32;
setRandomSeed(78);

$maze[0] = "################";
$maze[1] = "#......#.......#";
$maze[2] = "#......#.......#";
$maze[3] = "#......#...C...#";
$maze[4] = "#......#.......#";
$maze[5] = "#......#.......#";
$maze[6] = "#......#.......#";
$maze[7] = "#......#....E..#";
$maze[8] = "#..............#";
$maze[9] = "#..............#";
$maze[10] = "#..............#";
$maze[11] = "################";
$freeSpots = "3 4 11 9 3 9 12 5 2 2 10 2";

function levelIsWall(%x, %y)
{
   return %x < 0 || %y < 0 || %y > 11 || %x >= strlen($maze[0]) || getSubStr($maze[%y], %x, 1) $= "#";
}
function levelCellToWorld(%x, %y) { return (%x * 8 - 60) SPC (%y * 8 - 44); }
function levelWorldToCell(%x, %y) { return mFloor((%x + 64) / 8) SPC mFloor((%y + 48) / 8); }
function levelFreeSpot(%i)
{
   return %i * 2 < getWordCount($freeSpots) ? levelCellToWorld(getWord($freeSpots, %i * 2),
                                                               getWord($freeSpots, %i * 2 + 1)) : "";
}
function levelZoneSpot(%letter)
{
   for (%y = 0; %y < 12; %y++)
      if ((%x = strstr($maze[%y], %letter)) != -1)
         return levelCellToWorld(%x, %y);
   return "";
}
function checkGameFile(%file) { return isFile(%file); }
function levelAddScore(%points) { $Level::score += %points; }
function levelShipHit() { echo("  the ship is hit"); }
function endLevel(%result) { echo("  endLevel(" @ %result @ ")"); }

new k2dSceneGraph(LevelScene);
%tiles = LevelScene.getGlobalTileMap().createTileLayer(16, 12, 8, 8);
%tiles.setName(LevelTiles);
LevelTiles.setSize(128, 96);
LevelTiles.setPosition(0, 0);
LevelTiles.setCollisionActive(false, true);
for (%y = 0; %y < 12; %y++)
   for (%x = 0; %x < 16; %x++)
      if (levelIsWall(%x, %y))
      {
         LevelTiles.setActiveTile(%x, %y, "k2dActiveTile");
         LevelTiles.setTileCollisionActive(%x, %y, 1);
      }

exec("level/effects.cs");
exec("level/foes.cs");
exec("level/station.cs");
exec("level/zones.cs");

function cellOf(%object)
{
   return levelWorldToCell(getWord(%object.getPosition(), 0), getWord(%object.getPosition(), 1));
}
function overOpenFloor(%position)
{
   %cell = levelWorldToCell(getWord(%position, 0), getWord(%position, 1));
   return !levelIsWall(getWord(%cell, 0), getWord(%cell, 1));
}
function foes(%class)
{
   %list = "";
   for (%i = 0; %i < LevelScene.getSceneObjectCount(); %i++)
      if (LevelScene.getSceneObject(%i).class $= %class)
         %list = %list SPC LevelScene.getSceneObject(%i).getId();
   return trim(%list);
}
function clearFoes(%class)
{
   %list = foes(%class);
   for (%i = 0; %i < getWordCount(%list); %i++)
      getWord(%list, %i).delete();
}

// Frames run one scene tick each; %check runs after every one of %count
// frames, then %next.
function runFrames(%count, %check, %next)
{
   $runLeft = %count;
   $runCheck = %check;
   $runNext = %next;
   schedule(0, 0, nextFrame);
}
function nextFrame()
{
   $frame++;
   if ($runCheck !$= "")
      call($runCheck);
   if ($runLeft-- > 1)
      schedule(0, 0, nextFrame);
   else
      call($runNext);
}

// ---- asteroids: inside the walls after ten seconds of bouncing ------------
echo("-- asteroids");
echo("  an explosion file at the start: " @ isFile($Effects::explosionFile));
levelSpawnAsteroids(4);
$rocks = foes(Asteroid);
for (%i = 0; %i < 4; %i++)
   $firstCourse[%i] = getWord($rocks, %i).getLinearVelocity();
echo("  " @ getWordCount($rocks) @ " asteroids, group " @ getWord($rocks, 0).getGraphGroup());
$rocksOut = 0;
function watchRocks()
{
   for (%i = 0; %i < 4; %i++)
      $rocksOut += !overOpenFloor(getWord($rocks, %i).getPosition());
}
runFrames(310, watchRocks, rocksDone);
function rocksDone()
{
   %turned = 0;
   for (%i = 0; %i < 4; %i++)
      %turned += getWord($rocks, %i).getLinearVelocity() !$= $firstCourse[%i];
   echo("  rock frames over a wall: " @ $rocksOut @ "; rocks that turned: " @ %turned);
   echo("-- shooting asteroids");
   %big = getWord($rocks, 0);
   %big.setSize(12, 12);
   $Level::score = 0;
   %big.onShotHit(0);
   $small = getWord($rocks, 1);
   $small.setSize(6, 6);
   $small.onShotHit(0);
   runFrames(2, "", shotRocks);
}
function shotRocks()
{
   %rocks = foes(Asteroid);
   %halves = 0;
   for (%i = 0; %i < getWordCount(%rocks); %i++)
      %halves += getWord(getWord(%rocks, %i).getSize(), 0) == 7.2;
   echo("  rocks: " @ getWordCount(%rocks) @ ", halves of the big one: " @ %halves @ "; score " @ $Level::score @
        "; the small one is gone: " @ !isObject($small));
   clearFoes(Asteroid);
   // Two rocks head for each other along the open row 9.
   $left = spawnAsteroid(levelCellToWorld(3, 9), 6, 90, 20);
   $right = spawnAsteroid(levelCellToWorld(11, 9), 6, 270, 20);
   runFrames(80, "", rocksMet);
}
function rocksMet()
{
   echo("  two rocks meet and part: left heads left " @ (getWord($left.getLinearVelocity(), 0) < 0) @
        ", right heads right " @ (getWord($right.getLinearVelocity(), 0) > 0) @ ", apart " @
        (k2dVectorDistance($left.getPosition(), $right.getPosition()) > 6));
   clearFoes(Asteroid);
   drones();
}

// ---- drones: along their paths, over open floor ---------------------------
function k2dPath::onReachNode(%this, %object, %node) { $reached[%this]++; }
function drones()
{
   echo("-- drones");
   levelSpawnDrones(2);
   $drones = foes(Drone);
   for (%i = 0; %i < 2; %i++)
   {
      %drone = getWord($drones, %i);
      %path = %drone.path;
      %open = true;
      for (%n = 0; %n < %path.getNodeCount(); %n++)
         %open = %open && overOpenFloor(getWords(%path.getNode(%n), 0, 1));
      echo("  " @ %path.getPathType() @ ": " @ %path.getNodeCount() @ " nodes over open floor " @ %open @
           ", follows it " @ (%path.getAttachedObject(0) == %drone.getId()) @ ", group " @ %drone.getGraphGroup());
      $start[%i] = %drone.getPosition();
      $offPath[%i] = 0;
   }
   runFrames(200, watchDrones, dronesDone);
}
function watchDrones()
{
   for (%i = 0; %i < 2; %i++)
      $offPath[%i] += !overOpenFloor(getWord($drones, %i).getPosition());
}
function dronesDone()
{
   for (%i = 0; %i < 2; %i++)
   {
      %drone = getWord($drones, %i);
      echo("  " @ %drone.path.getPathType() @ ": moved " @ (k2dVectorDistance($start[%i], %drone.getPosition()) > 1) @
           ", nodes reached " @ ($reached[%drone.path] >= 3) @ ", frames over a wall " @ $offPath[%i]);
   }
   $path = getWord($drones, 0).path;
   $Level::score = 0;
   getWord($drones, 0).onShotHit(0);
   runFrames(2, "", droneShot);
}
function droneShot()
{
   echo("  shot: score " @ $Level::score @ ", drone and path gone " @
        (getWordCount(foes(Drone)) == 1 && !isObject($path)));
   clearFoes(Drone);
   hunters();
}

// ---- hunters: round the wall to the ship ----------------------------------
function hunters()
{
   echo("-- hunters");
   new k2dSceneObject(PlayerShip) { scenegraph = LevelScene; Position = levelCellToWorld(12, 2); Size = "6 6";
      GraphGroup = 1; CollisionActiveReceive = true; };
   $Foes::nextSpot = 0;
   levelSpawnHunters(1);
   $hunter = foes(Hunter);
   $hunter.setPosition(levelCellToWorld(2, 2));
   $hunter.replan();
   %route = $hunter.route;
   %clear = true;
   %from = $hunter.getPosition();
   for (%i = 0; %i < getWordCount(%route); %i += 2)
   {
      %to = getWords(%route, %i, %i + 1);
      for (%t = 0; %t <= 1; %t += 0.125)
         %clear = %clear && overOpenFloor(k2dVectorAdd(%from, k2dVectorScale(k2dVectorSub(%to, %from), %t)));
      %from = %to;
   }
   %last = getWords(%route, getWordCount(%route) - 2);
   %lowest = 0;
   for (%i = 1; %i < getWordCount(%route); %i += 2)
      if (getWord(levelWorldToCell(0, getWord(%route, %i)), 1) > %lowest)
         %lowest = getWord(levelWorldToCell(0, getWord(%route, %i)), 1);
   echo("  route of " @ getWordCount(%route) / 2 @ " legs, clear of walls " @ %clear @ ", round the wall's end " @
        (%lowest >= 8) @ ", ends in the ship's cell " @ (levelWorldToCell(getWord(%last, 0), getWord(%last, 1)) $=
        cellOf(PlayerShip)) @ ", group " @ $hunter.getGraphGroup());
   echo("  paths kept by the grid: " @ FoeHunterGrid.getPathCount());
   $hunterOff = 0;
   runFrames(450, watchHunter, huntersDone);
}
function watchHunter()
{
   if (isObject($hunter))
      $hunterOff += !overOpenFloor($hunter.getPosition());
}
function huntersDone()
{
   echo("  frames over a wall " @ $hunterOff @ "; the hunter is spent: " @ !isObject($hunter));
   explosions();
}

// ---- explosions: written once, loaded after, gone when done ---------------
function explosions()
{
   echo("-- explosions");
   $boom = levelExplode("0 0", 2);
   echo("  file after: " @ isFile($Effects::explosionFile) @ "; playing " @ $boom.getIsEffectPlaying() @
        ", emitters " @ $boom.getEmitterCount() @ ", " @ $boom.getEffectLifeMode());
   $boom.selectGraph("sizex_scale");
   echo("  twice the size: " @ $boom.getGraphValue(0));
   $boom2 = levelExplode("10 10");
   echo("  from the file: playing " @ $boom2.getIsEffectPlaying() @ ", emitters " @ $boom2.getEmitterCount());
   runFrames(10, "", boomMidway);
}
function boomMidway()
{
   %sparks = $boom.getEmitterObject(0);
   echo("  after 10 frames: both there " @ (isObject($boom) && isObject($boom2)));
   runFrames(100, "", boomDone);
}
function boomDone()
{
   echo("  after 110 frames: gone " @ (!isObject($boom) && !isObject($boom2)));
   echo("-- a broken effect file");
   $Effects::explosionFile = "media/broken.eff";
   echo("  first: \"" @ levelExplode("0 0") @ "\"");
   echo("  second: \"" @ levelExplode("0 0") @ "\"");
   $Effects::explosionFile = "media/explosion.eff";
   echo("  the good file still plays: " @ (levelExplode("0 0") !$= ""));
   echo("-- an effect file that can't be written");
   $Effects::explosionFile = "/levelFoesOutside.eff";
   echo("  first plays: " @ levelExplode("0 0").getIsEffectPlaying());
   echo("  second plays: " @ levelExplode("0 0").getIsEffectPlaying() @ ", the file written: " @
        isFile("/levelFoesOutside.eff"));
   $Effects::explosionFile = "media/explosion.eff";
   sounds();
}

// ---- sounds, the station --------------------------------------------------
function sounds()
{
   echo("-- sounds without a sound device");
   echo("  shot " @ levelPlaySound("shot") @ ", hit " @ levelPlaySound("hit") @ ", boom " @ levelPlaySound("boom"));
   echo("  bang " @ levelPlaySound("bang"));
   echo("-- the station");
   %station = levelAddStation();
   echo("  at the checkpoint " @ k2dVectorCompare(%station.getPosition(), levelZoneSpot("C")) @ ", spinning " @
        %station.getShapeAngularVelocity() @ ", class " @ %station.getClassName());
   echo("  plays \"turn\" again: " @ %station.playAnimation("turn") @ "; a second call keeps one station: " @
        (levelAddStation() != %station && !isObject(%station)));
   $Station::file = "media/nostation.qsf";
   echo("  missing: \"" @ levelAddStation() @ "\"");
   zones();
}

// ---- zones: each answers the ship once ------------------------------------
function zones()
{
   echo("-- zones");
   levelAddZones();
   echo("  checkpoint group " @ LevelCheckpointZone.getGraphGroup() @ ", exit at E " @
        k2dVectorCompare(LevelExitZone.getPosition(), levelZoneSpot("E")));
   // Something else of the ship's group drifting through the exit raises
   // nothing.
   new k2dSceneObject(Stranger) { scenegraph = LevelScene; Position = levelCellToWorld(12, 5); Size = "4 4";
      GraphGroup = 1; CollisionActiveReceive = true; LinearVelocity = "0 20"; };
   PlayerShip.setPosition(levelCellToWorld(8, 3));
   PlayerShip.setLinearVelocity(40, 0);
   $Level::checkpoint = "";
   runFrames(40, "", zonesBack);
}
function zonesBack()
{
   echo("  checkpoint: " @ k2dVectorCompare($Level::checkpoint, levelZoneSpot("C")));
   // Back through the checkpoint, then into the exit twice.
   PlayerShip.setPosition(levelCellToWorld(14, 3));
   PlayerShip.setLinearVelocity(-40, 0);
   runFrames(30, "", zonesExit);
}
function zonesExit()
{
   PlayerShip.setPosition(levelCellToWorld(10, 7));
   PlayerShip.setLinearVelocity(40, 0);
   runFrames(40, "", zonesAgain);
}
function zonesAgain()
{
   PlayerShip.setPosition(levelCellToWorld(10, 7));
   runFrames(40, "", done);
}
function done()
{
   quit();
}
