// Korval sample game: the start-up script. It shows what runs today: the
// console window, objects in a group, a ship built from behaviors, a script
// object with its callbacks, a countdown scheduled over several frames, and,
// when a window can open, a screen of self-scrolling credits and a settings
// column of rollouts (gui.cs), with a chat box and an in-game console opened
// by "~" (textControls.cs). Without a window the countdown ends the game
// with quit(); with one, closing the window does.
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

// The ship: a behavior component. A behavior is a piece of script that any
// object can carry, with fields of its own; a call on the ship that the ship
// doesn't answer itself reaches every behavior that defines it.
new BehaviorTemplate(Thruster);
Thruster.addBehaviorField(side, "Where it sits", string, "main");
Thruster.addBehaviorField(power, "Thrust in kilonewtons", int, 100);

function Thruster::ignite(%this)
{
   echo("  " @ %this.Owner.getName() @ "'s " @ %this.side @ " thruster fires at " @ %this.power @ " kN");
}

new BehaviorComponent(Ship);
Ship.addBehavior(Thruster.createInstance());
for (%i = 0; %i < 2; %i++)
{
   %side = getWord("left right", %i);
   %thruster = Thruster.createInstance();
   %thruster.side = %side;
   %thruster.power = 40;
   Ship.addBehavior(%thruster);
}
echo("The ship carries " @ Ship.getBehaviorCount() @ " thrusters.");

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
   Ship.ignite();
   %this.delete();
   if ($showingScreen)
      echo("Close the window to end the sample.");
   else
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

exec("gui.cs");
exec("textControls.cs");
$showingScreen = createCanvas("Korval sample game");
if ($showingScreen)
{
   Canvas.setContent(SampleScreen);
   showTextControls();
}

$frames = 0;
schedule(0, 0, countFrame);
new ScriptObject(Launch) { class = Countdown; from = 3; };
Launch.schedule(250, tick);
