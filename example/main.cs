// Korval sample game: the start-up script. It shows what runs today: the
// console window, objects in a group, a ship built from behaviors, a script
// object with its callbacks, and a countdown scheduled over several frames
// that ends the game with quit(). When a window can be opened, the countdown
// runs on a screen of labels and buttons, its Credits button shows a screen of
// self-scrolling credits and a settings column of rollouts (gui.cs), its Help
// and Keys buttons a help page in markup and a key-binding screen (help.cs),
// and the Quit button ends the game.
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
// onRemove; tick schedules itself on the object until it reaches zero. The
// count stands in $Countdown::left, which the screen's label follows; the
// screen's buttons set $Countdown::paused and $Countdown::interval.
$Countdown::interval = 250;
$Countdown::paused = 0;

function Countdown::onAdd(%this)
{
   echo(%this.getName() @ " is set to " @ %this.from);
   $Countdown::left = %this.from;
}

function Countdown::tick(%this)
{
   if ($Countdown::paused)
   {
      %this.schedule($Countdown::interval, tick);
      return;
   }
   echo("  " @ $Countdown::left @ "... (simulation time " @ getSimTime() @ " ms, frame " @ $frames @ ")");
   $Countdown::left--;
   if ($Countdown::left > 0)
      %this.schedule($Countdown::interval, tick);
   else
      %this.schedule($Countdown::interval, liftOff);
}

function Countdown::liftOff(%this)
{
   echo("Lift-off at " @ getSimTime() @ " ms, after " @ $frames @ " frames.");
   Ship.ignite();
   %this.delete();
   // On the screen the game waits for its Quit button.
   if (isObject(Canvas))
      $Countdown::left = "Lift-off!";
   else
      quit();
}

function Countdown::onRemove(%this)
{
   echo(%this.getName() @ " is done");
}

// The screen: a title, the count in a label bound to the countdown's
// variable, a Pause toggle, a radio group choosing the speed and a Quit
// button, each control finding its profile by its class name.
function showScreen()
{
   new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "230 230 230"; fillColor = "20 30 50"; opaque = 1; modal = 1; };
   new GuiControlProfile(TitleProfile) { fontType = "DejaVu Sans"; fontSize = 28;
      fontColor = "255 210 90"; justify = "center"; };
   new GuiControlProfile(CountProfile) { fontType = "DejaVu Sans"; fontSize = 48;
      fontColor = "255 255 255"; justify = "center"; };
   new GuiControlProfile(GuiButtonProfile) { fontType = "DejaVu Sans"; fontSize = 14; justify = "center";
      fontColor = "230 230 230"; fontColorHL = "255 255 255"; fontColorNA = "120 120 120";
      fillColor = "50 70 110"; fillColorHL = "90 130 190"; borderColor = "140 160 200";
      borderColorHL = "255 255 255"; border = 1; opaque = 1; modal = 1; tab = 1; canKeyFocus = 1; };

   new GuiControl(MainScreen) { Extent = "320 320"; HorizSizing = "width"; VertSizing = "height";
      new GuiTextCtrl(TitleLabel) { Profile = "TitleProfile"; text = "Korval"; Position = "0 20";
         Extent = "320 40"; HorizSizing = "width"; };
      new GuiTextCtrl(CountLabel) { Profile = "CountProfile"; variable = "$Countdown::left";
         Position = "0 80"; Extent = "320 70"; HorizSizing = "width"; };
      new GuiButtonCtrl(PauseButton) { text = "Pause"; buttonType = "ToggleButton";
         variable = "$Countdown::paused"; Position = "20 180"; Extent = "80 30"; };
      new GuiButtonCtrl(SlowButton) { text = "Slow"; buttonType = "RadioButton"; groupNum = 1;
         command = "$Countdown::interval = 1000;"; Position = "120 180"; Extent = "80 30"; };
      new GuiButtonCtrl(FastButton) { text = "Fast"; buttonType = "RadioButton"; groupNum = 1;
         command = "$Countdown::interval = 250;"; Position = "220 180"; Extent = "80 30"; };
      new GuiButtonCtrl(CreditsButton) { text = "Credits"; command = "Canvas.setContent(SampleScreen);";
         Position = "70 250"; Extent = "80 30"; };
      new GuiButtonCtrl(QuitButton) { text = "Quit"; command = "quit();"; accelerator = "escape";
         Position = "170 250"; Extent = "80 30"; };
      new GuiButtonCtrl(HelpButton) { text = "Help"; command = "Canvas.setContent(HelpScreen);";
         Position = "70 285"; Extent = "80 28"; };
      new GuiButtonCtrl(KeysButton) { text = "Keys"; command = "Canvas.setContent(KeysScreen);";
         Position = "170 285"; Extent = "80 28"; };
   };
   Canvas.setContent(MainScreen);
   FastButton.setStateOn(true);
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
// Without a display the game prints its countdown and ends.
if (createCanvas("Korval sample game"))
{
   showScreen();
   new ScriptObject(Launch) { class = Countdown; from = 10; };
}
else
   new ScriptObject(Launch) { class = Countdown; from = 3; };
// The second screen, the help page and the key screen, built with or without a window.
exec("gui.cs");
exec("help.cs");
Launch.schedule(250, tick);
