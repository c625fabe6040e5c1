// The registry's tables and the groups' name lists through registrations and
// removals that run script: objects renamed, moved to another group or
// deleting others from their own callbacks, names and ids used again, sets
// and groups left holding deleted objects, and callbacks brought by a package
// after the objects were made.
function found(%name)
{
   return isObject(%name) ? %name.getId() : "none";
}

new SimGroup(Shelf);
new SimGroup(Crate);
new SimSet(Watch);

// onAdd renames the object and moves it to another group: both name lists
// follow, and the declaration leaves it in the group onAdd chose.
function Renamed::onAdd(%this)
{
   %this.setName("AfterAdd");
   Crate.add(%this);
}
%renamed = new ScriptObject(BeforeAdd) { class = Renamed; };
echo("renamed in onAdd: " @ found(BeforeAdd) SPC (found(AfterAdd) == %renamed) SPC
     isObject("RootGroup/AfterAdd") SPC isObject("Crate/AfterAdd") SPC %renamed.getGroup().getName());

// onRemove deletes a sibling listed in the same group and in a set, and the
// object removed now is out of both name lists at once.
function Dragging::onRemove(%this)
{
   echo("removing " @ %this.getName() @ ", sibling there: " @ isObject(Sibling));
   if (isObject(Sibling))
      Sibling.delete();
}
%first = new ScriptObject(Dragger) { class = Dragging; };
%second = new ScriptObject(Sibling);
Shelf.add(%first);
Shelf.add(%second);
Watch.add(%first);
Watch.add(%second);
%first.delete();
echo("after the drag: " @ isObject(%first) SPC isObject(%second) SPC found(Dragger) SPC found(Sibling) SPC
     Shelf.getCount() SPC Watch.getCount() SPC isObject("Shelf/Sibling"));

// A member's onRemove deletes its own group: the group goes once the member
// has left it, and nothing of either stays findable.
function Wrecker::onRemove(%this)
{
   echo("wrecking " @ %this.getGroup().getName());
   %this.getGroup().delete();
}
new SimGroup(Doomed) { new ScriptObject(Wreck) { class = Wrecker; }; new ScriptObject(Bystander); };
Wreck.delete();
echo("group wrecked: " @ found(Doomed) SPC found(Wreck) SPC found(Bystander));

// Names used again, in any letter case, after their objects were deleted,
// with many objects coming and going so the tables grow and shrink.
for (%i = 0; %i < 3000; %i++)
{
   %made[%i] = new ScriptObject("Churn" @ %i);
   if (%i % 3 == 0)
      %made[%i].delete();
}
%missing = 0;
for (%i = 0; %i < 3000; %i++)
{
   if (isObject("CHURN" @ %i) != (%i % 3 != 0))
      %missing++;
}
%reused = new ScriptObject(churn0);
%old = %made[0];
echo("churn: " @ %missing SPC (found(CHURN0) == %reused) SPC isObject(%old) SPC (%reused != %old));
for (%i = 0; %i < 3000; %i++)
{
   if (isObject(%made[%i]))
      %made[%i].delete();
}
%reused.delete();
echo("all gone: " @ isObject(Churn1) SPC isObject(Churn2999) SPC isObject(churn0));

// A deleted object's id is not given again; a new object under a deleted
// object's name is that name's object.
%a = new ScriptObject(Twice);
%aId = %a.getId();
%a.delete();
%b = new ScriptObject(Twice);
echo("name again: " @ (found(Twice) == %b) SPC (%b.getId() != %aId) SPC isObject(%aId));
%b.delete();

// Callbacks a package brings after the objects exist reach their removal.
%late = new ScriptObject(Late) { class = Packaged; };
Shelf.add(%late);
package LateCallbacks
{
   function Packaged::onRemove(%this)
   {
      echo("packaged onRemove of " @ %this.getName() @ " in " @ %this.getGroup().getName());
   }
};
activatePackage(LateCallbacks);
%late.delete();
deactivatePackage(LateCallbacks);
echo("late: " @ found(Late) SPC Shelf.getCount());
quit();
