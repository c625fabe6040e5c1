// Run as "dir with blank/sub/t.cs" by -project "dir with blank" sub/t.cs: the
// arguments are published before the project pair is dropped, and the script
// runs from inside its own folder.
echo($Game::argc SPC $Game::argv1 SPC $Game::argv2);
echo("script " @ $Game::argv3);
exec("helper.cs");
quit();
