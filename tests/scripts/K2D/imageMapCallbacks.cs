// The global callbacks of a compile: start and end around a good compile,
// the error callback and the error line after a failed one (a picture that
// isn't there is said so, with the path looked for; one that is there but
// doesn't decode, or that no reader takes, is an invalid bitmap file), no
// error line while echoing is off, and a callback that deletes its map ends
// the compile quietly.
$pref::K2D::imageMapFixedMaxTextureSize = 1024;

echo("-- no callbacks defined yet: no unknown-command lines");
datablock k2dImageMapDatablock(Quiet) { imageName = "img/missing"; };
echo(Quiet.getFrameCount());

function onImageMapPackStart(%name) { echo("start" SPC %name); }
function onImageMapPackEnd(%name) { echo("end" SPC %name); }
function onImageMapError(%name, %code, %text) { echo("error" SPC %name SPC %code SPC "'" @ %text @ "'"); }

echo("-- a good compile");
datablock k2dImageMapDatablock(Good) { imageName = "img/c100x64"; cellWidth = 32; cellHeight = 32; };
echo(Good.getFrameCount() SPC Good.getIsValid());

echo("-- a missing file, named beside the script that declares it");
exec("art/declare.cs");
echo(Missing.getFrameCount() SPC Missing.getIsValid() SPC Missing.getSrcBitmapSize() SPC isObject(Missing));

echo("-- pictures that are there: one that doesn't decode, one no reader takes");
datablock k2dImageMapDatablock(Damaged) { imageName = "img/damaged"; };
datablock k2dImageMapDatablock(Unread) { imageName = "img/notes.txt"; };

echo("-- compiled again with other cells");
Good.cellWidth = 50;
echo(Good.compile() SPC Good.getFrameCount() SPC Good.getSrcBitmapSize() SPC Good.getFrameSize(3));

echo("-- echoing off: the callback still runs");
$pref::K2D::imageMapEchoErrors = 0;
echo(Missing.compile());
$pref::K2D::imageMapEchoErrors = 1;

echo("-- the start callback deletes the map");
function onImageMapPackStart(%name)
{
   echo("start" SPC %name);
   if (%name $= "Good")
      Good.delete();
}
echo("[" @ Good.compile() @ "]" SPC isObject(Good));

echo("-- the end callback deletes the map being compiled after a failure");
function onImageMapPackStart(%name) { echo("start" SPC %name); }
function onImageMapPackEnd(%name)
{
   echo("end" SPC %name);
   if (%name $= "Missing")
      Missing.delete();
}
echo("[" @ Missing.compile() @ "]" SPC isObject(Missing));
quit();
