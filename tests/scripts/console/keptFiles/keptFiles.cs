// A player's file changed in place (appended to, or opened to read and
// write) that only the game has yet starts as a copy of the game's, for
// every writer that keeps a file's content: what the game's copy held is
// kept, a player's own copy stays the one changed, and a refused open
// leaves both copies as they were.
$game = $Game::argv2;
$user = $game @ "/.xdg/Vantorel/Korval Studio";

// A file's lines joined with " | ", a zip's entries as "name: first line";
// "(none)" when the file is not there.
function contentOf(%path)
{
   if (fileSize(%path) < 0)
      return "(none)";
   if (fileExt(%path) $= ".zip")
   {
      %zip = new ZipObject();
      if (!%zip.openArchive(%path))
         %text = "(no archive)";
      for (%i = 0; %i < %zip.getFileEntryCount(); %i++)
      {
         %entry = getField(%zip.getFileEntry(%i), 0);
         %stream = %zip.openFileForRead(%entry);
         %text = %text @ (%i ? " | " : "") @ %entry @ ": " @ %stream.readLine();
         %zip.closeFile(%stream);
      }
      %zip.delete();
      return %text;
   }
   %file = new FileStreamObject();
   %file.open(%path, "Read");
   while (!%file.isEOF())
   {
      %line = %file.readLine();
      if (%line !$= "")
         %text = %text @ (%text $= "" ? "" : " | ") @ %line;
   }
   %file.delete();
   return %text;
}

new ActionMap(KeptMap);
KeptMap.bind(keyboard, "w", forward);
$kept::added = "added";

// Each writer adds "added" to the file it names and answers whether it
// opened it.
function write_fileObject(%name)
{
   %file = new FileObject();
   %opened = %file.openForAppend(%name);
   %file.writeLine("added");
   %file.delete();
   return %opened;
}

function write_export(%name)
{
   export("$kept::*", %name, true);
   return "-";
}

function write_streamAppend(%name)
{
   %file = new FileStreamObject();
   %opened = %file.open(%name, "WriteAppend");
   %file.writeLine("added");
   %file.delete();
   return %opened;
}

// Read and written in place: the first line is read before the addition.
function write_streamReadWrite(%name)
{
   %file = new FileStreamObject();
   %opened = %file.open(%name, "ReadWrite");
   %first = %file.readLine();
   %file.setPosition(%file.getStreamSize());
   %file.writeLine("added");
   %file.delete();
   return %opened @ " (read \"" @ %first @ "\")";
}

function write_actionMap(%name)
{
   KeptMap.save(%name, true);
   return "-";
}

function write_logger(%name)
{
   new ConsoleLogger(KeptLogger, %name, true);
   KeptLogger.level = "error";
   error("added");
   KeptLogger.delete();
   return "-";
}

function write_zip(%name)
{
   %zip = new ZipObject();
   %opened = %zip.openArchive(%name, "ReadWrite");
   if (%opened)
   {
      %stream = %zip.openFileForWrite("added.txt");
      %stream.writeLine("added");
      %zip.closeFile(%stream);
   }
   %zip.delete();
   return %opened;
}

// (writer, case) -> what it answered, then the player's and the game's copy.
$writers = "fileObject export streamAppend streamReadWrite actionMap logger zip";
for (%w = 0; %w < getWordCount($writers); %w++)
{
   %writer = getWord($writers, %w);
   %extension = %writer $= "zip" ? ".zip" : ".txt";
   %cases = "game both refused" @ (%writer $= "zip" ? " notAnArchive" : "");
   echo("-- " @ %writer);
   for (%c = 0; %c < getWordCount(%cases); %c++)
   {
      %case = getWord(%cases, %c);
      %name = %case $= "refused" ? "refused/" @ %writer @ %extension : "data/" @ %writer @ "-" @ %case @ %extension;
      echo("  " @ %case @ ": " @ call("write_" @ %writer, %name));
      echo("    player's: " @ contentOf($user @ "/" @ %name));
      echo("    game's:   " @ contentOf($game @ "/" @ %name));
   }
}

// What the game reads by the name afterwards is the player's file.
%file = new FileObject();
%file.openForRead("data/fileObject-game.txt");
echo("-- read back: " @ %file.readLine() @ " | " @ %file.readLine() @ " | " @ %file.readLine());
%file.delete();
quit();
