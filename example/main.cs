// Korval sample game: the start-up script. It shows what runs today: the
// console window, objects in a group, a ship built from behaviors, a script
// object with its callbacks, and a countdown scheduled over several frames
// that ends the game with quit(). When a window can be opened, a splash
// fades in and out (a click or a key skips it), a progress bar fills while
// the screen's scripts load (ui/), and the countdown runs on a screen of
// labels, buttons and a volume slider; its Credits button shows self-scrolling
// credits and a settings column of rollouts, its Help and Keys buttons a help
// page in markup and a key-binding screen (ui/help.cs), its Options button an
// options dialog of lists and a pop-up (ui/options.cs), its Tools button a
// window with tabs (ui/windows.cs); the Quit button ends the game. A chat box
// at the bottom is fed by a scheduled function, and "~" opens an in-game
// console (textControls.cs).
// An object browser on the crew (objectBrowser.cs) opens with F2.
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
// The way in on a desktop: the splash, then the loading screen, whose last
// step shows the main screen and starts the countdown.
function showSplash()
{
   new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "230 230 230"; fillColor = "20 30 50"; opaque = 1; modal = 1; };
   new GuiControlProfile(GuiFadeinBitmapProfile) { canKeyFocus = 1; modal = 1; };
   new GuiFadeinBitmapCtrl(Splash) { bitmap = "splash.png"; Extent = "320 320"; HorizSizing = "width";
      VertSizing = "height"; fadeinTime = 600; waitTime = 1200; fadeoutTime = 600; };
   Canvas.setContent(Splash);
   Splash.makeFirstResponder(true);
   schedule(100, 0, watchSplash);
}

function watchSplash()
{
   if (!isObject(Splash))
      return;
   if (Splash.done)
      Splash.click();
   else
      schedule(100, 0, watchSplash);
}

function Splash::click(%this)
{
   %this.schedule(0, delete);
   showLoading();
}

// Each step runs one of the screen's scripts and moves the bar on.
$Loading::scripts = "ui/profiles.cs ui/mainScreen.cs ui/credits.cs ui/windows.cs ui/options.cs ui/help.cs";
function showLoading()
{
   new GuiControlProfile(GuiProgressProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "255 255 255"; fillColor = "90 130 190"; borderColor = "230 230 230"; border = 1;
      justify = "center"; };
   new GuiControl(LoadingScreen) { Extent = "320 320"; HorizSizing = "width"; VertSizing = "height";
      new GuiProgressCtrl(LoadingBar) { text = "Loading"; variable = "$Loading::progress";
         Position = "40 145"; Extent = "240 30"; HorizSizing = "width"; };
   };
   $Loading::progress = 0;
   $Loading::step = 0;
   Canvas.setContent(LoadingScreen);
   schedule(400, 0, loadNextScript);
}

function loadNextScript()
{
   %count = getWordCount($Loading::scripts);
   if ($Loading::step < %count)
   {
      exec(getWord($Loading::scripts, $Loading::step));
      $Loading::step++;
      $Loading::progress = $Loading::step / %count;
      schedule(400, 0, loadNextScript);
      return;
   }
   LoadingScreen.schedule(0, delete);
   showScreen();
   showTextControls();
   new ScriptObject(Launch) { class = Countdown; from = 10; };
   Launch.schedule(250, tick);
}

// The engine calls this after the window's mode or device changed: the
// screen is drawn again at once.
function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}

exec("textControls.cs");
// The window opens on the OpenGL device.
$pref::Video::displayDevice = "OpenGL";
if (createCanvas("Korval sample game"))
   showSplash();
else
{
   new ScriptObject(Launch) { class = Countdown; from = 3; };
   Launch.schedule(250, tick);
}
// The object browser, built with or without a window.
exec("objectBrowser.cs");
