// The level's zones: invisible triggers on its checkpoint cell ("C") and its
// exit cell ("E"). The ship entering the checkpoint makes it the place it
// comes back to after losing a life; entering the exit wins the level. Each
// zone answers the ship once.
function levelAddZones()
{
   addZoneTrigger(LevelCheckpointZone, "C", "checkpoint");
   addZoneTrigger(LevelExitZone, "E", "exit");
}

function addZoneTrigger(%name, %letter, %kind)
{
   if (isObject(%name))
      %name.delete();
   %position = levelZoneSpot(%letter);
   if (%position $= "")
      return "";
   %zone = new k2dTrigger(%name) { class = LevelZone; scenegraph = LevelScene; Position = %position;
      Size = k2dVectorScale(foeCellSize(), 1.5); GraphGroup = 7; kind = %kind; };
   %zone.setCollisionGroups(1);
   return %zone;
}

function LevelZone::onEnter(%this, %object)
{
   if (!foeIsShip(%object) || %this.reached)
      return;
   %this.reached = true;
   if (%this.kind $= "checkpoint")
   {
      $Level::checkpoint = %this.getPosition();
      echo("Checkpoint reached.");
   }
   else
      // Not in the middle of the scene's tick: ending the level clears it.
      schedule(0, 0, endLevel, "won");
}
