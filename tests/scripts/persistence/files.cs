// Files: saving under the per-user folder and loading that copy back, copies
// from an earlier run, the per-user copy preferred over the game's, names
// expanded against the running script, and files that can't be written or
// read.
function firstElement(%x, %name)
{
   %loaded = %x.loadFile(%name);
   %x.pushChildElement(0);
   %line = %name @ ": " @ %loaded @ " " @ %x.elementValue();
   for (%a = %x.firstAttribute(); %a !$= ""; %a = %x.nextAttribute())
      %line = %line @ " " @ %a @ "=" @ %x.attribute(%a);
   return %line;
}

%x = new SimXMLDocument();
%x.pushNewElement("a");
%x.pushNewElement("b");
%x.popElement();
%x.addText("x");
echo("save: " @ %x.saveFile("t.xml"));
%s = new FileStreamObject();
%s.open(".xdg/Vantorel/Korval Studio/t.xml", "Read");
echo("bytes: " @ %s.getStreamSize());
%s.close();
echo("nothing in the game folder: " @ %s.open("./t.xml", "Read"));
%s.delete();
echo(firstElement(%x, "t.xml"));

echo(firstElement(%x, "old.xml"));
echo(firstElement(%x, "pref.xml"));
echo(firstElement(%x, "game.xml"));
exec("sub/loader.cs");
echo(loadBeside(%x));

echo("up: " @ %x.saveFile("../x.xml"));
echo("folder part is a file: " @ %x.saveFile("blocker/x.xml"));

%x.parse("");
echo("missing: " @ %x.loadFile("missing.xml") @ " " @ %x.getErrorDesc());
%x.clearError();
echo("missing, error cleared: " @ %x.loadFile("missing.xml") @ " [" @ %x.getErrorDesc() @ "]");
echo("broken: " @ %x.loadFile("bad.xml") @ " " @ %x.getErrorDesc());
echo("still failing after a good load: " @ %x.loadFile("game.xml") @ " " @ %x.getErrorDesc());
%x.clearError();
echo("malformed text still parses: " @ %x.parse("<a x") @ " " @ %x.getErrorDesc());

%x.delete();
quit();
