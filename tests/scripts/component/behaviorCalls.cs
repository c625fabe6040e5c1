// Method calls on a behavior component: a method its behaviors' template
// defines in script runs on each behavior in order, then on the enabled child
// components, then once on the object, from script code, "call" and
// "schedule" alike. Native methods are never forwarded to behaviors.
new BehaviorTemplate(MoveB);
MoveB.addBehaviorField(speed, "How fast", float, 10);
function MoveB::move(%this, %step) { echo("  " @ %this.label @ " move " @ %step); }
function MoveB::askOwner(%this)
{
   echo("  " @ %this.label @ " asks its owner");
   %this.Owner.move("from " @ %this.label);
   %this.Owner.call("move", "called by " @ %this.label);
}
function MoveB::leave(%this)
{
   echo("  " @ %this.label @ " removes itself");
   %this.Owner.removeBehavior(%this);
}
function Kid::move(%this, %step) { echo("  kid move " @ %step); }
function Thing::move(%this, %step) { echo("  Thing move " @ %step); }

function behavior(%label)
{
   %instance = MoveB.createInstance();
   %instance.label = %label;
   return %instance;
}

new BehaviorComponent(Thing);
Thing.addBehavior(behavior("a"));
Thing.addBehavior(behavior("b"));
new DynamicConsoleMethodComponent(Kid);
Thing.addComponents(Kid);

echo("script code:");
Thing.move(1);
echo("call:");
Thing.call("move", 2);
echo("callMethod:");
Thing.callMethod("move", 3);
echo("native methods stay on the object:");
Thing.setName("Renamed");
echo("  names: [" @ Renamed.getBehaviorByIndex(0).getName() @ "] " @ Renamed.getName()
     SPC (Renamed.getId() == Renamed.call("getId")));
Renamed.setName("Thing");
echo("a behavior asks its owner:");
Thing.getBehaviorByIndex(0).label = "asker";
Thing.askOwner();
echo("a behavior removes itself:");
Thing.call("leave");
echo("  left: " @ Thing.getBehaviorCount());

echo("saved behaviors made again:");
new BehaviorComponent(Loaded) {
   _behavior0 = "MoveB\tspeed\t25";
   _behavior1 = "NoSuchBehavior";
   _behavior2 = "MoveB";
};
echo("  " @ Loaded.getBehaviorCount() SPC Loaded.getBehaviorByIndex(0).speed SPC Loaded.getBehaviorByIndex(1).speed
     SPC "[" @ Loaded._behavior0 @ Loaded._behavior1 @ "]");
function Handled::onBehaviorMissing(%this, %name) { echo("  onBehaviorMissing " @ %name); }
new BehaviorComponent(Handled) { _behavior0 = "Gone\tspeed\t3"; };
echo("  " @ Handled.getBehaviorCount() SPC "[" @ Handled._behavior0 @ "]");

echo("scheduled, then the object is deleted with its behaviors:");
Thing.addBehavior(behavior("c"));
Thing.schedule(0, "move", 4);
function finish()
{
   %behavior = Thing.getBehaviorByIndex(0);
   Thing.delete();
   echo("  gone: " @ isObject(Thing) SPC isObject(%behavior) SPC isObject(Kid));
   Loaded.delete();
   Handled.delete();
   quit();
}
schedule(10, 0, finish);
