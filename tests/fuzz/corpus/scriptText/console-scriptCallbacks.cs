// "onAdd" and "onRemove" of script objects and script groups: the class
// namespace, the id given twice, the fields of the body, a group before its
// members, and objects that delete themselves in either callback.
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
quit();
