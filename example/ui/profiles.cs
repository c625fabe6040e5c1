// The main screen's profiles: its title and count, its buttons and the
// volume slider, each control finding its profile by its class name where
// it names none.
new GuiControlProfile(TitleProfile) { fontType = "DejaVu Sans"; fontSize = 28;
   fontColor = "255 210 90"; justify = "center"; };
new GuiControlProfile(CountProfile) { fontType = "DejaVu Sans"; fontSize = 48;
   fontColor = "255 255 255"; justify = "center"; };
new GuiControlProfile(GuiButtonProfile) { fontType = "DejaVu Sans"; fontSize = 14; justify = "center";
   fontColor = "230 230 230"; fontColorHL = "255 255 255"; fontColorNA = "120 120 120";
   fillColor = "50 70 110"; fillColorHL = "90 130 190"; borderColor = "140 160 200";
   borderColorHL = "255 255 255"; border = 1; opaque = 1; modal = 1; tab = 1; canKeyFocus = 1; };
new GuiControlProfile(GuiSliderProfile) { fontType = "DejaVu Sans"; fontSize = 12;
   fontColor = "230 230 230"; fillColor = "90 130 190"; bevelColorHL = "200 220 255";
   bevelColorLL = "20 30 50"; borderColor = "50 70 110"; modal = 1; canKeyFocus = 1; };
