// Components come and go while they are attached: deleted children leave the
// list at once, a forwarded method may delete the next child or the owner,
// and deleting the owner deletes its children. Children are also attached by
// the arguments and the body of a "new" declaration.
// The owner of a "new" declaration's arguments is not registered yet.
function ownerName(%owner) { return isObject(%owner) ? %owner.getName() : "an object being made"; }
function Kid::onComponentAdd(%this, %owner) { echo("  " @ %this.getName() @ " added to " @ ownerName(%owner)); }
function Kid::onComponentRemove(%this, %owner) { echo("  " @ %this.getName() @ " removed from " @ %owner.getName()); }
function Kid::ping(%this) { echo("  ping " @ %this.getName()); }
function Killer::ping(%this) { echo("  ping Killer, deleting K3"); K3.delete(); }
function Suicide::ping(%this) { echo("  ping Suicide, deleting the owner"); Owner.delete(); }
function Owner::ping(%this) { echo("  ping Owner"); }

function kid(%name)
{
   return new DynamicConsoleMethodComponent(%name) { class = "Kid"; };
}

echo("declared with arguments:");
kid(K1);
kid(K2);
new DynamicConsoleMethodComponent(Owner, K1, K2, NoSuchThing);
echo("count: " @ Owner.getComponentCount());
echo("a child deleted while attached:");
K1.delete();
echo("count: " @ Owner.getComponentCount() SPC (Owner.getComponent(0) == K2.getId()));
Owner.call("ping");

echo("a forwarded method deletes the next child:");
kid(K3);
new DynamicConsoleMethodComponent(Killer);
Owner.addComponents(K3, Killer);
Owner.call("ping");
echo("count: " @ Owner.getComponentCount() SPC isObject(K3));

echo("refused: itself, its owner, a child of another:");
new DynamicConsoleMethodComponent(Other);
kid(Taken);
Other.addComponents(Taken);
Owner.addComponents(Owner, Taken);
K2.addComponents(Owner);
echo("counts: " @ Owner.getComponentCount() SPC Other.getComponentCount() SPC K2.getComponentCount());

echo("a forwarded method deletes the owner:");
new DynamicConsoleMethodComponent(Suicide);
Owner.addComponents(Suicide);
Owner.call("ping");
echo("gone: " @ isObject(Owner) SPC isObject(Suicide) SPC isObject(K2) SPC isObject(Killer));

echo("declared in the body:");
%tree = new DynamicConsoleMethodComponent(Tree) {
   new DynamicConsoleMethodComponent(Leaf1) { class = "Kid"; };
   new DynamicConsoleMethodComponent(Leaf2) { class = "Kid"; Enabled = "0"; };
   new ScriptObject(NotAComponent);
};
echo("count: " @ Tree.getComponentCount() SPC (Tree.getComponent(1) == Leaf2.getId()) SPC Leaf2.Enabled);
Tree.callMethod("ping");
Tree.delete();
echo("gone: " @ isObject(Leaf1) SPC isObject(Leaf2) SPC isObject(NotAComponent));
Other.delete();
NotAComponent.delete();
quit();
