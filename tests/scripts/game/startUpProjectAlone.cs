// Run as the file named "-project": a lone -project is no project flag but
// the name of the script.
echo("the file named " @ $Game::argv1 @ " ran, argc " @ $Game::argc);
quit();
