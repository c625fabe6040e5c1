// Run as proj/main.cs by -PROJECT proj: the flag is read without letter case,
// and with no script after the folder the folder's main.cs runs.
echo("main.cs of the project folder, argc " @ $Game::argc @ ", " @ $Game::argv1 @ " " @ $Game::argv2);
quit();
