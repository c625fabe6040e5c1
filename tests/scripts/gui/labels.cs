// Labels without a canvas: a "text" given before any profile survives
// "setText", a profile lets "setText" replace it, scripts get back the whole
// text whatever its length (only drawing cuts it), "setTextID" with a
// variable holding -1 or nothing, and with a language table found through
// "$I18N::<mod>" and "langTableMod".
new GuiTextCtrl(Early) { text = "abc"; };
Early.setText("xyz");
echo("no profile: " @ Early.text @ " " @ Early.getValue());

new GuiControlProfile(LabelProfile);
new GuiTextCtrl(Label) { Profile = "LabelProfile"; text = "abc"; };
Label.setText("xyz");
echo("with a profile: " @ Label.text @ " " @ Label.getValue());
%long = "";
for (%i = 0; %i < 150; %i++)
   %long = %long @ "0123456789";
Label.setText(%long);
echo("1500 bytes read back: " @ strlen(Label.getValue()) @ " " @ strlen(Label.text));
Label.setText(getSubStr(%long, 0, 1023) @ "é");
echo("1023 bytes and a two-byte letter read back: " @ strlen(Label.getValue()));

echo("-- setTextID");
Label.setText("before");
$minusOne = -1;
Label.setTextID("$minusOne");
Label.setTextID("$neverSet");
echo("-1 and unset: " @ Label.getValue() @ " [" @ Label.textID @ "]");
%table = new LangTable();
%table.addLanguage("lang/en.lng", "English");
$I18N::labels = %table;
new GuiControl(Localised) { langTableMod = "labels";
   new GuiTextCtrl(Greeting) { Profile = "LabelProfile"; };
};
$greetingId = 1;
Greeting.setTextID("$greetingId");
echo("from the table: " @ Greeting.getValue() @ " [" @ Greeting.textID @ "]");
$greetingId = 7;
Greeting.setTextID("$greetingId");
echo("an id the table lacks: " @ Greeting.getValue() @ " [" @ Greeting.textID @ "]");
quit();
