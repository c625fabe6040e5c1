// The dedicated server (main.cs -dedicated): the match's server with no
// window and no sound, and a field of asteroids of its own. It prints each
// join, leave, chat and score line and runs until it is interrupted (Ctrl+C
// or SIGTERM), when it tells its clients and quits.
exec("net/server.cs");

function onExit()
{
   stopMatchServer("the server is shutting down");
   echo("Dedicated server stopped after " @ getSimTime() @ " ms.");
}

// The server's own count of asteroids, else the level's.
if ($pref::Server::asteroidCount $= "")
   $pref::Server::asteroidCount = $Level::asteroidCount $= "" ? 12 : $Level::asteroidCount;

if (startMatchServer(true))
{
   spawnServerAsteroids($pref::Server::asteroidCount);
   echo("Dedicated server running with " @ $pref::Server::asteroidCount @ " asteroids; Ctrl+C stops it.");
}
else
   quit();
