// A scene's time at its tenth tick, a paused scene that keeps its time and
// still carries out delete requests, one "onSafeDelete" for two safeDeletes,
// a safe delete outside a scene, and the scene's callbacks.
$timeAdvance = 32;

function S::onAdd(%this) { echo("S onAdd"); }
function S::onRemove(%this) { echo("S onRemove"); }
function S::onSafeDelete(%this, %id) { echo("S onSafeDelete " @ (%id == $o) SPC isObject(%id)); }
function S::onUpdateSceneTick(%this)
{
   $ticks++;
   if ($ticks == 10)
      echo("tenth tick, scene time " @ %this.getSceneTime());
}

new k2dSceneGraph(S);
echo("-- refused bins");
S.initialise(20, 0, true, true);
S.initialise(0, 256, true, true);
S.initialise(20, 1025, true, true);
datablock k2dSceneGraphDatablock(NoBins) { containerBinCount = 0; };
new k2dSceneGraph(Refused) { config = NoBins; };
Refused.delete();
echo("initial time " @ S.getSceneTime() @ ", objects " @ S.getSceneObjectCount() @ ", tile map " @ S.getGlobalTileMap());

function frame(%n)
{
   if (%n == 11)
   {
      S.setScenePause(1);
      echo("paused at " @ S.getSceneTime());
      $o = new k2dSceneObject();
      S.addToScene($o);
      $o.safeDelete();
      $o.safeDelete();
      echo("queued: " @ isObject($o) SPC S.getSceneObjectCount());
   }
   if (%n == 13)
   {
      echo("after two paused ticks: time " @ S.getSceneTime() @ ", object " @ isObject($o)
           @ ", count " @ S.getSceneObjectCount());
      %outside = new k2dSceneObject();
      %outside.safeDelete();
      echo("outside a scene, gone at once: " @ !isObject(%outside));
      S.delete();
      quit();
      return;
   }
   schedule(0, 0, frame, %n + 1);
}
schedule(0, 0, frame, 1);
