// How the controls look and take input. A control names its profile in its
// "profile" field, or takes the one named after its class (GuiButtonCtrl ->
// GuiButtonProfile), or else GuiDefaultProfile.
//
// modal = 1 lets a control take the mouse: without it clicks go through it to
// whatever lies below. canKeyFocus = 1 lets it take the keyboard, and tab = 1
// makes it a stop of the Tab key.

new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 14;
   fontColor = "230 230 230"; fillColor = "24 30 44"; opaque = 1; modal = 1; };

// A window is drawn from pieces of one picture: close, maximize, restore and
// minimize buttons, its title bar (selected and not), its sides and bottom,
// each cut out by the picture's separator colour (see the README).
new GuiControlProfile(GuiWindowProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "255 255 255";
   fillColor = "44 50 62"; opaque = 1; modal = 1; textOffset = "6 2"; bitmap = "window"; };

new GuiControlProfile(GuiButtonProfile) { fontType = "DejaVu Sans"; fontSize = 14; justify = "center";
   fontColor = "230 230 230"; fontColorHL = "255 220 40"; fillColor = "50 70 110"; fillColorHL = "90 130 190";
   borderColor = "140 160 200"; borderColorHL = "255 255 255"; border = 1; opaque = 1; modal = 1;
   canKeyFocus = 1; tab = 1; };

new GuiControlProfile(GuiTextEditProfile) { fontType = "DejaVu Sans"; fontSize = 15; fontColor = "20 20 30";
   fontColorHL = "255 255 255"; fillColor = "235 235 240"; fillColorHL = "70 90 140"; cursorColor = "0 0 0";
   borderColor = "110 130 170"; border = 1; opaque = 1; modal = 1; canKeyFocus = 1; tab = 1;
   textOffset = "4 2"; };

new GuiControlProfile(GuiTextProfile) { fontType = "DejaVu Sans"; fontSize = 16; fontColor = "255 220 120"; };
