// Text lists without a canvas: a new list, adding rows at an index (negative
// goes first, past the end appends), repeated ids acting on the first row,
// stable sorts by column and numerically, and the selection's callbacks.
new GuiTextListCtrl(Fresh);
echo("new: " @ Fresh.rowCount() @ " " @ Fresh.getSelectedId() @ " columns " @ Fresh.columns);

function fill()
{
   TL.clear();
   TL.addRow(1, "a");
   TL.addRow(2, "b");
   TL.addRow(3, "c");
}
function rows()
{
   %text = "";
   for (%i = 0; %i < TL.rowCount(); %i++)
      %text = %text @ "[" @ TL.getRowId(%i) @ ":" @ TL.getRowText(%i) @ "]";
   return %text;
}
new GuiTextListCtrl(TL);
echo("-- addRow");
fill();
echo("(5, x TAB y, 0) returns " @ TL.addRow(5, "x\ty", 0) @ " " @ rows());
fill();
echo("(6, z, 99) returns " @ TL.addRow(6, "z", 99) @ " " @ rows());
fill();
echo("(7, w, -2) returns " @ TL.addRow(7, "w", -2) @ " " @ rows());
echo("outside: " @ TL.getRowId(9) @ " [" @ TL.getRowText(-1) @ "]");

echo("-- repeated ids");
TL.clear();
TL.addRow(7, "first");
TL.addRow(7, "second");
echo("getRowNumById " @ TL.getRowNumById(7) @ ", getRowTextById " @ TL.getRowTextById(7));
TL.setRowById(7, "replaced");
echo("setRowById " @ rows());
TL.setRowActive(7, 0);
echo("setRowActive " @ TL.isRowActive(7) @ " " @ TL.isRowActive(7) @ " row 1 " @ TL.getRowText(1));
TL.removeRowById(7);
echo("removeRowById " @ rows() @ " active " @ TL.isRowActive(7));
TL.setRowById(42, "new");
echo("setRowById(42) appends " @ rows());
echo("findTextIndex NEW " @ TL.findTextIndex("NEW") @ ", none " @ TL.findTextIndex("zzz") @ ", getRowNumById(3) " @ TL.getRowNumById(3));

echo("-- sorting");
TL.clear();
TL.addRow(1, "x\t10\tb");
TL.addRow(2, "y\t10\ta");
TL.sort(1);
echo("by column 1: " @ TL.getRowId(0) @ " " @ TL.getRowId(1));
TL.clear();
TL.addRow(1, "10");
TL.addRow(2, "9");
TL.addRow(3, "abc");
TL.sortNumerical(0);
echo("numerically: " @ TL.getRowId(0) @ " " @ TL.getRowId(1) @ " " @ TL.getRowId(2));
TL.sortNumerical(0, false);
echo("descending: " @ TL.getRowId(0) @ " " @ TL.getRowId(1) @ " " @ TL.getRowId(2));
TL.clear();
TL.addRow(1, "a");
TL.addRow(2, "A");
TL.addRow(3, "a");
TL.sort(0);
echo("equal keys up: " @ TL.getRowId(0) @ " " @ TL.getRowId(1) @ " " @ TL.getRowId(2));
TL.sort(0, false);
echo("equal keys down: " @ TL.getRowId(0) @ " " @ TL.getRowId(1) @ " " @ TL.getRowId(2));
TL.clear();
TL.addRow(1, "c");
TL.addRow(2, "a");
TL.addRow(3, "b");
TL.sort(-1);
echo("negative column: " @ rows());
TL.sort(0);
echo("column 0: " @ rows());
TL.sort(0, false);
echo("column 0 down: " @ rows());
TL.sort(5);
echo("past the last column: " @ rows());

echo("-- selection");
function TL::onSelect(%this, %id, %text)
{
   echo("  onSelect " @ %id @ " [" @ %text @ "]");
}
TL.command = "echo(\"  command\");";
TL.clear();
TL.addRow(10, "a\tone");
TL.addRow(20, "b\ttwo");
TL.addRow(30, "c\tthree");
TL.setSelectedRow(0);
echo("selected " @ TL.getSelectedRow() @ " " @ TL.getSelectedId() @ " value [" @ TL.getValue() @ "]");
TL.removeRow(2);
echo("after removeRow: " @ TL.getSelectedRow() @ " " @ TL.getSelectedId());
TL.addRow(30, "c\tthree");
TL.setSelectedRow(2);
TL.sort(0, false);
echo("sort keeps the row number: " @ TL.getSelectedRow() @ " id " @ TL.getSelectedId());
TL.setValue("B\tTWO");
echo("setValue: " @ TL.getSelectedRow() @ " id " @ TL.getSelectedId());
TL.setValue("nothing");
echo("setValue without a match: " @ TL.getSelectedRow());
TL.setSelectedById(10);
TL.setRowActive(10, 0);
echo("inactive selected row: " @ TL.getSelectedRow());
TL.setSelectedRow(7);
echo("outside: " @ TL.getSelectedRow());
TL.setSelectedById(20);
TL.clearSelection();
echo("clearSelection: " @ TL.getSelectedRow());
quit();
