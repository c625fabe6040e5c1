// Where the files that scripts name land, one rule for every reader and
// writer: a bare name is the player's (written in the per-user folder, read
// from there before the game's folder), "./" lies beside the calling script,
// "~/" in the calling script's top folder, an absolute name is itself; a
// refused name prints one line naming it and why. The writers and readers
// are called from ui/dialogs/forms.cs.
$game = $Game::argv2;
$user = $game @ "/.xdg/Vantorel/Korval Studio";

new k2dSceneGraph(NameScene);
new k2dSceneGraph(NameWorld);
$nameLayer = NameWorld.getGlobalTileMap().createTileLayer(1, 1, 1, 1);
new k2dParticleEffect(NameFx) { scenegraph = NameWorld; };
NameFx.addEmitter();
new k2dSceneObject(NameObject) { scenegraph = NameWorld; };
new SimSet(NameSet);
new GuiEditCtrl(Ed);
new GuiControl(NameScreen) { extent = "640 480"; };
NameScreen.add(new GuiControl(NamePicked) { extent = "10 10"; });
Ed.setRoot(NameScreen);
Ed.addSelection(NamePicked.getId());
new SimChunk(NameChunk);
NameChunk.add(new TextChunk() { textData = "text"; });
$nameForms::value = "written";
new ActionMap(NameMap);
NameMap.bind(keyboard, "w", forward);
new SimXMLDocument(NameXml);
NameXml.pushNewElement("written");
BanList::addAbsolute(7, "IP:127.0.0.1:28000", 0);
new MessageVector(NameChat);
NameChat.pushBackLine("written", 0);
new ZipObject(NameZip);
NameZip.openArchive("./zipped.zip", "Write");
NameZip.closeFile(NameZip.openFileForWrite("entry.txt"));
NameZip.closeArchive();
NameZip.openArchive("./zipped.zip");
exec("ui/dialogs/forms.cs");

// Where the file lies now: "game <path>" and "user <path>", or "nowhere".
function landed(%file)
{
   %where = "";
   %folders = ". t ui ui/dialogs abs";
   for (%i = 0; %i < getWordCount(%folders); %i++)
   {
      %folder = getWord(%folders, %i);
      %path = %folder $= "." ? %file : %folder @ "/" @ %file;
      if (fileSize($game @ "/" @ %path) >= 0)
         %where = %where @ " game " @ %path;
      if (fileSize($user @ "/" @ %path) >= 0)
         %where = %where @ " user " @ %path;
   }
   return %where $= "" ? " nowhere" : %where;
}

// The name of the file in each form.
$forms = "bare dot tilde absolute parent outside";
function nameOf(%form, %file)
{
   switch$ (%form)
   {
   case "bare": return %file;
   case "dot": return "./" @ %file;
   case "tilde": return "~/" @ %file;
   case "absolute": return $game @ "/abs/" @ %file;
   case "parent": return "t/../" @ %file;
   }
   return "/tmp/korvalRefused/" @ %file;
}

function show(%line)
{
   echo(strreplace(%line, $game, "<game>"));
}

// (writer, name form) -> whether it wrote, where the file landed, and
// whether the reader of its kind reads it back by the same name.
$writers = "scene tileLayer effect copy fileObject fileStream setSave selection object chunk zip extract export"
   SPC "actionMap xml logger bans chat fontStrip";
for (%w = 0; %w < getWordCount($writers); %w++)
{
   %writer = getWord($writers, %w);
   echo("-- " @ %writer);
   for (%f = 0; %f < getWordCount($forms); %f++)
   {
      %form = getWord($forms, %f);
      %file = %writer @ "_" @ %form @ (%writer $= "chunk" ? ".chunk" : ".dat");
      %name = nameOf(%form, %file);
      %line = "  " @ %form @ ": " @ call("write_" @ %writer, %name) @ landed(%file);
      if (isFunction("read_" @ %writer) && %form !$= "parent" && %form !$= "outside")
         %line = %line @ ", read back " @ call("read_" @ %writer, %name);
      show(%line);
   }
}

// (reader, name form) -> the copy it finds of the set-up's files: a bare
// name finds the per-user copy before the game's, "./" only the game's.
echo("-- which copy");
$readers = "fileObject fileStream exec fileSize";
for (%r = 0; %r < getWordCount($readers); %r++)
{
   %reader = "copy_" @ getWord($readers, %r);
   echo("  " @ getWord($readers, %r) @ ": both [" @ call(%reader, "t/both.cs") @ "] user only ["
        @ call(%reader, "t/user.cs") @ "] game only [" @ call(%reader, "t/game.cs") @ "] ./ ["
        @ call(%reader, "./both.cs") @ "]");
}

// (fileDelete, name form) -> what is left of a file written in that form and
// of its other copy (the per-user one, or for a bare name the game's).
echo("-- fileDelete");
for (%f = 0; %f < getWordCount($forms); %f++)
{
   %form = getWord($forms, %f);
   %file = "delete_" @ %form @ ".dat";
   write_fileObject(nameOf(%form, %file));
   write_fileObject(%form $= "bare" ? "./" @ %file : %file);
   show("  " @ %form @ ": " @ write_delete(nameOf(%form, %file)) @ ", left" @ landed(%file));
}

// From the game's top, "./" and "~/" name the game's folder, and a bare
// name the per-user folder: a selection saved runs back by the same name.
echo("-- the game's top");
Ed.saveSelection("./top.gui");
echo("  ./ saved" @ landed("top.gui") @ ", run " @ exec("./top.gui") @ ", by ~/ " @ exec("~/top.gui"));
Ed.saveSelection("mine.gui");
echo("  bare saved" @ landed("mine.gui") @ ", run " @ exec("mine.gui"));

// A journal records the rest of the run (nothing more is run here).
echo("-- saveJournal");
saveJournal("t/../journal.jrn");
saveJournal("journal.jrn");
echo("  bare" @ landed("journal.jrn"));
quit();
