// A game whose scripts live in pack.zip, with one loose file beside it.
exec("pack/boot.cs");
exec("pack/over.cs");

echo("PACK/DATA/A.TXT is a file: " @ isFile("PACK/DATA/A.TXT"));
echo("CRC of pack/data/a.txt: " @ getFileCRC("pack/data/a.txt"));

for (%file = findFirstFile("pack/*.cs"); %file !$= ""; %file = findNextFile("pack/*.cs"))
   echo("found " @ %file);
echo("evil: \"" @ findFirstFile("*evil*") @ "\"");

setModPaths("nosuch");
echo("mods: \"" @ getModPaths() @ "\"");
// Purging drops unused instances, never the index itself.
purgeResources();
echo("after purging: " @ isFile("pack/data/a.txt") SPC isFile("pack/over.cs"));
quit();
