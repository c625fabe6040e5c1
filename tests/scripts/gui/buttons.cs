// Buttons without a canvas: "performClick" on push, inactive, toggle and
// radio buttons and on the three-state check box, the check box's
// "setStateOn" words, an "onClick" that deletes its button or makes it
// inactive, the defaults of each button class, and a bitmap control whose
// file is missing.
function show(%label, %value) { echo(%label @ ": " @ %value); }

echo("-- push button: onClick, then the command with $ThisControl");
new GuiButtonCtrl(Push) { command = "echo(\"cmd\" SPC ($ThisControl == Push.getId()));"; };
function Push::onClick(%this) { echo("click"); }
Push.performClick();
echo("-- inactive: nothing");
Push.setActive(false);
Push.performClick();
echo("-- without a command: onAction");
new GuiButtonCtrl(Plain);
function Plain::onAction(%this) { echo("onAction " @ (%this == Plain.getId())); }
Plain.performClick();

echo("-- toggle bound to $tog");
new GuiButtonCtrl(Tog) { buttonType = "ToggleButton"; variable = "$tog"; };
Tog.performClick();
show("on", Tog.getValue() SPC $tog);
Tog.performClick();
show("off", Tog.getValue() SPC $tog);

echo("-- radio group 1 (R1, R2), group 2 (R3), and group 1 under another parent");
new GuiControl(Panel) {
   new GuiButtonCtrl(R1) { buttonType = "RadioButton"; groupNum = 1; };
   new GuiButtonCtrl(R2) { buttonType = "RadioButton"; groupNum = 1; };
   new GuiButtonCtrl(R3) { buttonType = "RadioButton"; groupNum = 2; };
};
new GuiControl(OtherPanel) {
   new GuiButtonCtrl(Far) { buttonType = "RadioButton"; groupNum = 1; };
};
Far.performClick();
R3.performClick();
R1.performClick();
R2.performClick();
show("R1 R2 R3 Far", R1.getValue() SPC R2.getValue() SPC R3.getValue() SPC Far.getValue());
R2.setStateOn(0);
show("setStateOn(0) on R2 still turns the group off; R3", R1.getValue() SPC R2.getValue() SPC R3.getValue());

echo("-- three-state check box: set to -1, then three clicks");
new GuiCheckBoxCtrl(Three) { useInactiveState = 1; variable = "$three";
   command = "echo(\"three cmd [\" @ $ThisControl @ \"]\");"; };
function Three::onClick(%this) { echo("three click"); }
function Three::onAction(%this) { echo("three onAction"); }
$ThisControl = "";
Three.setStateOn(-1);
%values = Three.getValue();
for (%i = 0; %i < 3; %i++)
{
   Three.performClick();
   %values = %values SPC Three.getValue() @ "/" @ $three;
}
show("values", %values);

echo("-- setStateOn words on a check box, plain and three-state");
new GuiCheckBoxCtrl(Box);
for (%i = 0; %i < 4; %i++)
{
   %word = getWord("true false 5 -1", %i);
   Box.setStateOn(%word);
   Three.setStateOn(%word);
   show("setStateOn " @ %word, Box.getValue() SPC Three.getValue() SPC Three.isActive());
}

echo("-- onClick deleting its button: no command, and the script goes on");
new GuiButtonCtrl(Doomed) { command = "echo(\"doomed cmd\");"; };
function Doomed::onClick(%this) { echo("doomed click"); %this.delete(); }
Doomed.performClick();
show("Doomed exists", isObject(Doomed));
echo("-- onClick making its button inactive: no command");
new GuiButtonCtrl(Sleepy) { command = "echo(\"sleepy cmd\");"; };
function Sleepy::onClick(%this) { echo("sleepy click"); %this.setActive(false); }
Sleepy.performClick();

echo("-- defaults");
new GuiButtonCtrl(DefaultButton);
show("GuiButtonCtrl", "[" @ DefaultButton.text @ "] " @ DefaultButton.Extent);
new GuiCheckBoxCtrl(DefaultBox);
new GuiRadioCtrl(DefaultRadio);
show("GuiCheckBoxCtrl, GuiRadioCtrl", DefaultBox.buttonType SPC DefaultBox.Extent SPC DefaultRadio.buttonType);
new GuiToolboxButtonCtrl(DefaultTool);
show("GuiToolboxButtonCtrl", DefaultTool.Extent SPC DefaultTool.MinExtent SPC DefaultTool.buttonType SPC
     DefaultTool.hovertime SPC DefaultTool.loweredBitmap SPC DefaultTool.hoverBitmap);
new GuiIconButtonCtrl(DefaultIcon);
show("GuiIconButtonCtrl", DefaultIcon.iconLocation SPC DefaultIcon.textLocation SPC DefaultIcon.textMargin SPC
     DefaultIcon.buttonMargin SPC DefaultIcon.sizeIconToButton);
new GuiBorderButtonCtrl(DefaultBorder);
show("GuiBorderButtonCtrl", DefaultBorder.text SPC DefaultBorder.Extent SPC DefaultBorder.groupNum);
DefaultBorder.setText("MiXeD Case");
show("setText keeps letter case", DefaultBorder.getText());
new GuiBitmapButtonCtrl(DefaultBitmapButton);
show("GuiBitmapButtonCtrl", DefaultBitmapButton.Extent SPC "[" @ DefaultBitmapButton.bitmap @ "]");
new GuiBitmapCtrl(NoPicture) { bitmap = "nosuchfile"; };
show("GuiBitmapCtrl without its file", NoPicture.bitmap);
quit();
