// Numbers kept beside texts (dynamic fields, call arguments, results) and
// objects found by id must always answer as the text itself would: after the
// text changes, when it is longer than 255 characters, when its float narrows,
// and when the object behind an id is gone.
function timesThree(%x)
{
   return %x * 3;
}
function third()
{
   return 1 / 3;
}
function ScriptObject::answer(%this)
{
   return %this.g;
}

%o = new ScriptObject(CachedNumbersFields);

// A field that held a number and then a text reads as the new text.
%o.f = 7;
echo("number: " @ (%o.f + 1) @ " " @ (%o.f | 0));
%o.f = "abc";
echo("text: " @ (%o.f + 1) @ " " @ (%o.f | 0) @ " " @ %o.f);
%o.f = "3.5x";
echo("number first: " @ (%o.f + 1) @ " " @ (%o.f | 0));
%o.f = 12;
echo("shorter: " @ %o.f @ " " @ (%o.f * 2));
%o.f[1 + 1] = 3 + 4;
%o.g = %o.f2 @ "1";
echo("indexed: " @ (%o.f2 + 1) @ " joined: " @ (%o.g + 1) @ " " @ (%o.g | 0));

// A field reads its text as a number whatever its length; a variable or an
// argument holding more than 255 characters reads as 0. A short value after a
// long one (in the same buffer) reads as itself again.
%padded = "42";
while (strlen(%padded) < 255)
   %padded = "0" @ %padded;
%o.f = %padded;
echo("255: field " @ (%o.f + 1) @ " variable " @ (%padded + 1));
%o.f = "0" @ %padded;
%copied = %o.f;
echo("256: field " @ (%o.f + 1) @ " " @ (%o.f | 0) @ " variable " @ (%copied + 1) @ " " @ (%copied | 0)
     @ " argument " @ timesThree(%o.f));
%o.f = "41";
echo("after long: " @ (%o.f + 1) @ " " @ strlen(%o.f));

// A float made into text narrows to what the text says, wherever it goes.
%o.f = 1 / 3;
echo("field: " @ %o.f @ " " @ (%o.f * 3));
echo("argument: " @ timesThree(1 / 3) @ " result: " @ (third() * 3));
%o.f = 16777217;
echo("wide int: " @ %o.f @ " " @ (%o.f | 0) @ " " @ (%o.f + 0));
%o.f = -0.5;
echo("negative: " @ %o.f @ " " @ (%o.f | 0) @ " " @ (%o.f * 2));

// Fields copied from a parent bring their values, numbers included.
%copy = new ScriptObject(CachedNumbersCopy : CachedNumbersFields);
%copy.f = %copy.f + 1;
echo("copy: " @ %copy.f @ " original: " @ %o.f);

// An id, a name and an id made into text name the same object.
%named = new ScriptObject(CachedNumbersNamed) { g = 5; };
%id = %named.getId();
%text = "" @ %id;
echo("by id: " @ %id.g @ " by name: " @ CachedNumbersNamed.g @ " by text: " @ %text.g);
// Ids held as numbers; numbers naming no object are vectors of one word.
%asInt = %id | 0;
%asFloat = %id * 1;
%asInt.h = 6;
%asFloat.t = "a" @ %asInt.h;
%five = 5;
%half = 0.5;
%negativeZero = -0.0;
echo("held as numbers: " @ %asInt.g @ " " @ %asFloat.h @ " " @ %id.t @ " no object: " @ %five.x @ "|" @ %five.y @ " "
     @ %half.x @ " " @ %negativeZero.x);

// Once the object is deleted its id finds nothing, even straight after a use.
for (%i = 0; %i < 3; %i++)
   %sum = %sum + %id.answer();
echo("calls: " @ %sum);
%named.delete();
echo("deleted: [" @ %id.g @ "] [" @ isObject(%id) @ "]");
%id.g = 9;
echo("[" @ %id.answer() @ "]");
%fresh = new ScriptObject() { g = 11; };
echo("fresh object has a new id: " @ (%fresh.getId() != %id) @ " " @ %fresh.answer() @ " [" @ %id.g @ "]");
quit();
