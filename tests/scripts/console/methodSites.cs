// A method call's site keeps what the object's namespace gave until a
// namespace changes: each call below runs through one site, while methods
// are declared again, packages come and go, objects change class, go, and
// give their ids to others.
function describe(%object)
{
   return %object.kind();
}

function Apple::kind(%this) { return "apple"; }
function Pear::kind(%this) { return "pear"; }

%a = new ScriptObject() { class = Apple; };
%p = new ScriptObject() { class = Pear; };
echo("objects of two classes: " @ describe(%a) SPC describe(%p) SPC describe(%a));

// Declared again, and declared where there was none.
function Apple::kind(%this) { return "new apple"; }
echo("declared again: " @ describe(%a));
%q = new ScriptObject() { class = Quince; };
echo("no method: [" @ describe(%q) @ "]");
function Quince::kind(%this) { return "quince"; }
echo("declared later: " @ describe(%q));

// Packages over the class's method, each in turn and stacked.
package Ripe
{
   function Apple::kind(%this) { return "ripe " @ Parent::kind(%this); }
};
package Rotten
{
   function Apple::kind(%this) { return "rotten " @ Parent::kind(%this); }
};
activatePackage(Ripe);
echo("one package: " @ describe(%a));
activatePackage(Rotten);
echo("two packages: " @ describe(%a));
deactivatePackage(Ripe);
echo("the other gone: " @ describe(%a));
deactivatePackage(Rotten);
echo("none: " @ describe(%a) SPC describe(%p));

// An object's name comes before its class.
function Named::kind(%this) { return "named " @ %this.getName(); }
%n = new ScriptObject(Named) { class = Apple; };
echo("by name: " @ describe(%n) SPC describe(Named) SPC describe(%p));

// A deleted object leaves nothing behind for the site.
%gone = %p.getId();
%p.delete();
echo("deleted: [" @ describe(%gone) @ "]");

// An id given again: after deleteDataBlocks the next datablock takes the
// first id, with a namespace of its own.
function FirstData::kind(%this) { return "first data"; }
function SecondData::kind(%this) { return "second data"; }
datablock SimDataBlock(FirstData) { value = 1; };
%id = FirstData.getId();
echo("datablock: " @ describe(%id));
deleteDataBlocks();
datablock SimDataBlock(SecondData) { value = 2; };
echo("id given again: " @ (SecondData.getId() == %id) SPC describe(%id));
quit();
