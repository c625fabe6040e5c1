// Korval sample game: the start-up script. It shows the program's spine: the
// console window, what the engine publishes about itself, and the way out
// through quit() and the onExit callback.
enableWinConsole(true);
echo("Korval sample game");
echo(getVersionString() @ " (version " @ getVersionNumber() @ ") on " @ $platform);

function onExit()
{
   echo("Goodbye after " @ getSimTime() @ " ms of simulation time.");
}

// The run ends after the next frame; onExit runs before the engine stops.
quit();
