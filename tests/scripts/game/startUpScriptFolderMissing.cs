// Run as game/main.cs: the script named with the folder game doesn't exist,
// so the game folder's main.cs runs in its place, and one line on stderr
// names the script that wasn't found.
echo("main.cs ran in place of " @ $Game::argv1);
echo("game file: " @ findFirstFile("*data.txt"));
quit();
