// Zip archives through ZipObject: writing, listing and reading entries,
// rebuilding a ReadWrite archive, deleting, adding and extracting, the
// handed-out stream objects, and the archives that must be refused or left
// as they were.
function show(%zip)
{
   %count = %zip.getFileEntryCount();
   echo("  " @ %count @ " entries");
   for (%i = 0; %i < %count; %i++)
      echo("  " @ %zip.getFileEntry(%i));
}

function readEntry(%zip, %name)
{
   %s = %zip.openFileForRead(%name);
   if (!%s)
      return "<cannot open " @ %name @ ">";
   %text = %s.readLine();
   %zip.closeFile(%s);
   return %text;
}

function onDisk(%name)
{
   %f = new FileStreamObject();
   %there = %f.open(%name, "Read");
   %f.delete();
   return %there;
}

function readFile(%name)
{
   %f = new FileStreamObject();
   %text = %f.open(%name, "Read") ? %f.readLine() : "<none>";
   %f.delete();
   return %text;
}

%z = new ZipObject();
echo("no archive: " @ %z.getFileEntryCount() @ " [" @ %z.getFileEntry(0) @ "] " @ %z.openFileForRead("a.txt"));

echo("write: " @ %z.openArchive("made.zip", "Write"));
%a = %z.openFileForWrite("a.txt");
%a.writeLine("hello");
%z.closeFile(%a);
%e = %z.openFileForWrite("empty.txt");
%z.closeFile(%e);
%n = %z.openFileForWrite("nested/folders/n.txt");
echo("open twice: " @ %z.openFileForWrite("nested/folders/n.txt"));
%n.writeLine("nested");
%z.closeFile(%n);
echo("same object again: " @ (%e == %a) @ (%n == %a));
show(%z);
echo("  [" @ %z.getFileEntry(3) @ "] [" @ %z.getFileEntry(-1) @ "]");
%z.closeArchive();

// Length-prefixed strings through an entry, and the entry's size once written.
%z.openArchive("strings.zip", "ReadWrite");
%w = %z.openFileForWrite("strings.bin");
%w.writeString("short string");
%w.writeLongString(100, "long string");
%z.closeFile(%w);
%r = %z.openFileForRead("strings.bin");
echo("strings: " @ %r.getStreamSize() @ " " @ %r.readString() @ " / " @ %r.readLongString(100) @ " " @ %r.getPosition());
%z.closeArchive();

// The archive password is a setting; a wrong one is caught at once.
%z.openArchive("encrypted.zip");
echo("encrypted: " @ readEntry(%z, "secret.txt"));
$Pref::Zip::Password = "wrong";
echo("wrong password: " @ %z.openFileForRead("secret.txt"));
$Pref::Zip::Password = "";

echo("read: " @ %z.openArchive("made.zip"));
echo("  " @ readEntry(%z, "a.txt") @ " / " @ readEntry(%z, "nested/folders/n.txt"));
echo("  read-only: " @ %z.openFileForWrite("b.txt") @ %z.deleteFile("a.txt") @ %z.addFile("src.txt", "b.txt"));
// Two entries read interleaved.
%one = %z.openFileForRead("a.txt");
%two = %z.openFileForRead("nested/folders/n.txt");
echo("  interleaved: " @ %two.readLine() @ " " @ %one.readLine() @ " " @ %two.getStatus());
%z.closeFile(%one);
%z.closeFile(%two);

echo("readwrite: " @ %z.openArchive("made.zip", "ReadWrite"));
%c = %z.openFileForWrite("c.txt");
%c.writeLine("written in place");
%z.closeFile(%c);
echo("  before closing: " @ readEntry(%z, "c.txt"));
echo("  delete: " @ %z.deleteFile("a.txt") @ %z.deleteFile("missing.txt") @ " " @ %z.getFileEntryCount() @ " " @ readEntry(%z, "a.txt"));
echo("  add: " @ %z.addFile("src.txt", "empty.txt", false) @ %z.addFile("src.txt", "empty.txt", true) @ %z.addFile("src.txt", "added.txt") @ %z.addFile("missing.txt", "m.txt"));
// A stream object deleted by the script gives its entry back; the write is kept.
%g = %z.openFileForWrite("gone.txt");
%g.writeLine("kept although deleted");
%g.delete();
%z.closeArchive();
echo("  no files left beside it: " @ onDisk("made.zip") @ onDisk("made.zip.new") @ onDisk("made.zip.old"));

%z.openArchive("made.zip");
show(%z);
echo("  " @ readEntry(%z, "empty.txt") @ " / " @ readEntry(%z, "gone.txt"));
echo("extract: " @ %z.extractFile("added.txt", "out/extracted.txt") @ " " @ readFile("out/extracted.txt"));
echo("extract a missing entry: " @ %z.extractFile("missing.txt", "keep.txt") @ " " @ readFile("keep.txt"));
echo("extract outside: " @ %z.extractFile("added.txt", $Game::argv2 @ "X/x.txt") @ %z.extractFile("added.txt", "a/../x.txt"));

// Only this object's stream objects can be closed here.
%file = new FileStreamObject();
%z.closeFile(%file);
%z.closeFile(NoSuchStream);
%other = new ZipObject();
%other.openArchive("made.zip");
%foreign = %other.openFileForRead("c.txt");
%z.closeFile(%foreign);
echo("foreign stream still open: " @ %foreign.readLine());
%other.delete();
echo("deleted with its archive: " @ isObject(%foreign));
%file.delete();

// ReadWrite on a missing file makes it on closing; never on a file that is no archive.
echo("missing: " @ %z.openArchive("later.zip", "ReadWrite") @ onDisk("later.zip"));
%z.closeFile(%z.openFileForWrite("x.txt"));
%z.closeArchive();
echo("  made: " @ onDisk("later.zip"));
echo("no archive: " @ %z.openArchive("./notzip.zip", "ReadWrite") @ " " @ readFile("./notzip.zip"));
echo("outside: " @ %z.openArchive($Game::argv2 @ "X/out.zip", "Write") @ %z.openArchive("../out.zip", "ReadWrite"));

// An archive path of more than 600 characters.
%long = "";
for (%i = 0; %i < 200; %i++)
   %long = %long @ "l";
%path = "deep/" @ %long @ "/" @ %long @ "/" @ %long @ "/long.zip";
echo("long path: " @ strlen(%path) @ " " @ %z.openArchive(%path, "Write"));
%z.closeFile(%z.openFileForWrite("l.txt"));
%z.closeArchive();
echo("  rebuilt: " @ %z.openArchive(%path, "ReadWrite") @ %z.addFile("src.txt", "src.txt"));
%z.closeArchive();
%z.openArchive(%path);
show(%z);

// Deleting the object closes its archive.
%z.openArchive("last.zip", "Write");
%z.closeFile(%z.openFileForWrite("last.txt"));
%z.delete();
%check = new ZipObject();
%check.openArchive("last.zip");
echo("closed on deletion: " @ %check.getFileEntry(0));
%check.delete();
quit();
