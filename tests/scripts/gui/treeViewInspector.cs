// Inspector trees without a canvas: "open" on a set or (for any other object)
// the root group, the rows' texts, the children built on expansion, items of
// deleted objects dropped at the next build without deleting anything else
// (also members of a deleted plain set that other groups own), explicit
// removal deleting the object, set order following "moveItemDown", selection
// by object id, "deleteSelection", "lockSelection" and the item limit.
new GuiControlProfile(GuiTreeViewProfile);
new GuiTreeViewCtrl(T) { Profile = "GuiTreeViewProfile"; };
function T::onDefineIcons(%this) { return true; }

new SimGroup(Level);
T.open(Level);
echo("open a group: " @ T.getItemCount() SPC (T.getItemValue(1) == Level.getId()));
echo("[" @ T.getItemText(1) @ "]");
echo(T.editItem(1, "a", "b"));
echo("[" @ T.getTextToRoot(1, "/") @ "]");
echo("find: " @ (T.findItemByObjectId(Level.getId()) == 1) SPC T.findItemByObjectId(123456) SPC T.findItemByName("Level"));

new ScriptObject(Loose);
T.open(Loose);
echo("open a non-set: " @ (T.getItemValue(1) == RootGroup.getId()));

echo("-- stale items");
new SimGroup(Holder) { new ScriptObject(First); new ScriptObject(Second); };
T.open(Holder);
T.expandItem(1);
T.buildVisibleTree(0);
echo("expanded: " @ T.getItemCount() SPC T.getExtent());
Second.delete();
T.buildVisibleTree(0);
echo("after a deleted member: " @ T.getItemCount() SPC isObject(First));
echo("removeItem deletes: " @ T.removeItem(2) SPC isObject(First) SPC T.getItemCount());
T.removeItem(1);
echo("and the top: " @ isObject(Holder) SPC T.getItemCount());

new SimGroup(G) { new ScriptObject(A); new ScriptObject(B); };
new SimSet(S);
S.add(A);
S.add(B);
T.open(S);
T.expandItem(1);
T.buildVisibleTree(0);
echo("set shown: " @ T.getItemCount());
T.moveItemDown(2);
echo("moveItemDown reorders: " @ (S.getObject(0) == B.getId()) SPC (T.getChild(1) == 3));
S.delete();
T.buildVisibleTree(0);
echo("set deleted: " @ isObject(A) SPC isObject(B) SPC T.getItemCount() SPC G.getCount());

echo("-- selection");
function T::onSelect(%this, %id) { echo("  onSelect " @ %id.getName()); }
function T::onAddSelection(%this, %id) { echo("  onAddSelection " @ %id.getName()); }
function T::onUnSelect(%this, %id) { echo("  onUnSelect " @ %id.getName()); }
function T::onDeleteSelection(%this) { echo("  onDeleteSelection"); }
function T::onObjectDeleteCompleted(%this) { echo("  onObjectDeleteCompleted"); }
function T::onClearSelection(%this) { echo("  onClearSelection"); }
T.open(G);
T.addSelection(B.getId());
echo("by object id before its row: [" @ (T.getSelectedItemList() $= (B.getId() @ " ")) @ "] " @ T.getSelectedItemsCount());
T.expandItem(1);
T.buildVisibleTree(0);
echo("after the build: " @ T.getSelectedItemsCount() SPC (T.findItemByObjectId(B.getId()) > 0));
T.clearSelection();
T.selectItem(T.findItemByObjectId(A.getId()));
echo("selected object: " @ (T.getSelectedObject() == A.getId()));
T.lockSelection();
echo("locked: " @ A.locked);
T.lockSelection(0);
echo("unlocked: " @ A.locked);
T.addSelection(1);
T.deleteSelection();
echo("deleted: " @ isObject(A) SPC isObject(G) SPC T.getSelectedItemsCount() SPC "[" @ T.getSelectedItemList() @ "]");

echo("-- item limit");
T.clear();
%top = T.insertItem(0, "top");
for (%i = 1; %i < 32767; %i++)
   T.insertItem(%top, "x");
echo("full: " @ T.getItemCount());
echo(T.insertItem(%top, "one too many"));
T.removeItem(500);
echo("freed id: " @ T.insertItem(%top, "fits"));
quit();
