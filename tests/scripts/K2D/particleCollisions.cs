// Particles colliding with a wall over the scene's ticks: "onParticleCollision"
// once per tick with hits, none while the effect collides as one object, and
// a callback that deletes its effect ending the pass quietly.
$timeAdvance = 32;
$frame = 0;
new k2dSceneGraph(S);
new k2dSceneObject(Wall) { scenegraph = S; Position = "30 0"; Size = "10 200"; };

// An effect at the origin whose particles fly right at 50 units a second and
// stop where they meet the wall.
function effect(%name)
{
   %fx = new k2dParticleEffect(%name) { scenegraph = S; useEffectCollisions = false;
      CollisionActiveSend = true; CollisionResponseMode = STICKY; };
   %em = %fx.addEmitter();
   %fx.selectGraph("emissionangle_base");
   %fx.addDataKey(0, 90);
   %fx.selectGraph("emissionarc_base");
   %fx.addDataKey(0, 0);
   %em.selectGraph("quantity_base");
   %em.addDataKey(0, 100);
   %fx.playEffect();
   return %fx;
}

function Hits::onParticleCollision(%this)
{
   $hits[$frame]++;
}

function Breaker::onParticleCollision(%this)
{
   echo("  Breaker deletes itself at its first hit, frame " @ $frame);
   %this.delete();
}

effect(Hits);
effect(Breaker);

function step(%frame)
{
   $frame = %frame;
   if (%frame == 20)
   {
      Hits.setEffectCollisionStatus(true);
      %line = "";
      for (%i = 1; %i < 20; %i++)
         %line = %line SPC ($hits[%i] + 0);
      echo("hits per frame:" @ %line);
   }
   if (%frame == 30)
   {
      %line = "";
      for (%i = 21; %i < 30; %i++)
         %line = %line SPC ($hits[%i] + 0);
      echo("with effect collisions:" @ %line);
      echo("Breaker " @ (isObject(Breaker) ? "still here" : "gone"));
      quit();
      return;
   }
   schedule(0, 0, step, %frame + 1);
}
schedule(0, 0, step, 1);
