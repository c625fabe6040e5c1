// "onAdd" and "onRemove" of script objects and script groups: the class
// namespace, the id given twice, the fields of the body, a group before its
// members, objects that delete themselves in either callback, and callbacks
// that appear (declared, or in a package) after objects were made without
// them, on names and ids used again.
function Bar::onAdd(%this, %id)
{
   echo("onAdd " @ (%this == %id) SPC %this.getName() SPC %this.colour);
}

function Bar::onRemove(%this, %id)
{
   echo("onRemove " @ (%this == %id) SPC %this.getName());
}

%foo = new ScriptObject(Foo)
{
   class = Bar;
   colour = "red";
};
%foo.delete();

function Outer::onRemove(%this, %id)
{
   echo("group " @ %this.getCount());
}

function Inner::onRemove(%this, %id)
{
   echo("member");
}

%group = new ScriptGroup()
{
   class = Outer;
   new ScriptObject() { class = Inner; };
};
%group.delete();

function Singleton::onAdd(%this, %id)
{
   echo("onAdd deletes it");
   %this.delete();
}

function Singleton::onRemove(%this, %id)
{
   echo("onRemove of the singleton");
}

%once = new ScriptObject(Lonely)
{
   class = Singleton;
   new ScriptObject(LonelyChild);
};
echo("new gave " @ %once SPC isObject(Lonely) SPC isObject(LonelyChild));

function Leaving::onRemove(%this, %id)
{
   echo("onRemove deletes it again");
   %this.delete();
}

%leaving = new ScriptObject() { class = Leaving; };
%leaving.delete();
echo("deleted: " @ isObject(%leaving));

%inGroup = new SimGroup(Holder) {
   new ScriptObject(Held) { class = Leaving; };
};
Holder.delete();
echo("group deleted: " @ isObject(Holder) SPC isObject(Held));
// Made while no callback of theirs exists: nothing runs; declared later, the
// callback runs for objects already there and for a name made again.
%early = new ScriptObject(Early);
function Early::onRemove(%this, %id) { echo("Early onRemove " @ (%this == %id)); }
%early.delete();
%again = new ScriptObject(Early);
echo("same id again: " @ (%again == %early));
function Early::onAdd(%this, %id) { echo("Early onAdd"); }
%again.delete();
new ScriptObject(Early);
Early.delete();

// A package's callbacks come and go with the package, for every object.
package LateCallbacks
{
   function ScriptObject::onAdd(%this, %id) { echo("package onAdd " @ %this.getName()); }
   function ScriptObject::onRemove(%this, %id) { echo("package onRemove " @ %this.getName()); }
};
%plain = new ScriptObject(Plain);
activatePackage(LateCallbacks);
%plain.delete();
%plain = new ScriptObject(Plain);
deactivatePackage(LateCallbacks);
%plain.delete();
%plain = new ScriptObject(Plain);
%plain.delete();
echo("package gone");

// Declared after the objects exist, on a superclass or on a script group's
// class, callbacks run; one of an unrelated namespace does not.
%deep = new ScriptObject(Deep) { class = DeepClass; superclass = DeepBase; };
%box = new ScriptGroup(Box) { class = BoxClass; };
function Unrelated::onRemove(%this, %id) { echo("never"); }
function DeepBase::onRemove(%this, %id) { echo("DeepBase onRemove " @ %this.getName()); }
function BoxClass::onRemove(%this, %id) { echo("BoxClass onRemove " @ %this.getName()); }
%deep.delete();
%box.delete();
quit();
