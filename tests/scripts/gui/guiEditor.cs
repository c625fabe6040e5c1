// The GUI editor headless: alignment as a table of modes, nudging on grids
// 8 and 0 with its callbacks, the add set and selection messages and ids,
// controls deleted while selected, saving and loading the selection, and the
// trash.
function GuiEditCtrl::onPreSelectionNudged(%this, %set) { echo("  onPreSelectionNudged " @ (%set == %this.getSelected())); }
function GuiEditCtrl::onPostSelectionNudged(%this, %set) { echo("  onPostSelectionNudged " @ (%set == %this.getSelected())); }
function GuiEditCtrl::onSelectionMoved(%this, %ctrl) { echo("  onSelectionMoved " @ %ctrl.getName()); }
function GuiEditCtrl::onTrashSelection(%this, %set) { echo("  onTrashSelection " @ %set.getCount()); }
function GuiEditCtrl::onAddNewCtrlSet(%this, %set) { echo("  onAddNewCtrlSet " @ %set.getCount()); }

function positions(%set)
{
   %text = "";
   for (%i = 0; %i < %set.getCount(); %i++)
      %text = trim(%text SPC "[" @ %set.getObject(%i).getPosition() @ "]");
   return %text;
}

new GuiEditCtrl(Ed);
echo("fresh add set: " @ Ed.getCurrentAddSet());
new GuiControl(Screen) { extent = "640 480"; };
Ed.setRoot(Screen);
echo("add set is root: " @ (Ed.getCurrentAddSet() == Screen.getId()));

// mode, then the rectangles of the fixture controls, then what they become.
$case[0] = "2|0 0 10 10,20 0 30 10|[40 0] [20 0]";
$case[1] = "5|0 0 10 10,0 50 10 10,0 200 10 10|[0 0] [0 100] [0 200]";
$case[2] = "6|0 0 10 10,50 0 10 10,200 0 10 10|[0 0] [100 0] [200 0]";
$case[3] = "0|30 5 10 10,20 9 30 10|[20 5] [20 9]";
$case[4] = "1|0 0 10 10,20 0 30 10|[20 0] [10 0]";
$case[5] = "3|0 30 10 10,5 20 30 10|[0 20] [5 20]";
$case[6] = "4|0 30 10 10,5 20 30 20|[0 30] [5 20]";
$case[7] = "7|0 30 10 10,5 20 30 20|[0 30] [5 20]";
$case[8] = "2|0 0 10 10|[0 0]";
for (%c = 0; $case[%c] !$= ""; %c++)
{
   %mode = getField(strreplace($case[%c], "|", "\t"), 0);
   %rects = strreplace(getField(strreplace($case[%c], "|", "\t"), 1), ",", "\t");
   %want = getField(strreplace($case[%c], "|", "\t"), 2);
   Ed.clearSelection();
   %group = new GuiControl() { extent = "400 400"; };
   Screen.add(%group);
   for (%i = 0; %i < getFieldCount(%rects); %i++)
   {
      %r = getField(%rects, %i);
      %ctrl = new GuiControl() { position = getWords(%r, 0, 1); extent = getWords(%r, 2, 3); minExtent = "1 1"; };
      %group.add(%ctrl);
      Ed.addSelection(%ctrl);
   }
   // A locked control is aligned like the others.
   %group.getObject(0).locked = true;
   Ed.justify(%mode);
   %got = positions(%group);
   echo("justify " @ %mode @ ": " @ %got @ ((%got $= %want) ? "" : "  (expected " @ %want @ ")"));
   %group.delete();
}

new GuiControl(A) { position = "9 0"; extent = "20 20"; };
new GuiControl(B) { position = "40 40"; extent = "20 20"; };
Screen.add(A);
Screen.add(B);
// grid, dx, dy, then A's position after the nudge.
$nudge[0] = "8 1 0 16 0";
$nudge[1] = "8 -1 0 8 0";
$nudge[2] = "0 1 0 10 0";
$nudge[3] = "0 -3 5 6 5";
$nudge[4] = "8 0 3 9 8";
for (%n = 0; $nudge[%n] !$= ""; %n++)
{
   A.position = "9 0";
   Ed.setSnapToGrid(getWord($nudge[%n], 0));
   Ed.clearSelection();
   Ed.addSelection(A.getId());
   echo("nudge " @ getWords($nudge[%n], 0, 2) @ ":");
   Ed.moveSelection(getWord($nudge[%n], 1), getWord($nudge[%n], 2));
   echo("  A at " @ A.position @ ((A.position $= getWords($nudge[%n], 3, 4)) ? "" : "  (expected " @ getWords($nudge[%n], 3, 4) @ ")"));
}
Ed.addSelection(B.getId());
echo("nudge two:");
Ed.moveSelection(0, 1);

Ed.setCurrentAddSet("nosuch");
Ed.clearSelection();
Ed.addSelection("A");
echo("addSelection of a name: " @ Ed.getSelected().getCount());
Ed.addSelection(A.getId());
Ed.addSelection(A.getId());
echo("same id twice: " @ Ed.getSelected().getCount());
Ed.setSnapToGrid(0);
%x = getWord(A.position, 0);
Ed.moveSelection(1, 0);
echo("  moved once: " @ (getWord(A.position, 0) - %x));
Ed.addSelection(B.getId());
B.delete();
echo("after deleting B: " @ Ed.getSelected().getCount() SPC Ed.getSelected().getObject(0).getName());
new GuiControl(C) { position = "100 0"; extent = "20 20"; };
Screen.add(C);
Ed.addSelection(C.getId());
Ed.justify(0);
echo("justify after a deletion: " @ A.position SPC C.position);

// Saving and loading.
Ed.clearSelection();
Ed.saveSelection("ui/empty.gui");
echo("nothing selected, file: " @ isFile("ui/empty.gui"));
Ed.addSelection(A.getId());
A.setPosition(12, 34);
Ed.saveSelection("ui/sel.gui");
%file = new FileObject();
%file.openForRead("ui/sel.gui");
%first = %file.readLine();
%whole = "";
while (!%file.isEOF())
   %whole = %whole @ %file.readLine() @ "|";
%file.close();
%file.delete();
echo("first line: " @ %first);
echo("holds A: " @ (strstr(%whole, "new GuiControl(A) {") >= 0));
echo("guiClipboard left: " @ isObject(guiClipboard));
Ed.saveSelection("/nowhere/sel.gui");
echo("unwritable, file: " @ isFile("/nowhere/sel.gui"));
%before = Screen.getCount();
A.setPosition(0, 0);
Ed.loadSelection("ui/sel.gui");
echo("loaded: " @ (Screen.getCount() - %before) SPC isObject(guiClipboard));
%copy = Screen.getObject(Screen.getCount() - 1);
echo("copy: " @ %copy.position SPC %copy.extent SPC "selected " @ (Ed.getSelected().getObject(0) == %copy));

Ed.clearSelection();
Ed.addSelection(C.getId());
Ed.deleteSelection();
%trash = Ed.getTrash();
echo("trash: " @ %trash.getCount() SPC (%trash.getObject(0) == C.getId()) SPC "in Screen " @ (C.getGroup() == Screen.getId()));
echo("undo manager: " @ Ed.getUndoManager().getClassName());
%cId = C.getId();
Ed.delete();
echo("editor gone, trash and C: " @ isObject(%trash) SPC isObject(%cId));
quit();
