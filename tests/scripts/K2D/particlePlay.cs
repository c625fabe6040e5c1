// Playing and stopping effects over the scene's ticks: the refusals, stops
// with and without waiting and killing, the life modes KILL and STOP, a safe
// delete that waits for the particles, invisible emitters, and callbacks
// that delete their effect.
$timeAdvance = 32;
$frame = 0;
new k2dParticleEffect(Unplaced);
Unplaced.addEmitter();
new k2dSceneGraph(S);

function k2dParticleEffect::onStopEffect(%this)
{
   echo("  " @ %this.getName() @ " onStopEffect at frame " @ $frame @ ", playing " @ %this.getIsEffectPlaying());
}

function Deleter::onStopEffect(%this)
{
   echo("  Deleter deletes itself at frame " @ $frame);
   %this.delete();
}

function effect(%name)
{
   %fx = new k2dParticleEffect(%name) { scenegraph = S; };
   %fx.addEmitter();
   return %fx;
}

function state(%name)
{
   if (!isObject(%name))
      return %name @ " gone";
   return %name @ " playing " @ %name.getIsEffectPlaying();
}

echo("-- refusals");
new k2dParticleEffect(Empty) { scenegraph = S; };
echo("no emitters: " @ Empty.playEffect());
echo("no scene: " @ Unplaced.playEffect());
echo(state(Empty) @ ", " @ state(Unplaced));

echo("-- stops of a stopped effect");
effect(Idle);
Idle.stopEffect(false, false);
echo("stopEffect(false, false): " @ state(Idle));
Idle.stopEffect(false, true);
echo("stopEffect(false, true): " @ state(Idle));
effect(IdleWaiting);
IdleWaiting.stopEffect(true, true);
echo("stopEffect(true, true): " @ state(IdleWaiting));

echo("-- playing");
effect(Killed).setEffectLifeMode(KILL, 0.5);
effect(Stopped).setEffectLifeMode(STOP, 0.5);
effect(Deleted);
effect(Hidden).getEmitterObject(0).setVisible(false);
effect(Deleter).getEmitterObject(0).setVisible(false);
%names = "Killed Stopped Deleted Hidden Deleter";
for (%i = 0; %i < getWordCount(%names); %i++)
   echo(getWord(%names, %i) @ ".playEffect(): " @ getWord(%names, %i).playEffect());
Hidden.stopEffect(true, false);
Deleter.stopEffect(true, false);
echo(state(Deleted) @ ", " @ state(Hidden) @ ", " @ state(Deleter));

function step(%frame)
{
   $frame = %frame;
   if (%frame == 2)
      echo("frame 2: " @ state(Hidden) @ ", " @ state(Deleter) @ ", " @ state(Idle) @ ", " @ state(IdleWaiting));
   if (%frame == 20)
   {
      // Particles are alive by now: the safe delete waits for them.
      Deleted.safeDelete();
      Deleted.safeDelete();
      echo("frame 20, Deleted.safeDelete() twice: " @ state(Deleted));
   }
   if (%frame == 30)
      echo("frame 30: " @ state(Killed) @ ", " @ state(Stopped) @ ", " @ state(Deleted));
   if (!isObject(Killed) && !isObject(Deleted) && !Stopped.getIsEffectPlaying())
   {
      echo("frame " @ %frame @ ": " @ state(Killed) @ ", " @ state(Stopped) @ ", " @ state(Deleted));
      quit();
      return;
   }
   if (%frame > 200)
   {
      echo("still waiting at frame " @ %frame);
      quit();
      return;
   }
   schedule(0, 0, step, %frame + 1);
}
schedule(0, 0, step, 1);
