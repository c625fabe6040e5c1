// One field instruction used on many objects, with fields coming and going
// between its runs, must read and write exactly what the object holds: the
// place it found last is only reused while nothing it depends on has changed.
function readData(%o)
{
   return %o.textData;
}
function writeData(%o, %value)
{
   %o.textData = %value;
}
function bump(%o)
{
   %o.count = %o.count + 1;
}
function store(%o, %a, %b)
{
   %o.sum = %a + %b;
}

// A static field on one class, a dynamic field of the same name on another.
%script = new ScriptObject();
%chunk = new TextChunk();
writeData(%script, "dynamic");
writeData(%chunk, "static");
writeData(%script, "dynamic again");
echo("static vs dynamic: " @ readData(%script) @ " / " @ readData(%chunk) @ " / " @ readData(%script));
echo("static field not listed as dynamic: " @ %chunk.getDynamicFieldCount() @ " " @ %script.getDynamicFieldCount());

// Two objects of one class through the same instructions.
%a = new ScriptObject();
%b = new ScriptObject();
for (%i = 0; %i < 3; %i++)
{
   bump(%a);
   bump(%b);
   bump(%b);
}
echo("two objects: " @ %a.count @ " " @ %b.count);

// Fields removed and added between accesses.
writeData(%a, "first");
echo("set: " @ readData(%a));
writeData(%a, "");
echo("removed: [" @ readData(%a) @ "] " @ %a.getDynamicFieldCount());
%a.other = 1;
writeData(%a, "back");
%a.other = "";
%a.third = 3;
echo("added again: " @ readData(%a) @ " " @ %a.getDynamicFieldCount());
// The indexed and the plain spelling name one field.
%a.textData = "plain";
%a.text["Data"] = "indexed";
echo("indexed: " @ readData(%a));
%a.slot[2] = "two";
%a.slot2 = %a.slot2 @ "!";
echo("indexed read: " @ %a.slot[2] @ " " @ %a.slot2);

// An object deleted behind the instruction, and new objects in its place.
for (%round = 0; %round < 3; %round++)
{
   %o = new ScriptObject();
   if (%round != 1)
      writeData(%o, "round " @ %round);
   echo("fresh object " @ %round @ ": [" @ readData(%o) @ "]");
   %gone = %o;
   %o.delete();
   echo("deleted: [" @ readData(%gone) @ "]");
}

// A sum stored straight from arithmetic reads as the text any conversion of
// it makes: whole numbers, fractions, narrowing to F32, negative zero.
%n = new ScriptObject();
%cases = "1 2\t0.1 0.2\t1 3\t999999 1\t1000000 0\t16777216 1\t-0.5 0.5\t-0 -0\t-2147483648 -1\t1e20 1\t0.000001 0";
for (%i = 0; %i < getFieldCount(%cases); %i++)
{
   %pair = getField(%cases, %i);
   %x = getWord(%pair, 0);
   %y = getWord(%pair, 1);
   store(%n, %x, %y);
   %asText = %x + %y;
   %same = (%n.sum $= %asText) ? "same" : "DIFFERENT";
   echo(%x @ " + " @ %y @ " = " @ %n.sum @ " (" @ %same @ "; as number " @ (%n.sum * 1) @ ")");
}
%n.sum = (%n.sum = 2 + 3) @ "!";
echo("value of a stored sum: " @ %n.sum);

// Whole numbers written over a long text and over each other read back whole.
%n.w = "a text longer than sixteen characters";
for (%i = 0; %i < 4; %i++)
{
   %n.w = (%i * 700000000 - 2147483647) | 0;
   %lengths = %lengths SPC strlen(%n.w) @ ":" @ %n.w @ ":" @ (%n.w + 1);
}
%n.w = %n.w @ "x";
echo("whole numbers over a text:" @ %lengths SPC %n.w);

// A whole number stored by the loop above keeps its digits unwritten until
// something reads the field as text: every reader sees the same digits.
%k = new ScriptObject(KeptDigits);
%k.count = "a text longer than sixteen characters";
for (%i = 0; %i < 12; %i++)
   bump(%k);
echo("kept digits: " @ %k.count SPC strlen(%k.count) SPC (%k.count $= "12") SPC %k.getFieldValue("count") SPC
     (%k.count * 2));
for (%i = 0; %i < 3; %i++)
   bump(%k);
%copy = new ScriptObject(KeptCopy : KeptDigits);
echo("copied: " @ %copy.count SPC %copy.getFieldValue("count") SPC %k.getDynamicField(0));
%k.count = 1 << 31;
%min = %k.getFieldValue("count");
%k.count = getSubStr(%k.count, 0, 3);
echo("smallest whole number: " @ %min SPC %k.count);
%copy.delete();
%k.delete();

// Code compiled again runs with fresh caches; eval blocks come and go.
for (%i = 0; %i < 3; %i++)
   eval("%n.e = %n.e + " @ %i @ "; %n.e = %n.e @ \"\";");
echo("eval blocks: " @ %n.e);
%n.delete();
%a.delete();
%b.delete();
%script.delete();
%chunk.delete();
quit();
