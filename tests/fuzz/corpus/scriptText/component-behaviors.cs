// Behavior templates, their fields and instances; adding, removing, ordering
// and finding behaviors on a component, with the behavior callbacks.
new BehaviorTemplate(MoveB) {
   friendlyName = "Mover";
   description = "Moves things.";
   behaviorType = "Motion";
};
MoveB.addBehaviorField(speed, "How fast", float, 10);
MoveB.addBehaviorField(speed, "Declared again", int, 99);
MoveB.addBehaviorField(dir, "Where to", string, "Up", "up down");
MoveB.addBehaviorField(note, "Nothing by default", string);
echo("fields: " @ MoveB.getBehaviorFieldCount());
%first = MoveB.getBehaviorField(0);
echo("field 0: " @ strreplace(%first, "\t", "|") SPC getFieldCount(%first));
echo("field 1: " @ strreplace(MoveB.getBehaviorField(1), "\t", "|") SPC "user data: " @ MoveB.getBehaviorFieldUserData(1));
echo("description: " @ MoveB.getBehaviorFieldDescription(0) SPC "[" @ MoveB.getBehaviorFieldDescription(2) @ "]");
echo("bad index: [" @ MoveB.getBehaviorField(3) @ "] [" @ MoveB.getBehaviorFieldUserData(-1) @ "]");
echo("template: " @ MoveB.friendlyName SPC MoveB.description SPC MoveB.behaviorType SPC BehaviorSet.isMember(MoveB));

new BehaviorTemplate(ReadMe) { description = "notes.txt"; };
echo("description from a file: " @ ReadMe.description);

function MoveB::onBehaviorAdd(%this) { echo("  onBehaviorAdd " @ %this.label SPC %this.Owner.getName()); }
function MoveB::onBehaviorRemove(%this) { echo("  onBehaviorRemove " @ %this.label); }

%a = MoveB.createInstance();
%a.label = "a";
echo("instance: " @ %a.getClassName() SPC %a.template SPC %a.speed SPC %a.dir
     SPC "[" @ %a.note @ "] [" @ %a.Owner @ "]");
%b = MoveB.createInstance();
%b.label = "b";
%c = MoveB.createInstance();
%c.label = "c";

new BehaviorComponent(Thing);
echo("add: " @ Thing.addBehavior(%a) SPC Thing.addBehavior(%b) SPC Thing.addBehavior(%c)
     SPC Thing.addBehavior(NoSuchInstance) SPC Thing.addBehavior(Thing));
function order(%obj)
{
   %text = "";
   for (%i = 0; %i < %obj.getBehaviorCount(); %i++)
      %text = %text @ %obj.getBehaviorByIndex(%i).label;
   return %text;
}
echo("order: " @ order(Thing) SPC "out of range: " @ Thing.getBehaviorByIndex(3) SPC Thing.getBehaviorByIndex(-1));
echo("reOrder: " @ Thing.reOrder(%c) SPC order(Thing) SPC Thing.reOrder(NoSuchInstance));
echo("getBehavior: " @ Thing.getBehavior(moveb).label SPC Thing.getBehavior(ReadMe));

echo("remove without deleting:");
echo("  " @ Thing.removeBehavior(%b, false) SPC order(Thing) SPC isObject(%b) SPC %b.Owner.getName());
echo("  again: " @ Thing.removeBehavior(%b));
new BehaviorComponent(Other);
Other.addBehavior(%b);
echo("  on another: " @ order(Other) SPC %b.Owner.getName());
echo("remove and delete:");
echo("  " @ Thing.removeBehavior(%a) SPC order(Thing) SPC isObject(%a));

echo("a removed behavior's owner once that is deleted:");
%keep = MoveB.createInstance();
%keep.label = "keep";
Other.addBehavior(%keep);
Other.removeBehavior(%keep, false);
echo("  before: " @ %keep.Owner.getName());
Other.delete();
echo("  after: [" @ %keep.Owner @ "] " @ isObject(%b));
%keep.delete();

echo("template methods refuse instances:");
%c.createInstance();
echo("clearing:");
Thing.clearBehaviors();
echo("  " @ Thing.getBehaviorCount() SPC isObject(%c));
Thing.delete();
quit();
