// The single-player level: its pictures and animations, the scene with the
// tile map read from a level file, the star fields behind it in parallax, the
// camera on the ship, and the level's course from startLevel to endLevel.
// The ship and its shots are ship.cs, the score, lives, pause and result
// screens hud.cs; foes, effects, the station and the zones come from their
// own scripts when they are there (each is called only when it exists).
$Level::file = "level/level1.txt";
$Level::layerFile = "level/level1.layer";
$Level::cellsX = 64;
$Level::cellsY = 48;
$Level::tileSize = 8;
$Level::left = -256;
$Level::top = -192;
$Level::viewWidth = 100;
$Level::viewHeight = 75;
$Level::tick = 0.032;

// Population, read by startLevel; a benchmark may set other numbers first.
if ($Level::asteroidCount $= "")
   $Level::asteroidCount = 12;
if ($Level::droneCount $= "")
   $Level::droneCount = 4;
if ($Level::hunterCount $= "")
   $Level::hunterCount = 3;

// The best score is kept with the player's settings.
if ($pref::Level::bestScore $= "")
   $pref::Level::bestScore = 0;

// Scene layers, front (0) to back (31).
$Level::hudLayer = 0;
$Level::shotLayer = 4;
$Level::shipLayer = 5;
$Level::tileLayer = 20;
$Level::nearStarLayer = 30;
$Level::farStarLayer = 31;

// A compiled image map has frames; a picture that could not be read leaves
// none (the image map has named the file already).
function levelImageReady(%imageMap)
{
   return isObject(%imageMap) && %imageMap.getFrameCount() > 0;
}

// The level's pictures and animations, made once.
function levelLoadArt()
{
   if ($Level::artLoaded)
      return;
   $Level::artLoaded = true;
   if (checkGameFile("media/ship.png"))
      datablock k2dImageMapDatablock(ShipImageMap) { imageName = "media/ship"; imageMode = CELL;
         cellWidth = 32; cellHeight = 32; filterPad = false; };
   if (checkGameFile("media/tiles.png"))
      datablock k2dImageMapDatablock(TilesImageMap) { imageName = "media/tiles"; imageMode = CELL;
         cellWidth = 32; cellHeight = 32; filterPad = true; };
   if (checkGameFile("media/stars.png"))
      datablock k2dImageMapDatablock(StarsImageMap) { imageName = "media/stars"; imageMode = FULL;
         filterPad = false; };
   if (checkGameFile("media/stars2.png"))
      datablock k2dImageMapDatablock(BigStarsImageMap) { imageName = "media/stars2"; imageMode = FULL;
         filterPad = false; };
   if (checkGameFile("media/shot.png"))
      datablock k2dImageMapDatablock(ShotImageMap) { imageName = "media/shot"; imageMode = FULL;
         filterPad = false; };
   if (levelImageReady(ShipImageMap))
      datablock k2dAnimationDatablock(ShipFlameAnimation) { imageMap = ShipImageMap; animationFrames = "0 1 2 3";
         animationTime = 0.24; };
   if (levelImageReady(TilesImageMap))
   {
      datablock k2dAnimationDatablock(WaterAnimation) { imageMap = TilesImageMap; animationFrames = "3 4";
         animationTime = 1.2; };
      datablock k2dAnimationDatablock(LightAnimation) { imageMap = TilesImageMap; animationFrames = "5 6 6 5";
         animationTime = 1.6; };
   }
}

// The level file: one line a row of cells, '#' wall, '~' water, '*' light,
// '.' floor, 'S' start, 'C' checkpoint, 'E' exit. A missing or broken file
// is named once; a missing one gives a bare hall, a broken line plays as
// floor from where it goes wrong.
function levelReadCells()
{
   for (%y = 0; %y < $Level::cellsY; %y++)
      for (%x = 0; %x < $Level::cellsX; %x++)
         $Level::cell[%x, %y] = (%x == 0 || %y == 0 || %x == $Level::cellsX - 1 || %y == $Level::cellsY - 1) ?
            "#" : ".";
   $Level::cell[6, $Level::cellsY / 2] = "S";
   $Level::source = "bare hall";
   if (!isFile($Level::file))
   {
      error("Missing level file " @ $Level::file @ "; the level is a bare hall.");
      return;
   }
   %file = new FileObject();
   if (!%file.openForRead($Level::file))
   {
      %file.delete();
      error("Unreadable level file " @ $Level::file @ "; the level is a bare hall.");
      return;
   }
   %fault = "";
   %y = 0;
   while (!%file.isEOF())
   {
      %line = %file.readLine();
      if (%y >= $Level::cellsY)
      {
         if (%line !$= "" && %fault $= "")
            %fault = "more than " @ $Level::cellsY @ " rows";
         continue;
      }
      if (strlen(%line) != $Level::cellsX && %fault $= "")
         %fault = "row " @ (%y + 1) @ " has " @ strlen(%line) @ " cells, not " @ $Level::cellsX;
      for (%x = 0; %x < $Level::cellsX; %x++)
      {
         %c = getSubStr(%line, %x, 1);
         if (%c $= "")
            %c = ".";
         else if (strstr("#~*.SCE", %c) == -1)
         {
            if (%fault $= "")
               %fault = "row " @ (%y + 1) @ " has the unknown cell '" @ %c @ "'";
            %c = ".";
         }
         $Level::cell[%x, %y] = %c;
      }
      %y++;
   }
   %file.close();
   %file.delete();
   if (%y < $Level::cellsY && %fault $= "")
      %fault = "only " @ %y @ " rows";
   if (%fault !$= "")
      error("Broken level file " @ $Level::file @ ": " @ %fault @ "; the rest plays as floor.");
   $Level::source = $Level::file;
}

// The cells' grid for the foes' path finding and the spots of the level.
function levelIsWall(%cellX, %cellY)
{
   if (%cellX < 0 || %cellY < 0 || %cellX >= $Level::cellsX || %cellY >= $Level::cellsY)
      return true;
   return $Level::cell[%cellX, %cellY] $= "#";
}

function levelCellToWorld(%cellX, %cellY)
{
   return ($Level::left + (%cellX + 0.5) * $Level::tileSize) SPC ($Level::top + (%cellY + 0.5) * $Level::tileSize);
}

function levelWorldToCell(%x, %y)
{
   if (getWordCount(%x) == 2)
   {
      %y = getWord(%x, 1);
      %x = getWord(%x, 0);
   }
   return mFloor((%x - $Level::left) / $Level::tileSize) SPC mFloor((%y - $Level::top) / $Level::tileSize);
}

// The world position of the first cell with the letter ("S", "C" or "E"),
// or "" when the level has none.
function levelZoneSpot(%letter)
{
   for (%y = 0; %y < $Level::cellsY; %y++)
      for (%x = 0; %x < $Level::cellsX; %x++)
         if ($Level::cell[%x, %y] $= %letter)
            return levelCellToWorld(%x, %y);
   return "";
}

// Open cells far enough from the start, so that nothing appears on the ship.
// The index picks among them spread over the level; any index gives a spot.
function levelFindFreeSpots()
{
   $Level::freeCount = 0;
   %start = levelZoneSpot("S");
   for (%y = 1; %y < $Level::cellsY - 1; %y++)
      for (%x = 1; %x < $Level::cellsX - 1; %x++)
      {
         if ($Level::cell[%x, %y] !$= ".")
            continue;
         if (levelIsWall(%x - 1, %y) || levelIsWall(%x + 1, %y) || levelIsWall(%x, %y - 1) ||
             levelIsWall(%x, %y + 1))
            continue;
         %spot = levelCellToWorld(%x, %y);
         if (%start !$= "" && k2dVectorDistance(%spot, %start) < 64)
            continue;
         $Level::free[$Level::freeCount] = %spot;
         $Level::freeCount++;
      }
}

function levelFreeSpot(%index)
{
   if ($Level::freeCount == 0)
      return "0 0";
   return $Level::free[(%index * 97 + 13) % $Level::freeCount];
}

// A stamp of the level file and of the way cells become tiles, kept in the
// saved layer, tells whether the layer file still matches them.
$Level::tileRules = 1;
function levelSourceStamp()
{
   return "rules " @ $Level::tileRules @ " " @ $Level::source @ " " @
          (isFile($Level::file) ? getFileCRC($Level::file) : 0);
}

// The tile layer: loaded from the layer file the level saved before, or
// built from the cells (and saved) when there is none or it no longer
// matches the level file.
function levelBuildTiles()
{
   %map = LevelScene.getGlobalTileMap();
   %map.setName("LevelMap");
   %id = LevelMap.createTileLayer($Level::cellsX, $Level::cellsY, $Level::tileSize, $Level::tileSize);
   %id.setName("LevelTiles");
   LevelTiles.setPosition(0, 0);
   LevelTiles.setSize($Level::cellsX * $Level::tileSize, $Level::cellsY * $Level::tileSize);
   LevelTiles.setLayer($Level::tileLayer);
   LevelTiles.setGraphGroup(0);
   // The layer takes collisions on its wall tiles; it starts none itself.
   LevelTiles.setCollisionActive(false, true);
   if (!levelImageReady(TilesImageMap))
      return;
   if (isFile($Level::layerFile) && LevelTiles.loadTileLayer($Level::layerFile) &&
       LevelTiles.getTileCustomData(0, 0) $= levelSourceStamp())
   {
      $Level::tilesFrom = $Level::layerFile;
      return;
   }
   LevelTiles.createLayer($Level::cellsX, $Level::cellsY, $Level::tileSize, $Level::tileSize);
   LevelTiles.setPosition(0, 0);
   LevelTiles.setSize($Level::cellsX * $Level::tileSize, $Level::cellsY * $Level::tileSize);
   for (%y = 0; %y < $Level::cellsY; %y++)
      for (%x = 0; %x < $Level::cellsX; %x++)
      {
         %c = $Level::cell[%x, %y];
         if (%c $= "#")
         {
            LevelTiles.setStaticTile(%x, %y, TilesImageMap, levelIsWall(%x, %y - 1) ? 1 : 2);
            LevelTiles.setTileCollisionActive(%x, %y, true);
         }
         else if (%c $= "~")
            LevelTiles.setAnimatedTile(%x, %y, WaterAnimation);
         else if (%c $= "*")
            LevelTiles.setAnimatedTile(%x, %y, LightAnimation);
         else if (%c $= "S" || %c $= "C" || %c $= "E")
            LevelTiles.setStaticTile(%x, %y, TilesImageMap, 7);
         else
            LevelTiles.setStaticTile(%x, %y, TilesImageMap, 0);
      }
   LevelTiles.setTileCustomData(0, 0, levelSourceStamp());
   $Level::tilesFrom = $Level::source;
   if (LevelTiles.saveTileLayer($Level::layerFile))
      echo("Level layer saved to " @ $Level::layerFile @ ".");
}

// A star field that fills the view wherever the camera goes and moves at a
// share of the camera's speed, so the nearer one passes faster. The far
// field's picture is opaque, the night behind everything: it is drawn
// without blending, and nothing is drawn under it.
function levelAddStars(%name, %imageMap, %layer, %share, %repeatSize, %opaque)
{
   if (!levelImageReady(%imageMap))
      return;
   %stars = new k2dScroller(%name) { share = %share; };
   LevelScene.addToScene(%stars);
   %stars.setImageMap(%imageMap);
   if (%opaque)
      %stars.setBlendingStatus(false);
   %stars.setSize(320, 240);
   %stars.setRepeat(320 / %repeatSize, 240 / %repeatSize);
   %stars.setLayer(%layer);
   %stars.setPosition(levelStarsTarget(%stars, levelCameraCentre(PlayerShip.getPosition())));
}

// Where the camera looks when the ship is at the position: on the ship,
// held inside the level.
function levelCameraCentre(%position)
{
   %halfX = $Level::viewWidth / 2;
   %halfY = $Level::viewHeight / 2;
   %x = mClamp(getWord(%position, 0), $Level::left + %halfX, -$Level::left - %halfX);
   %y = mClamp(getWord(%position, 1), $Level::top + %halfY, -$Level::top - %halfY);
   return %x SPC %y;
}

function levelStarsTarget(%stars, %camera)
{
   return k2dVectorScale(%camera, 1 - %stars.share);
}

// Things that keep their place on the screen (the star fields, the score)
// are moved by their speed, so they are drawn smoothly between ticks like
// the ship: each tick aims them at where they must be after the next one.
function levelFollow(%object, %target)
{
   if (isObject(%object))
      %object.setLinearVelocity(k2dVectorScale(k2dVectorSub(%target, %object.getPosition()), 1 / $Level::tick));
}

function levelFollowCamera()
{
   %camera = levelCameraCentre(k2dVectorAdd(PlayerShip.getPosition(),
      k2dVectorScale(PlayerShip.getLinearVelocity(), $Level::tick)));
   for (%i = 0; %i < 2; %i++)
   {
      %stars = getWord("FarStars NearStars", %i);
      if (isObject(%stars))
         levelFollow(%stars, levelStarsTarget(%stars, %camera));
   }
   hudFollowCamera(%camera);
}

// The scene and everything in it; the window's screen is made once beside it.
function levelBuildScene()
{
   levelClearScene();
   levelLoadArt();
   levelReadCells();
   levelFindFreeSpots();
   new k2dSceneGraph(LevelScene);
   $Level::destroyed = 0;
   levelBuildTiles();
   %start = levelZoneSpot("S");
   $Level::start = %start $= "" ? "0 0" : %start;
   $Level::checkpoint = $Level::start;
   shipCreate($Level::start);
   levelAddStars(FarStars, StarsImageMap, $Level::farStarLayer, 0.15, 48, true);
   levelAddStars(NearStars, BigStarsImageMap, $Level::nearStarLayer, 0.35, 96);
   hudCreate();
   if (isFunction("levelAddZones"))
      levelAddZones();
   if (isFunction("levelAddStation"))
      levelAddStation();
   if (isFunction("levelSpawnAsteroids"))
      levelSpawnAsteroids($Level::asteroidCount);
   if (isFunction("levelSpawnDrones"))
      levelSpawnDrones($Level::droneCount);
   if (isFunction("levelSpawnHunters"))
      levelSpawnHunters($Level::hunterCount);
}

function levelClearScene()
{
   if (!isObject(LevelScene))
      return;
   LevelScene.clearScene(true);
   LevelScene.delete();
}

// Objects that leave the scene for good are counted as destroyed.
function LevelScene::onSafeDelete(%this, %id)
{
   $Level::destroyed++;
}

// Once a tick: the ship, the things that follow the camera, the match.
function LevelScene::onUpdateSceneTick(%this)
{
   if (isObject(LevelPilot))
      LevelPilot.steer(%this.getSceneTime());
   if ($Level::over)
      return;
   shipUpdate();
   levelFollowCamera();
   if ($Match::active && isFunction("matchShipMoved") &&
       %this.getSceneTime() - $Level::lastMatchMove >= 0.048)
   {
      $Level::lastMatchMove = %this.getSceneTime();
      matchShipMoved(PlayerShip.getPosition(), PlayerShip.getRotation());
   }
}

// Plays a sound of the level when the effects are there to play it.
function levelSound(%name)
{
   if (isFunction("levelPlaySound"))
      levelPlaySound(%name);
}

// The level from the start: a new scene, the ship, three lives, no score.
function startLevel()
{
   echo("Level starts: " @ $Level::file);
   $Level::over = false;
   $Level::score = 0;
   $Level::lives = 3;
   $Level::lastMatchMove = 0;
   levelBuildScene();
   hudShowScore();
   if (isObject(Canvas))
   {
      levelBuildScreen();
      LevelWindow.setSceneGraph(LevelScene);
      LevelWindow.setViewLimitOn($Level::left, $Level::top, -$Level::left, -$Level::top);
      LevelWindow.mount(PlayerShip, "0 0", 0, true);
      goToScreen(LevelScreen);
      LevelKeys.push();
      LevelHint.setVisible(true);
      cancel($Level::hintEvent);
      $Level::hintEvent = schedule(6000, 0, levelHideHint);
   }
}

// The screen of the level: the scene window fills it, and the far star
// field fills the view, so the screen draws no ground of its own.
function levelBuildScreen()
{
   if (isObject(LevelScreen))
      return;
   new GuiControlProfile(LevelScreenProfile) { modal = 1; };
   new GuiControl(LevelScreen) { Profile = "LevelScreenProfile"; Extent = "800 600"; HorizSizing = "width";
      VertSizing = "height";
      new k2dSceneWindow(LevelWindow) { Profile = "LevelScreenProfile"; Extent = "800 600";
         HorizSizing = "width"; VertSizing = "height"; useObjectMouseEvents = 1;
         new GuiTextCtrl(LevelHint) { Profile = "HintProfile"; Position = "0 570"; Extent = "800 20";
            HorizSizing = "width"; VertSizing = "top";
            text = "Arrows or WASD fly, the mouse aims, Space or the left button fires, Esc pauses"; };
      };
   };
}

// The keys are told for the first seconds of each level.
function levelHideHint()
{
   if (isObject(LevelHint))
      LevelHint.setVisible(false);
}

// Leaving the level's screen any way other than through endLevel ends it.
function LevelScreen::onSleep(%this)
{
   LevelKeys.pop();
}

// The level ends: "won", "lost" or "quit". The best score is kept, the
// result shown, and the match told.
function endLevel(%result)
{
   if ($Level::over)
      return;
   $Level::over = true;
   echo("Level " @ %result @ " with score " @ $Level::score @ ".");
   %best = $Level::score > $pref::Level::bestScore;
   if (%best)
      $pref::Level::bestScore = $Level::score;
   if (isFunction("matchLevelEnded"))
      matchLevelEnded(%result);
   if (!isObject(Canvas))
      return;
   if (%best)
      savePrefs();
   if (isObject(LevelScene))
      LevelScene.setScenePause(true);
   if (isObject(PauseDialog) && PauseDialog.isAwake())
      Canvas.popDialog(PauseDialog);
   showLevelResult(%result, %best);
}

// The ships of the other players of a match: ghosted sprites with their
// names over them. Their shots score nothing here.
function levelAddRemoteShip(%id, %name)
{
   levelRemoveRemoteShip(%id);
   if (!isObject(LevelScene) || !levelImageReady(ShipImageMap))
      return 0;
   %ship = new k2dStaticSprite() { class = "RemoteShip"; remoteId = %id; };
   LevelScene.addToScene(%ship);
   %ship.setImageMap(ShipImageMap, 0);
   %ship.setSize(6, 6);
   %ship.setLayer($Level::shipLayer);
   %ship.setGraphGroup(6);
   %ship.setBlendColor(0.6, 1, 0.7, 0.6);
   %ship.setPosition($Level::start);
   %label = new k2dTextObject() { font = "DejaVu Sans"; fontSizes = "14 20"; lineHeight = 2; textAlign = "Center";
      text = %name; textColor = "0.7 1 0.8 0.9"; };
   LevelScene.addToScene(%label);
   %label.setLayer($Level::hudLayer);
   %ship.label = %label;
   levelPlaceRemoteLabel(%ship);
   $Level::remote[%id] = %ship;
   return %ship;
}

function levelMoveRemoteShip(%id, %position, %rotation)
{
   %ship = $Level::remote[%id];
   if (!isObject(%ship))
      return;
   %ship.setPosition(%position);
   %ship.setRotation(%rotation);
   levelPlaceRemoteLabel(%ship);
}

// A remote ship's name stands over it, upright whichever way the ship turns.
function levelPlaceRemoteLabel(%ship)
{
   if (isObject(%ship.label))
      %ship.label.setPosition(k2dVectorAdd(%ship.getPosition(), "0 -5.5"));
}

function levelRemoveRemoteShip(%id)
{
   %ship = $Level::remote[%id];
   $Level::remote[%id] = "";
   if (!isObject(%ship))
      return;
   if (isObject(%ship.label))
      %ship.label.safeDelete();
   %ship.safeDelete();
}

function levelRemoteShot(%id, %position, %direction)
{
   shotCreate(%position, %direction, "0 0", true);
}
