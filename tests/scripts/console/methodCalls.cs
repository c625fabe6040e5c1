// A method call on an object held as its id reaches a script method with its
// arguments read where they lie; any other call takes the general road. Both
// give the same answers, messages and this-objects.
function Box::put(%this, %a, %b) { %this.total = %this.total + %a; return %this.getName() @ ":" @ %this.total @ ":" @ %b; }
function Box::self(%this) { return %this; }
function Box::inner(%this, %other) { return %other.self() @ "/" @ %this.self(); }
function Box::vanish(%this) { %this.delete(); return "gone " @ isObject(%this); }

%box = new ScriptObject(BoxOne) { class = Box; total = 0; };
%other = new ScriptObject() { class = Box; total = 100; };
%id = %box.getId();

// The object given as its id, by name, as id text, as a float, or not at all.
echo("by id: " @ %box.put(1, "x") @ " " @ %id.put(2) @ " " @ BoxOne.put(3, 4, 5));
echo("by text: " @ ("" @ %id).put(4) @ " " @ (%id + 0.0).put(5) @ " " @ (%id @ " ").put(6));
echo("missing: [" @ (999999).put(1) @ "] [" @ (-1).put(1) @ "] [" @ "".put(1) @ "]");

// A native method, and a method of another file.
echo("native: " @ (%box.getId() == %id) @ " " @ %box.getClassName());
eval("function Box::elsewhere(%this, %n) { return \"elsewhere \" @ %this.total @ \" \" @ %n; }");
echo(%box.elsewhere(7) @ " / " @ BoxOne.elsewhere());

// The this-object of the caller comes back after each call, even when the
// arguments themselves call methods.
echo("this-objects: " @ (%box.inner(%other) $= (%other @ "/" @ %box)) @ " " @ %other.put(%box.put(1).total, %other.self() == %other));
function Box::chain(%this) { %r = %this.inner(%this); return (%this.self() == %this) @ " " @ (%r $= (%this @ "/" @ %this)); }
echo("chained: " @ %box.chain());

// A site that once reached a native method takes the general road from then
// on, whatever the value stacks hold.
for (%i = 0; %i < 3; %i++)
{
   %made = new ScriptObject() { class = Box; total = %i * 0.5; };
   %seen = %seen @ %made.getClassName() @ %made.put(1 + %made.getId() - %made.getId()) @ " ";
   %made.delete();
}
echo("native again: " @ %seen @ isObject(%made));

// An object deleted in its own method.
echo("vanished: " @ %other.vanish() @ " " @ isObject(%other) @ " " @ %box.put(0));
echo("done");
quit();
