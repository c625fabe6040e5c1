// File stream objects: the modes, length-prefixed strings, lines, status at
// the end, appending, lengths from the file that can't be there, copying, and
// writes outside the writable folders.
%s = new FileStreamObject();
%modes = "Write Read ReadWrite readwrite WRITEAPPEND Append";
for (%i = 0; %i < getWordCount(%modes); %i++)
   echo(getWord(%modes, %i) @ ": " @ %s.open("modes.txt", getWord(%modes, %i)));
%s.close();
echo("closed: [" @ %s.getStatus() @ "] " @ %s.isEOS() @ " " @ %s.getPosition() @ " " @ %s.getStreamSize());

%long = "";
for (%i = 0; %i < 30; %i++)
   %long = %long @ "0123456789";
%s.open("data.bin", "Write");
%s.writeString(%long);
%s.writeString("abcdef", 2);
%s.writeLongString(100, "a long string");
%s.writeLongString(4, "cut to four");
%s.writeLine("a line");
%s.writeLine(%long @ %long);
%s.close();

%s.open("data.bin", "Read");
echo("size: " @ %s.getStreamSize());
echo("string: " @ strlen(%s.readString()));
echo("short: " @ %s.readString());
echo("long string: " @ %s.readLongString(100));
%at = %s.getPosition();
echo("too long for its maximum: [" @ %s.readLongString(3) @ "] " @ %s.getStatus());
%s.setPosition(%at);
echo("back at " @ %s.getPosition() @ ": " @ %s.readLongString(10));
echo("line: " @ %s.readLine());
echo("whole line: " @ strlen(%s.readLine()) @ " " @ %s.getStatus());
echo("past the end: [" @ %s.readLine() @ "] " @ %s.getStatus() @ " " @ %s.isEOS() @ " " @ %s.isEOF());
%s.close();

// Maxima that allow nothing, and a length word beyond the file.
%s.open("huge.bin", "Read");
echo("max -1: [" @ %s.readLongString(-1) @ "] " @ %s.getPosition());
echo("max 0: [" @ %s.readLongString(0) @ "] " @ %s.getPosition());
echo("max 2^31-1: [" @ %s.readLongString(2147483647) @ "] " @ %s.getStatus());
%s.close();

// Table strings: without letter case the first spelling interned wins.
function quirkyspellingzq() {}
%s.open("table.bin", "Write");
%s.writeString("QuirkySpellingZq");
%s.writeString("QuirkySpellingZq");
%s.close();
%s.open("table.bin", "Read");
echo("table strings: " @ %s.readSTString() @ " " @ %s.readSTString(true));
%s.close();

// WriteAppend appends (to the game folder's file the set-up wrote).
%s.open("./app.txt", "WriteAppend");
%s.writeLine("new line");
%s.close();
%s.open("./app.txt", "Read");
echo(%s.readLine() @ " / " @ %s.readLine() @ " / " @ %s.getStreamSize());
%s.close();

// Copying from another stream's position on.
%from = new FileStreamObject();
%from.open("./app.txt", "Read");
%from.readLine();
%s.open("copy.txt", "Write");
echo("copy: " @ %s.copyFrom(%from) @ " " @ %s.copyFrom(NoSuchStream));
%s.close();
%from.delete();
%s.open("copy.txt", "Read");
echo("copied: " @ %s.readLine());
%s.close();

// Writes keep to the game folder and the per-user folder.
// The game folder is the scratch folder, named on the command line.
%here = $Game::argv2;
%outside = "/tmp/korvalRefused.txt";
%sibling = %here @ "X/sibling.txt";
%modes = "Write ReadWrite WriteAppend";
for (%i = 0; %i < getWordCount(%modes); %i++)
{
   %mode = getWord(%modes, %i);
   echo(%mode @ " refused: " @ %s.open(%outside, %mode) @ %s.open(%sibling, %mode) @ %s.open("sub/../up.txt", %mode));
}
echo("nothing written: " @ %s.open(%outside, "Read") @ %s.open(%sibling, "Read") @ %s.open("up.txt", "Read"));
echo("inside: " @ %s.open(%here @ "/sub/inside.txt", "Write"));
%s.delete();

%plain = new StreamObject();
echo("plain stream object: " @ isObject(%plain));
quit();
