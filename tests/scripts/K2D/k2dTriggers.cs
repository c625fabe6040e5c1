// Triggers: the flags, then the callbacks as one table of runs in parallel
// bands of one scene (each trigger 10 x 10 at x = 0, a 2 x 2 mover from
// x = -12 at 250 units a second: inside for ticks 1 to 3, outside at 4), a
// mover deleted inside, a trigger deleting itself in "onEnter", and the flags
// through a scene file and into the default configuration.
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);
datablock k2dSceneObjectDatablock(TriggerDefaults) { Layer = 0; };

function report(%trigger, %event, %obj)
{
   echo("  tick " @ $tick @ ": " @ %trigger.getName() SPC %event SPC (isObject(%obj) ? %obj.getName() : "gone " @ (%obj == $goneId)));
}
function k2dTrigger::onEnter(%this, %obj) { report(%this, "enter", %obj); }
function k2dTrigger::onStay(%this, %obj) { report(%this, "stay", %obj); }
function k2dTrigger::onLeave(%this, %obj) { report(%this, "leave", %obj); }

echo("-- flags");
%t = new k2dTrigger(Flags);
echo(%t.getEnterCallback() SPC %t.getStayCallback() SPC %t.getLeaveCallback());
%t.setEnterCallback(false);
%t.setLeaveCallback(0);
%t.StayCallback = true;
echo(%t.EnterCallback SPC %t.StayCallback SPC %t.LeaveCallback SPC "/" SPC %t.getEnterCallback() SPC %t.getStayCallback() SPC %t.getLeaveCallback());
%t.setEnterCallback();
%t.setStayCallback(0);
%t.setStayCallback();
echo(%t.getEnterCallback() SPC %t.getStayCallback() SPC %t.getLeaveCallback());
%t.delete();

// A trigger and a mover in band %y.
function band(%name, %y, %enter, %stay, %leave)
{
   new k2dTrigger(%name) { Position = "0" SPC %y; Size = "10 10"; EnterCallback = %enter; StayCallback = %stay;
      LeaveCallback = %leave; };
   return mover(%name @ "Mover", %y);
}
function mover(%name, %y)
{
   return new k2dSceneObject(%name) { Position = "-12" SPC %y; Size = "2 2"; CollisionActiveSend = true;
      LinearVelocity = "250 0"; };
}

echo("-- runs");
band(Defaults, 0, 1, 0, 1);
band(Staying, 100, 1, 1, 1);
band(StayOnly, 200, 0, 1, 1);
band(Silent, 300, 0, 0, 0);
// Two movers whose ids fall in the last and the first bucket of the set:
// the later one is reported first.
band(Pair, 400, 1, 0, 0).delete();
while ((%filler = new SimObject()) % 53 != 51)
   %filler.delete();
%filler.delete();
mover(PairLast, 400);
mover(PairFirst, 400);
// A mover deleted while inside is reported by its id.
band(Deleting, 500, 1, 0, 1);
// A trigger deleting itself on its first enter; the frames go on.
band(Quitter, 600, 1, 1, 1);
function Quitter::onEnter(%this, %obj)
{
   report(%this, "enter, deleting itself", %obj);
   %this.delete();
}
%crossing = DefaultsMover.getLinearVelocity();

function step(%n)
{
   $tick = %n;
   if (%n == 2)
   {
      // Turned on while the trigger was silent: the mover inside enters.
      Silent.setEnterCallback();
      $goneId = DeletingMover.getId();
      DeletingMover.delete();
   }
   if (%n == 6)
   {
      echo("-- the mover crossed unpushed: " @ DefaultsMover.getLinearVelocity() @ "; Quitter exists: "
           @ isObject(Quitter));
      persistence();
      quit();
      return;
   }
   schedule(0, 0, step, %n + 1);
}

function persistence()
{
   echo("-- scene file");
   S.clearScene(true);
   new k2dTrigger(Saved) { EnterCallback = 0; StayCallback = 1; LeaveCallback = 0; };
   echo("  saved: " @ S.saveScene("k2dTriggers.scene"));
   S.clearScene(true);
   echo("  loaded: " @ S.loadScene("k2dTriggers.scene"));
   %loaded = S.getSceneObject(0);
   echo("  " @ %loaded.getClassName() @ ": " @ %loaded.getEnterCallback() SPC %loaded.getStayCallback() SPC
        %loaded.getLeaveCallback() @ ", collisions " @ %loaded.CollisionActiveSend SPC
        %loaded.CollisionActiveReceive);
   echo("-- the default configuration learns the trigger's flags");
   setDefaultSceneObjectDatablock(TriggerDefaults);
   echo("  before: \"" @ TriggerDefaults.EnterCallback @ "\"");
   (new k2dTrigger()).delete();
   echo("  after: " @ TriggerDefaults.EnterCallback SPC TriggerDefaults.StayCallback SPC
        TriggerDefaults.LeaveCallback);
}
schedule(0, 0, step, 1);
