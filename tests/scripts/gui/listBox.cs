// List boxes without a canvas: selection ranges, the selected-items text,
// clearing without callbacks, finding with and without letter case, bad
// indexes and colours changing nothing, single selection, and inserting.
new GuiControlProfile(ListProfile);
new GuiListBoxCtrl(LB) { Profile = "ListProfile"; };
function LB::onSelect(%this, %index, %text)
{
   if ($quiet)
      return;
   echo("  onSelect " @ %index @ " [" @ %text @ "]");
}
function LB::onUnSelect(%this, %index, %text)
{
   echo("  onUnSelect " @ %index @ " [" @ %text @ "]");
}
for (%i = 0; %i < 8; %i++)
   LB.addItem("item" @ %i);
$quiet = true;
LB.setCurSelRange(3, 1);
echo("setCurSelRange(3, 1) [" @ LB.getSelectedItems() @ "] count " @ LB.getSelCount());
LB.clearSelection();
LB.setCurSelRange(5);
echo("setCurSelRange(5) [" @ LB.getSelectedItems() @ "] lowest " @ LB.getSelectedItem());
LB.clearSelection();
echo("clearSelection [" @ LB.getSelectedItems() @ "] lowest " @ LB.getSelectedItem());
LB.setCurSelRange(-4, 99);
echo("a range held to the items: " @ LB.getSelCount());
LB.clearSelection();
LB.setSelected(6);
echo("one item [" @ LB.getSelectedItems() @ "]");
$quiet = false;
LB.setSelected(6, false);
echo("findItemText ITEM5 " @ LB.findItemText("ITEM5") @ ", case-sensitive " @ LB.findItemText("ITEM5", true) @ ", item5 " @ LB.findItemText("item5", true));

echo("-- bad arguments change nothing");
LB.setCurSel(8);
LB.setCurSel(-2);
LB.setSelected(8);
LB.setSelected(-1, false);
echo("[" @ LB.getItemText(8) @ "]");
LB.deleteItem(8);
LB.setItemColor(9, "1 0 0");
LB.setItemColor(0, "1 0");
LB.clearItemColor(9);
LB.setItemText(9, "x");
LB.addItem("colourless", "1 0");
LB.addItem("too many", "1 0 0 1");
echo("findItemText empty " @ LB.findItemText(""));
echo("still " @ LB.getItemCount() @ " items, " @ LB.getSelCount() @ " selected");
LB.addItem("red", "1\t0\n0");
echo("a colour with tabs and newlines: " @ LB.getItemCount() @ " [" @ LB.getItemText(8) @ "]");

echo("-- single selection");
LB.setMultipleSelection(false);
LB.setCurSel(1);
LB.setCurSel(4);
echo("selected [" @ LB.getSelectedItems() @ "]");
LB.setCurSel(4);
LB.setCurSel(-1);
echo("after -1 [" @ LB.getSelectedItems() @ "]");

echo("-- items");
LB.insertItem("last", 100);
LB.insertItem("first", -5);
LB.setItemText(1, "renamed");
echo(LB.getItemCount() @ " items: [" @ LB.getItemText(0) @ "] [" @ LB.getItemText(1) @ "] [" @ LB.getItemText(10) @ "]");
LB.setMultipleSelection(true);
LB.setCurSel(2);
LB.setCurSel(5);
LB.deleteItem(2);
echo("deleting a selected item: [" @ LB.getSelectedItems() @ "] of " @ LB.getItemCount());
LB.clearItems();
echo("clearItems: " @ LB.getItemCount() @ " " @ LB.getSelCount() @ " [" @ LB.getSelectedItems() @ "]");
quit();
