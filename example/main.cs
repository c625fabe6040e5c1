// Korval sample game: the start-up script. It shows what runs today: the
// console window, objects in a group, a script object with its callbacks, and
// a countdown scheduled over several frames that ends the game with quit().
enableWinConsole(true);
echo("Korval sample game");
echo(getVersionString() @ " (version " @ getVersionNumber() @ ") on " @ $platform);

// About sixty frames a second; the engine sleeps between them.
$Pref::timeManagerProcessInterval = 16;

// The crew: plain script objects with fields, owned by a group.
new SimGroup(Crew)
{
   new ScriptObject(Pilot) { role = "flies"; };
   new ScriptObject(Engineer) { role = "keeps the engines running"; };
};
for (%i = 0; %i < Crew.getCount(); %i++)
{
   %member = Crew.getObject(%i);
   echo("  " @ %member.getName() @ " " @ %member.role);
}

// A countdown: a script object of class Countdown. The engine calls onAdd and
// onRemove; tick schedules itself on the object until it reaches zero.
function Countdown::onAdd(%this)
{
   echo(%this.getName() @ " is set to " @ %this.from);
   %this.left = %this.from;
}

function Countdown::tick(%this)
{
   echo("  " @ %this.left @ "... (simulation time " @ getSimTime() @ " ms, frame " @ $frames @ ")");
   %this.left--;
   if (%this.left > 0)
      %this.schedule(250, tick);
   else
      %this.schedule(250, liftOff);
}

function Countdown::liftOff(%this)
{
   echo("Lift-off at " @ getSimTime() @ " ms, after " @ $frames @ " frames.");
   %this.delete();
   quit();
}

function Countdown::onRemove(%this)
{
   echo(%this.getName() @ " is done");
}

// Runs once in every frame: a call scheduled with no delay runs in the next one.
function countFrame()
{
   $frames++;
   schedule(0, 0, countFrame);
}

function onExit()
{
   echo("Goodbye after " @ getSimTime() @ " ms of simulation time.");
}

$frames = 0;
schedule(0, 0, countFrame);
new ScriptObject(Launch) { class = Countdown; from = 3; };
Launch.schedule(250, tick);
