// The level's explosions and its sounds of shots, hits and explosions. An
// explosion is a particle effect kept in media/explosion.eff: the first run
// builds it here and saves it, later runs load the file (a player may tune
// it, or break it: then the explosion is left out and named once).
$Channel::effects = 3;
$Effects::explosionFile = "media/explosion.eff";
$Effects::skipped = "";

// Spark particles: one soft round picture. Without it the explosion's file
// can't name it: the explosions are left out, the missing file named once.
if (checkGameFile("media/spark.png"))
   datablock k2dImageMapDatablock(LevelSparkImageMap) { imageName = "media/spark"; imageMode = FULL; };

// The sounds play on the effects channel when a sound device is open.
if ($Sound::open)
{
   datablock AudioDescription(LevelEffectSound) { volume = 0.9; type = $Channel::effects; };
   if (checkGameFile("media/shot.wav"))
      datablock AudioProfile(LevelShotSound) { filename = "media/shot.wav"; description = LevelEffectSound;
         preload = true; };
   if (checkGameFile("media/hit.wav"))
      datablock AudioProfile(LevelHitSound) { filename = "media/hit.wav"; description = LevelEffectSound;
         preload = true; };
   if (checkGameFile("media/boom.wav"))
      datablock AudioProfile(LevelBoomSound) { filename = "media/boom.wav"; description = LevelEffectSound;
         preload = true; };
}

// Plays "shot", "hit" or "boom"; gives the sound's handle, 0 when nothing
// plays (no sound device, or the sound's file is missing).
function levelPlaySound(%name)
{
   if (%name !$= "shot" && %name !$= "hit" && %name !$= "boom")
   {
      warn("levelPlaySound - no sound named \"" @ %name @ "\" (shot, hit or boom)");
      return 0;
   }
   %profile = "Level" @ %name @ "Sound";
   if (!$Sound::open || !isObject(%profile))
      return 0;
   return alxPlay(%profile);
}

// One graph of an effect or an emitter from pairs of "time value".
function setEffectGraph(%object, %graph, %keys)
{
   %object.selectGraph(%graph);
   %object.clearDataKeys();
   for (%i = 0; %i < getWordCount(%keys); %i += 2)
      %object.addDataKey(getWord(%keys, %i), getWord(%keys, %i + 1));
}

// The explosion: a burst of hot sparks thrown out in every direction that
// cool from yellow to red as they fade, over a short bright flash. It emits
// for a quarter of a second and deletes itself when its sparks are gone.
function buildExplosion(%effect)
{
   %effect.clearEmitters();
   %effect.setEffectLifeMode("KILL", 0.25);

   %sparks = %effect.addEmitter();
   %sparks.setEmitterName("sparks");
   %sparks.setImageMap(LevelSparkImageMap, 0);
   %sparks.setBlending(true, SRC_ALPHA, ONE);
   %sparks.setUseEffectEmission(false);
   %sparks.setParticleOrientationMode(RANDOM);
   setEffectGraph(%sparks, "quantity_base", "0 240");
   setEffectGraph(%sparks, "particlelife_base", "0 0.7");
   setEffectGraph(%sparks, "particlelife_var", "0 0.5");
   setEffectGraph(%sparks, "sizex_base", "0 2.5");
   setEffectGraph(%sparks, "sizex_var", "0 1.5");
   setEffectGraph(%sparks, "sizex_life", "0 1 1 0.3");
   setEffectGraph(%sparks, "speed_base", "0 1");
   setEffectGraph(%sparks, "speed_life", "0 1 1 0.2");
   setEffectGraph(%sparks, "emissionforce_base", "0 18");
   setEffectGraph(%sparks, "emissionforce_var", "0 24");
   setEffectGraph(%sparks, "emissionarc_base", "0 360");
   setEffectGraph(%sparks, "red_life", "0 1");
   setEffectGraph(%sparks, "green_life", "0 0.95 0.5 0.5 1 0.15");
   setEffectGraph(%sparks, "blue_life", "0 0.6 0.3 0.1 1 0");
   setEffectGraph(%sparks, "visibility_life", "0 1 0.7 0.8 1 0");

   %flash = %effect.addEmitter();
   %flash.setEmitterName("flash");
   %flash.setImageMap(LevelSparkImageMap, 0);
   %flash.setBlending(true, SRC_ALPHA, ONE);
   %flash.setUseEffectEmission(false);
   setEffectGraph(%flash, "quantity_base", "0 16");
   setEffectGraph(%flash, "particlelife_base", "0 0.35");
   setEffectGraph(%flash, "sizex_base", "0 10");
   setEffectGraph(%flash, "sizex_var", "0 4");
   setEffectGraph(%flash, "sizex_life", "0 0.6 1 1.6");
   setEffectGraph(%flash, "emissionforce_base", "0 2");
   setEffectGraph(%flash, "green_life", "0 0.9 1 0.5");
   setEffectGraph(%flash, "blue_life", "0 0.7 1 0.2");
   setEffectGraph(%flash, "visibility_life", "0 0.9 1 0");
}

// A new, stopped explosion effect in the level's scene, from the file, or
// "" when the file can't be read (named once per file, then left out). A
// per-user folder that can't be written keeps the effect built here instead.
function loadExplosion(%file)
{
   if (!isObject(LevelScene) || !isObject(LevelSparkImageMap) ||
       strstr(" " @ $Effects::skipped @ " ", " " @ %file @ " ") != -1)
      return "";
   %effect = new k2dParticleEffect() { scenegraph = LevelScene; };
   if (!isFile(%file))
   {
      buildExplosion(%effect);
      if (!$Effects::unsaved[%file])
      {
         if (%effect.saveEffect(%file))
            echo("The explosion effect is saved in " @ %file @ ".");
         else
            $Effects::unsaved[%file] = true;
      }
      return %effect;
   }
   if (%effect.loadEffect(%file))
      return %effect;
   %effect.delete();
   error("The effect file " @ %file @ " can't be read; the level's explosions are left out.");
   $Effects::skipped = trim($Effects::skipped SPC %file);
   return "";
}

// An explosion at a point, %scale times the size of the standard one (1 when
// not given), and its sound. Gives the effect, or "" when there is none.
function levelExplode(%position, %scale)
{
   if (%scale $= "" || %scale <= 0)
      %scale = 1;
   levelPlaySound("boom");
   %effect = loadExplosion($Effects::explosionFile);
   if (%effect $= "")
      return "";
   %effect.setPosition(%position);
   // In front of the ship and the foes.
   %effect.setLayer(2);
   for (%i = 0; %i < 3; %i++)
      setEffectGraph(%effect, getWord("sizex_scale sizey_scale speed_scale", %i), "0" SPC %scale);
   %effect.playEffect(true);
   return %effect;
}
