// The korval side of bench/loveCompare.sh's "level" case, run from a copy of
// the sample game's folder beside gameStart.cs, which starts the game; from
// the title screen it goes straight into the level with its full
// population: 200 asteroids, 50 drones and 20 hunters. A fixed pilot
// circles, thrusting in bursts and firing all the time, and cannot be hit or
// end the level; an explosion bursts near the ship four times a second
// besides those of the foes it shoots. Frames are unpaced. It follows the
// runner's protocol of benchWindow.cs, with $measureMs, $shotFile and
// $profile from count.cs: after 2 s of warm-up it prints "counting", times
// the frames of the next $measureMs, prints "frames N ms MS", then
//   "median MS p99 MS frames N in D"   (whole milliseconds), "fps N",
//   "draws ..." lines: what a frame drew on average (the visible sprites of
//   each size, the tile cells in view, the explosions' rate and particles),
//   for the LOVE runner to draw as much, and with $profile set the
//   profiler's dump of the timed frames;
// then writes a screenshot of the window to $shotFile, prints "shot" and
// idles until the runner ends it.
$profile = 0;
$measureMs = 20000;
exec("count.cs");
$pref::Video::disableVerticalSync = true;

function benchGameStarted()
{
   // The game paces its frames; the bench runs them flat out.
   $Pref::timeManagerProcessInterval = 0;
   $Pref::backgroundSleepTime = 0;
   $Level::asteroidCount = 200;
   $Level::droneCount = 50;
   $Level::hunterCount = 20;
   setRandomSeed(78);
   startLevel();
   // The pilot can't be hit and never leaves; every explosion is counted.
   eval("function levelShipHit() {} function endLevel(%result) {}");
   if (isFunction("levelExplode"))
      activatePackage(BenchCountBursts);
   $Bench::start = getRealTime();
   schedule(0, 0, benchFrame);
}

// The pilot: a steady turn, thrust for a second in every two, the gun held.
function benchPilot(%seconds)
{
   $Ship::turn = 120;
   $Ship::thrust = mFloor(%seconds) % 2;
   $Ship::pilotFire = 1;
   if (%seconds - $Bench::lastBurst >= 0.25 && isObject(PlayerShip) && isFunction("levelExplode"))
   {
      $Bench::lastBurst = %seconds;
      %offset = (getRandom() * 40 - 20) SPC (getRandom() * 30 - 15);
      levelExplode(k2dVectorAdd(PlayerShip.getPosition(), %offset), 1);
   }
}

package BenchCountBursts
{
   function levelExplode(%position, %scale)
   {
      $Bench::bursts++;
      return Parent::levelExplode(%position, %scale);
   }
};

// What is in view: the sprites, text objects and the 3-D shape (each drawn
// as one quad by LOVE) by their width in pixels, counted every 100 ms by the
// same bounds test as the drawing's: an object whose box meets the camera's
// area. Tiles, star layers and explosions are counted apart; paths, trigger
// zones and the path grid draw nothing.
function benchCountView()
{
   %area = LevelWindow.getCurrentCameraArea();
   %size = LevelWindow.getCurrentCameraSize();
   %scale = 800 / getWord(%size, 0);
   %objects = LevelScene.getSceneObjectList();
   for (%i = 0; %i < getWordCount(%objects); %i++)
   {
      %object = getWord(%objects, %i);
      if (!%object.getVisible() || !(%object.isMemberOfClass("k2dStaticSprite") ||
          %object.isMemberOfClass("k2dAnimatedSprite") || %object.isMemberOfClass("k2dTextObject") ||
          %object.isMemberOfClass("k2dShape3D")))
         continue;
      %position = %object.getPosition();
      %half = k2dVectorScale(%object.getSize(), 0.5);
      if (getWord(%position, 0) + getWord(%half, 0) < getWord(%area, 0) ||
          getWord(%position, 0) - getWord(%half, 0) > getWord(%area, 2) ||
          getWord(%position, 1) + getWord(%half, 1) < getWord(%area, 1) ||
          getWord(%position, 1) - getWord(%half, 1) > getWord(%area, 3))
         continue;
      %pixels = mRound(getWord(%object.getSize(), 0) * %scale);
      if ($Bench::seen[%pixels] $= "")
         $Bench::sizes = trim($Bench::sizes SPC %pixels);
      $Bench::seen[%pixels]++;
   }
   // Tile cells of 8 world units, each drawn whole.
   $Bench::tiles += (mCeil(getWord(%size, 0) / 8) + 1) * (mCeil(getWord(%size, 1) / 8) + 1);
   $Bench::tileScale = 8 * %scale;
   $Bench::pixelsPerUnit = %scale;
   $Bench::views++;
}

// The first key's value of an effect's or emitter's graph.
function benchGraph(%object, %graph)
{
   %object.selectGraph(%graph);
   return getWord(%object.getDataKey(0), 1);
}

// The explosion as the LOVE runner draws it: per burst, the sparks and
// flashes it emits, their sizes in pixels, lives and speeds.
function benchExplosionSpec()
{
   if (!isFunction("loadExplosion"))
      return;
   %effect = loadExplosion($Effects::explosionFile);
   if (%effect $= "")
      return;
   %emitting = getWord(%effect.getEffectLifeMode(), 1);
   %scale = $Bench::pixelsPerUnit;
   %sparks = %effect.findEmitterObject("sparks");
   if (%sparks > 0)
   {
      %life = benchGraph(%sparks, "particlelife_base");
      %lifeVar = benchGraph(%sparks, "particlelife_var");
      %force = benchGraph(%sparks, "emissionforce_base");
      %forceVar = benchGraph(%sparks, "emissionforce_var");
      echo("draws sparks " @ mRound(benchGraph(%sparks, "quantity_base") * %emitting));
      echo("draws sparkPixels " @ mRound(benchGraph(%sparks, "sizex_base") * %scale));
      echo("draws sparkLifeMin " @ mClamp(%life - %lifeVar, 0.05, 100));
      echo("draws sparkLifeMax " @ (%life + %lifeVar));
      echo("draws sparkSpeedMin " @ mRound(mClamp(%force - %forceVar, 0, 10000) * %scale));
      echo("draws sparkSpeedMax " @ mRound((%force + %forceVar) * %scale));
   }
   %flash = %effect.findEmitterObject("flash");
   if (%flash > 0)
   {
      echo("draws flashes " @ mRound(benchGraph(%flash, "quantity_base") * %emitting));
      echo("draws flashPixels " @ mRound(benchGraph(%flash, "sizex_base") * %scale));
      echo("draws flashLife " @ benchGraph(%flash, "particlelife_base"));
   }
   %effect.delete();
}

function benchFrame()
{
   %now = getRealTime();
   %seconds = (%now - $Bench::start) / 1000;
   benchPilot(%seconds);
   if ($Bench::measureStart)
   {
      %ms = %now - $Bench::lastFrame;
      $Bench::frameTimes[%ms]++;
      $Bench::timed++;
      if (%now - $Bench::lastView >= 100)
      {
         $Bench::lastView = %now;
         benchCountView();
      }
      if (%now - $Bench::measureStart >= $measureMs)
      {
         benchReport(%now - $Bench::measureStart);
         return;
      }
   }
   else if (%seconds >= 2)
   {
      $Bench::measureStart = %now;
      $Bench::bursts = 0;
      echo("counting");
      if ($profile)
         profilerEnable(true);
   }
   $Bench::lastFrame = %now;
   schedule(0, 0, benchFrame);
}

function benchReport(%span)
{
   %seen = 0;
   for (%ms = 0; %seen * 2 < $Bench::timed; %ms++)
      %seen += $Bench::frameTimes[%ms];
   %median = %ms - 1;
   for (%ms = %median + 1; %seen < $Bench::timed * 0.99; %ms++)
      %seen += $Bench::frameTimes[%ms];
   %p99 = %ms > %median + 1 ? %ms - 1 : %median;
   echo("frames " @ $Bench::timed @ " ms " @ %span);
   echo("median " @ %median @ " p99 " @ %p99 @ " frames " @ $Bench::timed @ " in " @ %span);
   echo("fps " @ mFloatLength($Bench::timed * 1000 / %span, 2));
   %sprites = "";
   for (%i = 0; %i < getWordCount($Bench::sizes); %i++)
   {
      %pixels = getWord($Bench::sizes, %i);
      %count = mRound($Bench::seen[%pixels] / $Bench::views);
      if (%count > 0)
         %sprites = %sprites SPC %count @ "x" @ %pixels;
   }
   echo("draws sprites" @ %sprites);
   echo("draws tiles " @ mRound($Bench::tiles / $Bench::views));
   echo("draws tilePixels " @ mRound($Bench::tileScale));
   echo("draws bursts " @ mFloatLength($Bench::bursts * 1000 / %span, 2));
   benchExplosionSpec();
   if ($profile)
      profilerDump();
   // Outside the frame's drawing, which the shot draws again.
   schedule(0, 0, benchShot);
}

function benchShot()
{
   screenShot($shotFile, "PNG");
   echo("shot");
   $Pref::timeManagerProcessInterval = 100;
}

exec("gameStart.cs");
