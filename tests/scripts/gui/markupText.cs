// The markup control without a canvas: StripMLControlChars keeps every byte
// of the text that is not markup, "maxChars" cuts "setText" at a whole
// character, the cursor clamps, "forceReflow" asleep refuses, and scripts get
// back the whole text however long; the "$EventModifier::" masks are set
// at start-up.
function strip(%text)
{
   echo("[" @ StripMLControlChars(%text) @ "]");
}
strip("<font:Arial:14>Hello <color:ff0000>World<br>!");
strip("<color:ff000080>x");
strip("<a:x>link</a>");
strip("a\tb\nc");
strip("<font:a");
strip("<just:center>caf\xC3\xA9 <spush>\xE2\x82\xAC<spop>");
strip("<tag:1><bitmap:x><bitmapk:y><shadow:1:1><lmargin%:5><clip:3>z</clip><div:1><tab:5,6>");
%long = "";
for (%i = 0; %i < 50; %i++)
   %long = %long @ "<spop>0123456789";
echo("500 bytes of text: " @ strlen(StripMLControlChars(%long)));

echo("-- maxChars");
new GuiMLTextCtrl(Cut);
function cut(%text, %max)
{
   Cut.maxChars = %max;
   Cut.setText(%text);
   echo(%max @ ": [" @ Cut.getText() @ "]");
}
cut("abcdef", 3);
cut("\xC3\xA9\xC3\xA9\xC3\xA9", 3);
cut("abcdef", -1);
cut("abcdef", 0);
Cut.maxChars = 4;
Cut.setText("ab");
Cut.addText("cde", false);
Cut.addText("fgh", true);
Cut.addText("ijkl", true);
echo("addText compares the addition only: [" @ Cut.getText() @ "]");

echo("-- cursor");
Cut.maxChars = -1;
Cut.setText("abc");
echo(Cut.setCursorPosition(-1) SPC Cut.setCursorPosition(1) SPC Cut.setCursorPosition(3));
Cut.forceReflow();

%big = "0123456789";
for (%i = 0; %i < 14; %i++)
   %big = %big @ %big;
Cut.setText(%big);
echo("getText of " @ strlen(%big) @ " bytes: " @ strlen(Cut.getText()));
echo("modifiers: " @ $EventModifier::LSHIFT SPC $EventModifier::RSHIFT SPC $EventModifier::SHIFT SPC
     $EventModifier::CTRL SPC $EventModifier::ALT);
quit();
