// The smallest complete Korval game: a window holding a picture, a text edit
// and a button that greets whoever typed a name. Copy this folder to start a
// game of your own and run it with
//    ./run.sh -project path/to/your/folder
// korval runs this file first (main.cs, unless another script is named),
// then draws frames until a script calls quit() or the window is closed.

// Console lines are printed on the terminal; the log (console.log, in this
// folder) is kept open and begins with the lines printed before it opened.
enableWinConsole(true);
setLogMode(6);
echo("My first game starts.");

// The window: its size and colour depth when not in full screen, and the
// device that draws it. Without these the window opens at a default size,
// and an unset device is reported as not found.
$pref::Video::windowedRes = "640 480 32";
$pref::Video::fullScreen = false;
$pref::Video::displayDevice = "OpenGL";

// The engine calls this after the window's mode or device changed: draw the
// screen again at once.
function resetCanvas()
{
   if (isObject(Canvas))
      Canvas.repaint();
}

// The button's command.
function greet()
{
   %name = trim(NameEdit.getText());
   if (%name $= "")
      %name = "stranger";
   Greeting.setText("Hello, " @ %name @ "!");
   echo("Greeted " @ %name @ ".");
}

function onExit()
{
   echo("My first game ends.");
}

if (createCanvas("My First Game"))
{
   exec("profiles.cs");
   exec("mainScreen.cs");
   Canvas.setContent(MainScreen);
   // Typing goes to the name edit from the start.
   NameEdit.makeFirstResponder(true);
}
else
{
   // No display (a server, or KORVAL_HEADLESS=1 without a desktop).
   echo("No window to open: nothing to show.");
   quit();
}
