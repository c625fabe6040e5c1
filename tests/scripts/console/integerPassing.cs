// Whole numbers handed to script functions and back keep their numbers; their
// text appears exactly as "%d" writes it wherever a script reads it.
function pair(%a, %b)
{
   return %a @ "|" @ %b;
}

function twice(%n)
{
   return %n * 2;
}

function same(%n)
{
   return %n;
}

function toGlobal($given, %other)
{
   return $given @ "/" @ %other;
}

function sumTo(%n)
{
   if (%n <= 0)
      return 0;
   return %n + sumTo(%n - 1);
}

function firstOnly(%a)
{
   return %a;
}

%x = 20;
echo(pair(%x + 1, %x - 41));
echo(pair(twice(3), twice(-4)));
echo(same(same(same(%x * 5))));
echo("r=" @ twice(21) @ "!");
echo(twice(3) $= "6" ? "compares as text" : "wrong");
echo(strlen(twice(50000)) SPC twice(500000) SPC twice(-500000));
echo(twice(0.25) SPC twice(%x * 0 - 0.0) SPC same(-%x * 0));
echo(toGlobal(%x + 7, %x) SPC $given);
echo(sumTo(100));
echo(firstOnly(%x + 1, %x + 2, %x + 3));
echo(getWord(pair(%x * 3, 7), 0) + 1);
%held = twice(%x);
echo(%held @ %held);
echo(same(1 << 31) SPC same(~0 ^ (1 << 31)) SPC pair(1 << 31, 7 & 5));

// Whole numbers copied from variable to variable (a local, a global, an array
// element, native storage, a float's whole value, a call's result) read as
// their digits wherever they go.
%copy = %x;
$copied = %copy;
%n[1] = $copied;
$timeScale = %n[1];
%whole = 2.0 * 3;
%fromWhole = %whole;
%negative = -%x * 1;
%fromNegative = %negative;
echo(%copy @ "|" @ $copied @ "|" @ %n[1] @ "|" @ $timeScale @ "|" @ strlen(%copy) @ "|" @ (%copy $= "20") @ "|"
     @ %fromWhole @ "|" @ getSubStr(%fromWhole, 0, 1) @ "|" @ %fromNegative @ "|" @ (%fromNegative + 1));
$timeScale = 1;
%object = new ScriptObject() { v = "seen"; };
%id = %object.getId();
%idCopy = %id;
echo(%idCopy.v @ " " @ (%idCopy == %object) @ " " @ isObject(%idCopy));
// Whole numbers as the object and the arguments of native methods, and as an
// object that does not exist.
%set = new SimSet();
%set.add(%idCopy);
%first = 0;
echo((%set.getObject(%first) == %idCopy) @ " " @ (%idCopy.getId() == %id) @ " " @ %set.getCount());
%set.delete();
%object.delete();
%absent = 999999;
%absent.getId();
%missing = -5;
%missing.answer(%first);

trace(1);
pair(%x + 2, 3);
trace(0);
quit();
