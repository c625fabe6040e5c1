// Text files: lines ended by CR LF, LF and CR, a last line without a break,
// lines of any length, the per-user copy of a file preferred over the game's,
// writing and appending under the per-user folder (for a bare name), names
// that may not be written, and objects written as script text.
function readAll(%name)
{
   %f = new FileObject();
   if (!%f.openForRead(%name))
   {
      %f.delete();
      return "<cannot open " @ %name @ ">";
   }
   %text = "";
   while (!%f.isEOF())
      %text = %text @ "[" @ %f.readLine() @ "]";
   %f.delete();
   return %text;
}

// The bytes of a file in the per-user folder.
function userFileSize(%name)
{
   %s = new FileStreamObject();
   %size = %s.open(".xdg/Vantorel/Korval Studio/" @ %name, "Read") ? %s.getStreamSize() : -1;
   %s.delete();
   return %size;
}

%f = new FileObject();
echo("open: " @ %f.openForRead("lines.txt"));
echo("peek: " @ %f.peekLine() @ " / " @ %f.peekLine());
while (!%f.isEOF())
   echo("[" @ %f.readLine() @ "]");
echo("past the end: [" @ %f.readLine() @ "] " @ %f.isEOF());
%f.close();
echo("closed: " @ %f.isEOF() @ " [" @ %f.readLine() @ "] [" @ %f.peekLine() @ "]");

%f.openForRead("long.txt");
echo("long peek: " @ strlen(%f.peekLine()));
echo("long line: " @ strlen(%f.readLine()) @ ", then: " @ %f.readLine());
%f.close();

echo("preferred: " @ readAll("pref.txt"));
echo("missing: " @ %f.openForRead("missing.txt"));

// Writing lands in the per-user folder, with its folders made.
echo("write: " @ %f.openForWrite("t/lines.txt"));
%f.writeLine("one");
%f.close();
echo("bytes: " @ userFileSize("t/lines.txt") @ " " @ readAll("t/lines.txt"));
echo("append: " @ %f.openForAppend("t/lines.txt"));
%f.writeLine("two");
%f.close();
echo("bytes: " @ userFileSize("t/lines.txt") @ " " @ readAll("t/lines.txt"));
echo("append to a new file: " @ %f.openForAppend("a/b/c/new.txt"));
%f.writeLine("made");
%f.close();
echo(readAll("a/b/c/new.txt"));
%s = new FileStreamObject();
echo("nothing in the game folder: " @ %s.open("./t/lines.txt", "Read"));
%s.delete();

// Overwriting empties the file.
%f.openForWrite("t/lines.txt");
%f.close();
echo("overwritten: " @ userFileSize("t/lines.txt"));

// Names that leave the folder are refused; a "~/" name from the game's top
// is the game folder's own file.
echo("up: " @ %f.openForWrite("../up.txt"));
echo("up inside: " @ %f.openForWrite("t/../up.txt"));
echo("home: " @ %f.openForAppend("~/home.txt"));
%f.close();
%s = new FileStreamObject();
echo("home in the game folder: " @ %s.open("./home.txt", "Read"));
%s.delete();

// An object is written as its declaration, after a line break or the text given.
new ScriptObject(Written) { colour = "red"; };
%f.openForWrite("t/objects.cs");
%f.writeObject(Written);
%f.writeObject(Written, "// again\n");
%f.close();
echo("objects: " @ readAll("t/objects.cs"));
%f.writeObject("NoSuchObject");
%f.delete();
quit();
