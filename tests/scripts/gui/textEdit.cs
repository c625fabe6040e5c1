// Text edits scripted without a canvas: the "text" field loads the edit and
// puts the cursor at its end, "setCursorPos" holds to the text, a long
// non-ASCII text comes back whole from "getText" and "getValue", "getValue"
// keeps the letter case even when the string table knows another spelling,
// "selectAllText", "forceValidateText" with "$ThisControl", and the fields.
new GuiTextEditCtrl(Edit) { text = "hello"; };
echo("text field: " @ Edit.getText() SPC Edit.getCursorPos());
Edit.setCursorPos(99);
echo("setCursorPos 99: " @ Edit.getCursorPos());
Edit.setCursorPos(-3);
echo("setCursorPos -3: " @ Edit.getCursorPos());
Edit.setCursorPos(2);
echo("setCursorPos 2: " @ Edit.getCursorPos());

new GuiControlProfile(EditProfile);
new GuiTextEditCtrl(LongEdit) { Profile = "EditProfile"; };
%long = "";
for (%i = 0; %i < 1000; %i++)
   %long = %long @ "é";
LongEdit.setText(%long);
echo("1000 two-byte letters: " @ strlen(LongEdit.getText()) SPC strlen(LongEdit.getValue()) SPC
     LongEdit.getCursorPos() SPC (LongEdit.getText() $= %long));

new ScriptObject(Bob);
new GuiTextEditCtrl(Lower) { text = "bob"; };
echo("getValue keeps the case: " @ Lower.getValue() SPC Lower.getText());
Lower.setValue("Changed");
echo("setValue: " @ Lower.getText() SPC Lower.getCursorPos());
Lower.setText("");
echo("empty setText: [" @ Lower.getText() @ "] " @ Lower.getCursorPos());

new GuiTextEditCtrl(Checked) { text = "abc"; validate = "echo(\"validate on \" @ $ThisControl.getName());"; };
Checked.selectAllText();
Checked.forceValidateText();
new GuiTextEditCtrl(Unchecked);
Unchecked.forceValidateText();
echo("fields: " @ Checked.historySize SPC Checked.password SPC Checked.passwordMask SPC Checked.tabComplete SPC
     Checked.sinkAllKeyEvents SPC Checked.maxLength SPC "[" @ Checked.deniedSound @ "]");
quit();
