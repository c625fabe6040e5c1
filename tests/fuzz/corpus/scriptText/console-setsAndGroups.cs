// Membership of sets and ownership of groups: adding twice, deleting members,
// the methods' messages, moving between groups, reordering, deleting a tree,
// and groups that would hold their own ancestors.
function names(%set)
{
   %text = "";
   for (%i = 0; %i < %set.getCount(); %i++)
      %text = %text @ %set.getObject(%i).getName() @ " ";
   return %text;
}

%set = new SimSet(Listing);
%a = new SimObject(SA);
%b = new SimObject(SB);
%set.add(%a, %b, %a);
echo("after adding twice: " @ %set.getCount());
%b.delete();
echo("after a deletion: " @ %set.getCount() @ " " @ %set.isMember(%a));

%set.add(nobody);
%set.remove(%a, nobody);
echo("[" @ %set.getObject(-1) @ "] [" @ %set.getObject(5) @ "]");
echo("[" @ %set.isMember(nobody) @ "]");
echo("after removing: " @ %set.getCount() @ " " @ %set.isMember(%a));

// Moving an object from one group to another.
%ga = new SimGroup(GA);
%gb = new SimGroup(GB);
%m = new SimObject(Moved);
%ga.add(%m);
%gb.add(%m);
echo(%ga.isMember(%m) SPC %gb.isMember(%m) SPC (%m.getGroup() == %gb.getId()) SPC nameToID("GA/Moved")
     SPC isObject("GB/Moved"));

// Reordering.
%order = new SimSet();
%order.add(new SimObject(R1), new SimObject(R2), new SimObject(R3), new SimObject(R4));
%order.bringToFront(R3);
echo(names(%order));
%order.pushToBack(R1);
echo(names(%order));
%order.reorderChild(R4, R2);
echo(names(%order));
%order.pushToBack(R1);
echo(names(%order));
%order.clear();
echo("cleared: " @ %order.getCount() @ " " @ isObject(R1));

// Deleting a group deletes its tree; what a set inside it only lists survives.
%top = new SimGroup(Top) {
   new SimGroup(Middle) {
      new SimObject(Bottom);
   };
   new SimSet(InnerSet);
};
%loose = new SimObject(Loose);
InnerSet.add(%loose, Bottom);
echo(Top.getCount() SPC Middle.getCount() SPC InnerSet.getCount() SPC isObject("Top/Middle/Bottom"));
%top.delete();
echo(isObject(Top) SPC isObject(Middle) SPC isObject(Bottom) SPC isObject(InnerSet) SPC isObject(Loose));

// Internal names.
%outer = new SimGroup() {
   new SimSet() {
      internalName = "nested";
   };
};
echo((%outer.findObjectByInternalName(nested) != 0) SPC (%outer.findObjectByInternalName(nested, true) != 0)
     SPC %outer.findObjectByInternalName(missing, true) SPC (%outer-->nested == %outer.findObjectByInternalName(nested)));

// A group cannot take its ancestor; deleting the outer one still ends.
ActionMapGroup.add(ClientGroup);
ClientGroup.add(ActionMapGroup);
ClientGroup.add(ClientGroup);
ClientGroup.add(RootGroup);
echo(ClientGroup.getGroup() SPC ActionMapGroup.getGroup());
ActionMapGroup.delete();
echo(isObject(ActionMapGroup) SPC isObject(ClientGroup));
quit();
