// A behavior instance no component takes stays registered outside every
// group; the object world's shut-down must still free it.
new BehaviorTemplate(LoneBehavior) { friendlyName = "Lone"; };
LoneBehavior.addBehaviorField("speed", "how fast", "float", "1.5");
echo(LoneBehavior.createInstance() > 0);
