// Pop-up menus without a canvas: entries with colour boxes, exact look-ups,
// choosing with and without callbacks, "replaceText" read as a number,
// entries from an enumerated field and its warnings, long texts cut at a
// whole character, and sorts that keep the choice on its entry.
new GuiControlProfile(PopProfile);
new GuiPopUpMenuCtrl(Pop) { Profile = "PopProfile"; };
function Pop::onSelect(%this, %id, %text)
{
   echo("  onSelect " @ %id @ " [" @ %text @ "]");
}
function Pop::onCancel(%this)
{
   echo("  onCancel");
}
Pop.add("Red|255|0|0", 7);
echo("getTextById(7) [" @ Pop.getTextById(7) @ "] size " @ Pop.size());
echo("findText red " @ Pop.findText("red") @ ", Red " @ Pop.findText("Red") @ ", getSelected " @ Pop.getSelected());
Pop.setSelected(7, 0);
echo("setSelected(7, 0) shows [" @ Pop.getText() @ "] getSelected " @ Pop.getSelected());
Pop.setSelected(7);
Pop.replaceText("true");
Pop.setSelected(99);
echo("replaceText(\"true\") then setSelected(99): [" @ Pop.getText() @ "] getSelected " @ Pop.getSelected());
Pop.replaceText(1);
Pop.setSelected(99, 0);
echo("replaceText(1) then setSelected(99, 0): [" @ Pop.getText() @ "]");
Pop.setFirstSelected();
echo("setFirstSelected: [" @ Pop.getText() @ "] " @ Pop.getSelected());
Pop.setNoneSelected();
echo("setNoneSelected: [" @ Pop.getText() @ "] " @ Pop.getSelected());
Pop.add("Blue|0|0", 8);
Pop.add("Green|0", 9);
echo("texts with fewer bars: [" @ Pop.getTextById(8) @ "] [" @ Pop.getTextById(9) @ "]");
Pop.clear();
echo("clear: size " @ Pop.size() @ " [" @ Pop.getText() @ "] " @ Pop.getSelected());
Pop.setFirstSelected();

echo("-- setEnumContent");
Pop.setEnumContent("guicontrol", "horizsizing");
echo("entries " @ Pop.size() @ ", id 4 [" @ Pop.getTextById(4) @ "], id 0 [" @ Pop.getTextById(0) @ "]");
Pop.setEnumContent("NoSuchClass", "HorizSizing");
Pop.setEnumContent("GuiControl", "noSuchField");
Pop.setEnumContent("GuiControl", "position");
echo("entries still " @ Pop.size());

echo("-- long text");
%long = "";
for (%i = 0; %i < 150; %i++)
   %long = %long @ "é";
Pop.add(%long, 50);
echo("300 bytes of é kept as " @ strlen(Pop.getTextById(50)));

echo("-- sorts keep the choice");
Pop.clear();
Pop.add("c", 3);
Pop.add("a", 1);
Pop.add("b", 2);
Pop.setSelected(2, 0);
Pop.sort();
echo("after sort: " @ Pop.getSelected() @ " [" @ Pop.getText() @ "]");
Pop.add("d", 0);
Pop.sortID();
echo("after sortID: " @ Pop.getSelected() @ " [" @ Pop.getText() @ "] first [" @ Pop.getTextById(0) @ "]");
Pop.setNoneSelected();
Pop.sort();
echo("sort with no choice: " @ Pop.getSelected());

echo("-- Ex");
new GuiPopUpMenuCtrlEx(PopEx) { Profile = "PopProfile"; };
function PopEx::onSelect(%this, %id, %text)
{
   echo("  Ex onSelect " @ %id @ " [" @ %text @ "]");
}
PopEx.sort();
PopEx.addCategory("Fruit");
PopEx.add("apple", 1);
PopEx.setSelected(1);
echo("category id -1: [" @ PopEx.getTextById(-1) @ "], hotTrackCallback " @ PopEx.hotTrackCallback @ ", text [" @ PopEx.getText() @ "]");
PopEx.forceOnAction();
echo("without a canvas nothing opens");
quit();
