// Run as "game/start.cs" without "-project": the script's folder is the game
// folder, as "-project game start.cs" would make it. Only the game is
// indexed (zip archives included, the launch folder left out), and compiled
// files and other writes land in it.
echo("script " @ $Game::argv1);
echo("launch folder indexed: [" @ findFirstFile("*outside.txt") @ "]");
echo("archive entry: " @ findFirstFile("*inZip.txt"));
exec("helper.cs");
%file = new FileObject();
echo("written: " @ %file.openForWrite("saved.txt"));
%file.close();
%file.delete();
echo("saved: " @ findFirstFile("*saved.txt"));
quit();
