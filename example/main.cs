// Korval Skies, the sample game: its start-up script. Everywhere it runs the
// demo of the crew (objects in a group), the ship (behaviors answering a
// call) and a countdown scheduled over several frames. Without a window the
// countdown ends in a short level flown by a pilot; with one, a splash fades
// in and out, a bar fills while the screens load (ui/, level/), and the
// title screen leads to the level, the options window and the gallery of
// every other control (see README.md for the keys). Music plays on its own
// channel when a sound device opens, and the player's name is kept in the
// per-user folder.
enableWinConsole(true);
echo("Korval sample game");
echo(getVersionString() @ " (version " @ getVersionNumber() @ ") on " @ $platform);

// About sixty frames a second; the engine sleeps between them.
$Pref::timeManagerProcessInterval = 16;

// The player's settings, kept in the per-user folder.
exec("settings.cs");
exec("gameFiles.cs");
loadPrefs();
if ($pref::Player::name !$= "")
   echo("Welcome back, " @ $pref::Player::name @ ".");

// "main.cs -dedicated": the match's server alone, with no window or sound.
for (%i = 1; %i < $Game::argc; %i++)
   if ($Game::argv[%i] $= "-dedicated")
      $Game::dedicated = true;
if ($Game::dedicated)
{
   exec("net/dedicated.cs");
   return;
}

// A line of the flight log: on the console, and on the Play screen once it
// is built.
function logLine(%text)
{
   echo(%text);
   if (isObject(FlightLog))
      FlightLog.pushBackLine(%text, 0);
}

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
   logLine("  " @ %this.Owner.getName() @ "'s " @ %this.side @ " thruster fires at " @ %this.power @ " kN");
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
// count stands in $Countdown::left and its share done in
// $Countdown::progress, which the Play screen's label and bar follow; its
// buttons set $Countdown::paused and $Countdown::interval.
$Countdown::interval = 250;
$Countdown::paused = 0;

function Countdown::onAdd(%this)
{
   logLine(%this.getName() @ " is set to " @ %this.from);
   $Countdown::left = %this.from;
   $Countdown::progress = 0;
}

function Countdown::tick(%this)
{
   if ($Countdown::paused)
   {
      %this.schedule($Countdown::interval, tick);
      return;
   }
   logLine("  " @ $Countdown::left @ "... (simulation time " @ getSimTime() @ " ms, frame " @ $frames @ ")");
   $Countdown::left--;
   $Countdown::progress = 1 - $Countdown::left / %this.from;
   if ($Countdown::left > 0)
      %this.schedule($Countdown::interval, tick);
   else
      %this.schedule($Countdown::interval, liftOff);
}

function Countdown::liftOff(%this)
{
   logLine("Lift-off at " @ getSimTime() @ " ms, after " @ $frames @ " frames.");
   Ship.ignite();
   %this.delete();
   // On the screen the game waits for the player; without one the pilot
   // flies the level by itself.
   if (isObject(Canvas))
      $Countdown::left = "Lift-off!";
   else if (isFunction("flyPilotLevel"))
      flyPilotLevel();
   else
      quit();
}

function Countdown::onRemove(%this)
{
   logLine(%this.getName() @ " is done");
}

// Runs once in every frame: a call scheduled with no delay runs in the next one.
function countFrame()
{
   $frames++;
   schedule(0, 0, countFrame);
}

function onExit()
{
   // A match this game still serves ends with it; its pilots are told why.
   if ($Match::serving)
      stopMatchServer("the host left");
   if (isObject(Canvas))
      savePrefs();
   echo("Goodbye after " @ getSimTime() @ " ms of simulation time.");
}

$frames = 0;
schedule(0, 0, countFrame);

// The way in on a desktop: the splash, then the loading screen, whose last
// step shows the title screen.
function showSplash()
{
   new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "230 230 230"; fillColor = "20 30 50"; opaque = 1; modal = 1; };
   new GuiControlProfile(GuiFadeinBitmapProfile) { canKeyFocus = 1; modal = 1; };
   new GuiControlProfile(SplashBackProfile) { opaque = 1; fillColor = "0 0 0"; };
   // The picture keeps its own size in the middle of the black screen.
   %picture = checkGameFile("splash.png") ? "splash.png" : "";
   new GuiControl(SplashScreen) { Profile = "SplashBackProfile"; Extent = "800 600"; HorizSizing = "width";
      VertSizing = "height";
      new GuiFadeinBitmapCtrl(Splash) { bitmap = %picture; Position = "240 140"; Extent = "320 320";
         HorizSizing = "center"; VertSizing = "center"; fadeinTime = 600; waitTime = 1200; fadeoutTime = 600; };
   };
   Canvas.setContent(SplashScreen);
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

// A key, a click or the end of the fade: whichever comes first moves on.
function Splash::click(%this)
{
   if ($Splash::over)
      return;
   $Splash::over = true;
   SplashScreen.schedule(0, delete);
   showLoading();
}

// The level's scripts: level.cs first, then the others of its folder.
function levelScripts()
{
   %list = "level/level.cs";
   for (%file = findFirstFile("level/*.cs"); %file !$= ""; %file = findNextFile("level/*.cs"))
      if (fileName(%file) !$= "level.cs")
         %list = %list SPC %file;
   return %list;
}

// Each step runs one of the screens' scripts and moves the bar on.
$Loading::scripts = "ui/profiles.cs ui/navigation.cs ui/titleScreen.cs ui/optionsWindow.cs ui/playScreen.cs " @
   "ui/credits.cs ui/lists.cs ui/windows.cs ui/help.cs ui/textControls.cs ui/objectBrowser.cs ui/screenEditor.cs " @
   "ui/sceneScreen.cs ui/gallery.cs ui/gameTools.cs " @ levelScripts();
function showLoading()
{
   new GuiControlProfile(GuiProgressProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "255 255 255"; fillColor = "90 130 190"; borderColor = "230 230 230"; border = 1;
      justify = "center"; };
   new GuiControl(LoadingScreen) { Extent = "800 600"; HorizSizing = "width"; VertSizing = "height";
      new GuiProgressCtrl(LoadingBar) { text = "Loading"; variable = "$Loading::progress";
         Position = "250 285"; Extent = "300 30"; HorizSizing = "center"; VertSizing = "center"; };
   };
   $Loading::progress = 0;
   $Loading::step = 0;
   Canvas.setContent(LoadingScreen);
   schedule(100, 0, loadNextScript);
}

function loadNextScript()
{
   %count = getWordCount($Loading::scripts);
   if ($Loading::step < %count)
   {
      exec(getWord($Loading::scripts, $Loading::step));
      $Loading::step++;
      $Loading::progress = $Loading::step / %count;
      schedule(100, 0, loadNextScript);
      return;
   }
   LoadingScreen.schedule(0, delete);
   startFrontEnd();
}

// The engine calls this after the window's mode or device changed: the
// screen is drawn again at once.
function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}

// The window opens on the OpenGL device.
$pref::Video::displayDevice = "OpenGL";
if (createCanvas("Korval Skies"))
   showSplash();
else
{
   // What a window would show, in words, and a short countdown.
   echo("No window: the title screen would offer Play, Host, Join, Options, Gallery and Quit.");
   exec("ui/objectBrowser.cs");
   %scripts = levelScripts();
   for (%i = 0; %i < getWordCount(%scripts); %i++)
      exec(getWord(%scripts, %i));
   new ScriptObject(Launch) { class = Countdown; from = 3; };
   Launch.schedule(250, tick);
}
