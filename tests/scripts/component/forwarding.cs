// Method calls on a component reach its enabled children of the forwarding
// kind, last child first, then the object: on every road through
// Con::execute, and from script code when only the children have the method.
function CA::foo(%this, %a, %b) { echo("  CA foo " @ %a @ " " @ %b); }
function CB::foo(%this, %a, %b) { echo("  CB foo " @ %a @ " " @ %b); }
function Own::foo(%this, %a, %b) { echo("  Own foo " @ %a @ " " @ %b); return "own result"; }
function CA::onlyChildren(%this) { echo("  CA onlyChildren"); }
function CB::onlyChildren(%this) { echo("  CB onlyChildren"); }
function Plain::foo(%this) { echo("  Plain foo"); }

new DynamicConsoleMethodComponent(CA);
new DynamicConsoleMethodComponent(CB);
new SimComponent(Plain);
new DynamicConsoleMethodComponent(Own);
echo("attach: " @ Own.addComponents(CA, CB, Plain, CA, Nobody) SPC Own.getComponentCount());
echo("children: " @ (Own.getComponent(0) == CA.getId()) SPC (Own.getComponent(1) == CB.getId())
     SPC (Own.getComponent(2) == Plain.getId()));

echo("callMethod:");
Own.callMethod("foo", 1, 2);
echo("call:");
echo("  result: " @ Own.call("foo", 3, 4));
echo("script code, the object has it:");
Own.foo(5, 6);
echo("script code, only children have it:");
Own.onlyChildren();
echo("schedule:");
Own.schedule(0, "foo", 7, 8);
function afterSchedule()
{
   echo("a disabled child gets nothing:");
   CB.setEnabled(false);
   Own.call("foo", 9, 10);
   echo("enabled again through the field:");
   CB.Enabled = true;
   echo("  field: " @ CB.Enabled);
   Own.call("foo", 11, 12);
   echo("removed: " @ Own.removeComponents(CA, Nothing) SPC Own.getComponentCount());
   Own.call("foo", 13, 14);
   echo("bad index: " @ Own.getComponent(7));
   Own.delete();
   echo("after deleting the owner: " @ isObject(CB) SPC isObject(Plain) SPC isObject(CA));
   quit();
}
schedule(10, 0, afterSchedule);
