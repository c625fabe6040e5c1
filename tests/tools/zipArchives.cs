// Run by zipArchives.py: writes a new archive and rebuilds the fixtures the
// driver made with Python's zipfile and the zip tool (one entry added, one
// replaced and one deleted in each); the driver then tests every result with
// unzip and zipfile. The archives are the game folder's own ("./").
function rebuild(%name)
{
   %zip = new ZipObject();
   if (!%zip.openArchive("./" @ %name, "ReadWrite"))
   {
      echo(%name @ ": cannot open");
      %zip.delete();
      return;
   }
   %kept = %zip.openFileForRead("keep.txt");
   echo(%name @ " keep.txt: " @ %kept.readLine());
   %zip.closeFile(%kept);
   echo(%name @ " add: " @ %zip.addFile("added.txt", "added.txt", false));
   echo(%name @ " replace: " @ %zip.addFile("replacement.txt", "replace.txt", true));
   echo(%name @ " delete: " @ %zip.deleteFile("delete.txt"));
   %zip.delete();
}

%zip = new ZipObject();
echo("made.zip: " @ %zip.openArchive("./made.zip", "Write"));
%text = %zip.openFileForWrite("nested/deeper/text.txt");
for (%i = 0; %i < 200; %i++)
   %text.writeLine("line " @ %i @ " of a deflated text");
%zip.closeFile(%text);
%zip.closeFile(%zip.openFileForWrite("empty.txt"));
echo("made.zip binary: " @ %zip.addFile("binary.bin", "data/binary.bin"));
%zip.delete();

for (%i = 1; %i < $Game::argc; %i++)
   if (fileExt($Game::argv[%i]) $= ".zip")
      rebuild($Game::argv[%i]);
quit();
