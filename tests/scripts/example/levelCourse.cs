// The level's own course, headless: its level files read with their faults,
// the cell grid and spots the foes use, the tile layer built, saved and read
// back, shots against walls and foes, scoring, the ship's hits and lives, the
// remote ships of a match, and the end with its best score.
$timeAdvance = 32;
setRandomSeed(78);
exec("level/level.cs");
exec("level/ship.cs");
exec("level/hud.cs");
function matchLevelEnded(%result) { echo("  matchLevelEnded(" @ %result @ ")"); }

// The rows of the small level as read, joined by "/".
function cellRows()
{
   %rows = "";
   for (%y = 0; %y < $Level::cellsY; %y++)
   {
      %row = "";
      for (%x = 0; %x < $Level::cellsX; %x++)
         %row = %row @ $Level::cell[%x, %y];
      %rows = %rows @ (%y ? "/" : "") @ %row;
   }
   return %rows;
}

echo("-- level files");
$Level::cellsX = 8;
$Level::cellsY = 6;
for (%i = 0; %i < 6; %i++)
{
   $Level::file = "level/" @ getWord("good short unknown fewRows manyRows missing", %i) @ ".txt";
   levelReadCells();
   echo($Level::file @ ": " @ cellRows());
}
$Level::cellsX = 64;
$Level::cellsY = 48;
$Level::file = "level/level1.txt";

echo("-- the grid");
levelReadCells();
levelFindFreeSpots();
for (%i = 0; %i < 4; %i++)
{
   %cell = getWords("0 0 63 47 6 24 -1 0", %i * 2, %i * 2 + 1);
   %world = levelCellToWorld(getWord(%cell, 0), getWord(%cell, 1));
   echo("cell " @ %cell @ ": world " @ %world @ ", back " @ levelWorldToCell(%world) @ ", wall " @
        levelIsWall(getWord(%cell, 0), getWord(%cell, 1)));
}
echo("a world point in two words: " @ levelWorldToCell(-256, -192) @ ", just inside the far corner: " @
     levelWorldToCell(255.9, 191.9));
echo("start " @ levelZoneSpot("S") @ ", checkpoint " @ levelZoneSpot("C") @ ", exit " @ levelZoneSpot("E") @
     ", no such letter [" @ levelZoneSpot("X") @ "]");
%bad = 0;
%distinct = 0;
for (%i = 0; %i < 40; %i++)
{
   %spot = levelFreeSpot(%i);
   %cell = levelWorldToCell(%spot);
   if ($Level::cell[getWord(%cell, 0), getWord(%cell, 1)] !$= "." || k2dVectorDistance(%spot, levelZoneSpot("S")) < 64)
      %bad++;
   if (!$seen[%spot])
      %distinct++;
   $seen[%spot] = true;
}
echo("free spots: " @ ($Level::freeCount > 100) @ " many, " @ %bad @ " on walls or near the start, " @
     %distinct @ " different of 40");

echo("-- the tiles");
startLevel();
echo("tiles from " @ $Level::tilesFrom @ ", " @ LevelTiles.getTileCountX() @ " x " @ LevelTiles.getTileCountY() @
     " of " @ LevelTiles.getTileSize() @ ", layer " @ LevelTiles.getLayer() @ ", saved " @ isFile($Level::layerFile));
for (%i = 0; %i < 5; %i++)
{
   %cell = getWords("0 0 6 8 21 5 3 3 6 24", %i * 2, %i * 2 + 1);
   echo("  " @ %cell @ ": " @ LevelTiles.getTileType(%cell) @ ", collision " @ getWord(LevelTiles.getTileCollision(%cell), 0));
}
echo("ship " @ PlayerShip.getPosition() @ " group " @ PlayerShip.getGraphGroup() @ ", lives " @ $Level::lives @
     ", score text \"" @ ScoreText.text @ "\"");
startLevel();
echo("again from " @ $Level::tilesFrom);

echo("-- shots");
function Target::onShotHit(%this, %shot)
{
   echo("  " @ %this.getName() @ " hit by a " @ (%shot.remote ? "remote" : "local") @ " shot");
   levelAddScore(25);
}
// A shot at the left wall, one at a foe, and a remote player's at another.
shotCreate("-240 0", "-1 0", "0 0", false);
new k2dSceneObject(Rock) { class = Target; };
new k2dSceneObject(Stone) { class = Target; };
for (%i = 0; %i < 2; %i++)
{
   %rock = getWord("Rock Stone", %i);
   LevelScene.addToScene(%rock);
   %rock.setSize(4, 4);
   %rock.setGraphGroup(3);
   %rock.setCollisionActive(false, true);
   %rock.setPosition(-180, 20 + %i * 20);
   shotCreate((-200) SPC (20 + %i * 20), "1 0", "0 0", %i == 1);
}
$destroyedBefore = $Level::destroyed;
schedule(640, 0, afterShots);

function afterShots()
{
   %shots = 0;
   for (%i = 0; %i < LevelScene.getSceneObjectCount(); %i++)
      %shots += LevelScene.getSceneObject(%i).class $= "Shot";
   echo("shots left: " @ %shots @ ", destroyed " @
        ($Level::destroyed - $destroyedBefore) @ ", score " @ $Level::score @ ", text \"" @ ScoreText.text @ "\"");

   echo("-- hits");
   $Level::checkpoint = "10 10";
   PlayerShip.setPosition("-100 0");
   levelShipHit();
   echo("hit: lives " @ $Level::lives @ ", at " @ PlayerShip.getPosition() @ ", text \"" @ LivesText.text @ "\"");
   levelShipHit();
   echo("hit again at once: lives " @ $Level::lives);
   $Ship::safeUntil = 0;
   levelShipHit();
   $Ship::safeUntil = 0;
   levelShipHit();
   echo("last hit: visible " @ PlayerShip.getVisible() @ ", over " @ $Level::over);
   schedule(1600, 0, afterLastHit);
}

function afterLastHit()
{
   echo("over " @ $Level::over @ ", best " @ $pref::Level::bestScore);
   levelAddScore(5);
   endLevel("won");
   echo("after the end: score " @ $Level::score);

   echo("-- remote ships");
   startLevel();
   %ship = levelAddRemoteShip(7, "Bo");
   echo("added: group " @ %ship.getGraphGroup() @ ", label \"" @ %ship.label.text @ "\"");
   levelMoveRemoteShip(7, "10 20", 90);
   echo("moved to " @ %ship.getPosition() @ " turned " @ %ship.getRotation() @ ", label at " @
        %ship.label.getPosition());
   levelMoveRemoteShip(8, "0 0", 0);
   levelRemoteShot(7, "-240 0", "-1 0");
   levelRemoveRemoteShip(7);
   $removed = %ship;
   $removedLabel = %ship.label;

   // The star fields and the score keep their places in the view while the
   // ship flies: a few ticks after it stopped they stand where the camera's
   // centre puts them.
   PlayerShip.setPosition("-240 30");
   PlayerShip.setLinearVelocity("0 0");
   schedule(160, 0, afterFlight);
}

function afterFlight()
{
   echo("removed: " @ isObject($removed) @ isObject($removedLabel) @ ", " @
        ($Level::remote[7] $= "" ? "forgotten" : "kept"));
   %camera = levelCameraCentre(PlayerShip.getPosition());
   echo("camera " @ %camera @ " (held at the level's left edge)");
   for (%i = 0; %i < 3; %i++)
   {
      %object = getWord("FarStars NearStars ScoreText", %i);
      %off = k2dVectorSub(%object.getPosition(), %i < 2 ? levelStarsTarget(%object, %camera) : hudPlace(%object, %camera));
      echo("  " @ %object @ " off its place by " @ mFloatLength(k2dVectorLength(%off), 3));
   }
   // In the view the far field has shifted less than the near one: it
   // stands nearer the camera's centre.
   echo("the far field shifted less: " @ (k2dVectorDistance(FarStars.getPosition(), %camera) <
        k2dVectorDistance(NearStars.getPosition(), %camera)));
   quit();
}
