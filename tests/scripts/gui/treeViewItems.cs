// Script items of a tree view without a canvas: ids, paths, removal and the
// reuse of freed ids, case-exact look-up, which inserts rebuild the rows (the
// extent is rows x itemHeight), expansion through ancestors, the messages of
// bad ids and the selection lists with their callbacks.
new GuiControlProfile(GuiTreeViewProfile);
new GuiTreeViewCtrl(T) { Profile = "GuiTreeViewProfile"; itemHeight = 10; };
echo("new: " @ T.getFirstRootItem() SPC T.getItemCount());
%top = T.insertItem(0, "top");
%middle = T.insertItem(%top, "middle");
%item = T.insertItem(%middle, "item");
echo("ids: " @ %top SPC %middle SPC %item);
echo("path: " @ T.getTextToRoot(%item, "/"));
%a = T.insertItem(0, "TOP");
%b = T.insertItem(%a, "MIDDLE");
%c = T.insertItem(%b, "ITEM");
echo("upper path: " @ T.getTextToRoot(%c, "/"));
%long = "";
for (%i = 0; %i < 60; %i++)
   %long = %long @ "abcdefghij";
%d = T.insertItem(%c, %long);
echo("long path length: " @ strlen(T.getTextToRoot(%d, "/")));
echo("find exact: " @ T.findItemByName("ITEM") SPC T.findItemByName("item") SPC T.findItemByName("Item"));

T.clear();
echo("cleared: " @ T.getItemCount() SPC T.getFirstRootItem());
for (%i = 1; %i <= 5; %i++)
   T.insertItem(0, "n" @ %i);
echo("extent with five top items: " @ T.getExtent());
echo("remove 3: " @ T.removeItem(3) SPC T.getItemCount());
echo("reused id: " @ T.insertItem(0, "again"));
echo("others kept: " @ T.getItemText(1) SPC T.getItemText(2) SPC T.getItemText(4) SPC T.getItemText(5) SPC T.getItemText(3));
echo("links: " @ T.getNextSibling(2) SPC T.getPrevSibling(4) SPC T.getNextSibling(5) SPC T.getParent(5));

%rows = T.getExtent();
%child = T.insertItem(1, "under collapsed");
echo("under a collapsed parent: " @ (T.getExtent() $= %rows));
T.expandItem(1);
T.buildVisibleTree(0);
%rows = T.getExtent();
T.insertItem(1, "under expanded");
echo("under an expanded parent: " @ %rows @ " -> " @ T.getExtent());
%deep = T.insertItem(%child, "deep");
%deeper = T.insertItem(%deep, "deeper");
T.expandItem(1, 0);
T.buildVisibleTree(0);
%rows = T.getExtent();
echo("expand deep: " @ T.expandItem(%deeper));
echo("not yet rebuilt: " @ (T.getExtent() $= %rows));
T.buildVisibleTree(0);
echo("after the build: " @ T.getExtent());
echo("value: " @ T.editItem(%deep, "Deep", "v1") SPC T.getItemText(%deep) SPC T.getItemValue(%deep));
T.moveItemDown(%child);
echo("moved down: " @ T.getChild(1) SPC T.getNextSibling(T.getChild(1)));
T.moveItemUp(%child);
echo("moved up: " @ T.getChild(1));
T.removeAllChildren(1);
echo("children removed: " @ T.getChild(1) SPC T.getItemCount());

echo("-- messages");
echo(T.insertItem(99, "x"));
echo(T.insertItem(3, "x") SPC T.removeItem(3) SPC T.insertItem(3, "x"));
echo(T.editItem(999, "a", "b"));
echo(T.getChild(999) SPC T.getParent(999) SPC T.getNextSibling(999) SPC T.getPrevSibling(999));
echo("[" @ T.getItemText(999) @ "][" @ T.getItemValue(999) @ "]");
T.moveItemUp(1);
T.moveItemUp(999);
T.moveItemDown(999);
%last = T.insertItem(1, "last child");
T.moveItemDown(%last);
echo(T.expandItem(999));
echo("[" @ T.getTextToRoot(999, "/") @ "]");

echo("-- selection");
function T::onSelect(%this, %id) { echo("  onSelect " @ %id); }
function T::onInspect(%this, %id) { echo("  onInspect " @ %id); }
function T::onUnSelect(%this, %id) { echo("  onUnSelect " @ %id); }
function T::onClearSelection(%this) { echo("  onClearSelection"); }
T.clear();
T.insertItem(0, "one");
T.insertItem(0, "two");
T.insertItem(0, "three");
T.selectItem(1);
T.selectItem(2);
echo("list: [" @ T.getSelectedItemList() @ "] " @ T.getSelectedItemsCount() SPC T.getSelectedItem() SPC T.getSelectedObject());
T.selectItem(2, 0);
echo("after deselect: [" @ T.getSelectedItemList() @ "]");
T.clearSelection();
echo("cleared: [" @ T.getSelectedItemList() @ "] " @ T.getSelectedItemsCount());
T.MultipleSelections = 0;
T.addSelection(1);
T.addSelection(2);
echo("single: " @ T.getSelectedItemsCount() SPC "[" @ T.getSelectedItemList() @ "]");
T.MultipleSelections = 1;
T.clearSelection();
for (%i = 1000; %i < 2000; %i++)
   T.addSelection(%i);
%list = T.getSelectedItemList();
echo("1000 ids: " @ getWordCount(%list) SPC getWord(%list, 0) SPC getWord(%list, 999));
quit();
