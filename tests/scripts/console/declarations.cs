// Object declarations: internal names, copying a parent's fields, unknown
// classes, where children go, $instantGroup, declarations inside field
// values, and messages made with newmsg.
function where(%object)
{
   if (RootGroup.isMember(%object))
      return "RootGroup";
   return %object.getGroup().getName();
}

%box = new SimGroup(Box)
{
   new ScriptObject([lid]) { colour = "blue"; };
};
echo("internal name: " @ Box.findObjectByInternalName(lid).colour SPC Box-->lid.colour SPC
     (Box-->lid.getName() $= ""));

new ScriptObject(Template) { class = Shape; sides = 4; };
new ScriptObject(Copy : Template) { colour = "green"; };
echo("copied: " @ Copy.sides SPC Copy.class SPC Copy.colour);
%orphan = new ScriptObject(Orphan : NoSuchParent) { sides = 3; };
echo("still made: " @ isObject(Orphan) SPC Orphan.sides);

function Child::onAdd(%this, %id)
{
   echo("never: a child of an unknown class");
}
%unknown = new NoSuchClass(Nothing) { new ScriptObject() { class = Child; }; };
echo("unknown class: " @ %unknown SPC isObject(Nothing));

new SimGroup(Shelf) { new ScriptObject(OnShelf); };
echo("in a group: " @ where(OnShelf) SPC Shelf.getCount());
new SimSet(Listing) { new ScriptObject(Listed); };
echo("in a set: " @ Listing.isMember(Listed) SPC where(Listed));

new SimGroup(Instant);
$instantGroup = Instant;
new ScriptObject(Top);
new ScriptObject(Holder) { new ScriptObject(Held); };
echo("instant group: " @ where(Top) SPC where(Held) SPC where(Holder));
$instantGroup = Top;
new ScriptObject(NotAGroup);
echo("not a group: " @ where(NotAGroup));
$INSTANTGROUP = Instant;
new ScriptObject(Shouted);
echo("any letter case: " @ where(Shouted));
$instantGroup = "";
new ScriptObject(Cleared);
echo("cleared: " @ where(Cleared));

%a = new ScriptObject(A) { x = new ScriptObject(B); y = 2; };
echo("nested: " @ (%a == A.getId()) SPC (A.x == B.getId()) SPC A.y SPC "[" @ B.y @ "]" SPC where(B));

function Base::onAdd(%this, %argument)
{
   echo("message onAdd, argument: [" @ %argument @ "]");
}
%message = newmsg Message(Hello : Base) {};
echo("message: " @ %message.getType() SPC (%message >= 1027 && %message <= 1089) SPC %message.superclass SPC
     where(%message));
new SimGroup(Mailbox) { new Message(Letter); };
echo("plain message: " @ Letter.getType() SPC (Letter.getId() <= 1089) SPC where(Letter) SPC Mailbox.getCount());
%wrong = newmsg ScriptObject(Hey) {};
echo("newmsg on a script object: " @ %wrong);
// Messages share 63 ids; once they are all taken a new one is refused.
for (%made = 0; %made < 70; %made++)
{
   %extra[%made] = newmsg Message() {};
   if (!%extra[%made])
      break;
}
echo("messages until the ids ran out: " @ %made);
for (%i = 0; %i < %made; %i++)
   %extra[%i].delete();
echo("a message after freeing ids: " @ isObject(newmsg Message() {}));

// Each message names its own declaration's line, also when the object's
// callbacks ran declarations of their own first, and "<input>" for text that
// has no file.
function Noisy::onAdd(%this)
{
   new NoSuchClass(InnerNoise);
}
new ScriptObject(Loud : NoSuchParent) { class = Noisy; };
function Snatched::onComponentAdd(%this, %owner)
{
   new ScriptObject(Noise : NoParentEither);
   if (%owner.getName() $= "Keeper")
      Snatcher.addComponents(%this);
}
new DynamicConsoleMethodComponent(Snatcher);
new DynamicConsoleMethodComponent(Keeper) {
   new DynamicConsoleMethodComponent(Grab) { class = "Snatched"; };
};
eval("new NoSuchClass();");
quit();
