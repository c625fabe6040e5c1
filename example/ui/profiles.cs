// The front end's looks and sounds: the sound channels with the button
// sounds and the music, the fonts of the title, and the profiles of the
// menu, the options window and the Play screen. Controls that name no
// profile find theirs by their class name. A Tab stop with the keyboard's
// focus is outlined in its borderColorHL.
$Channel::interface = 1;
$Channel::music = 2;
$Music::reported = $pref::Audio::musicVolume;

// A sound device may be missing: then the game runs silently.
$Sound::open = OpenALInitDriver();
if ($Sound::open)
   alxSetChannelVolume($Channel::music, $pref::Audio::musicVolume);
else
   echo("No sound device: the game runs silently.");

datablock AudioDescription(InterfaceSound) { volume = 0.8; type = $Channel::interface; };
datablock AudioDescription(MusicStream) { volume = 1.0; isStreaming = true; isLooping = true;
   type = $Channel::music; };
checkGameFile("media/hover.wav");
checkGameFile("media/press.wav");
checkGameFile("media/music.ogg");
datablock AudioProfile(HoverSound) { filename = "media/hover.wav"; description = InterfaceSound; preload = true; };
datablock AudioProfile(PressSound) { filename = "media/press.wav"; description = InterfaceSound; preload = true; };
datablock AudioProfile(Music) { filename = "media/music.ogg"; description = MusicStream; };

// The title's font is a TrueType face found through fontconfig.
new GuiControlProfile(GameNameProfile) { fontType = "DejaVu Serif Bold"; fontSize = 72;
   fontColor = "255 210 90"; justify = "center"; };
new GuiControlProfile(TaglineProfile) { fontType = "DejaVu Sans"; fontSize = 18;
   fontColor = "200 215 240"; justify = "center"; };
new GuiControlProfile(HintProfile) { fontType = "DejaVu Sans"; fontSize = 13;
   fontColor = "170 185 210"; justify = "center"; };
new GuiControlProfile(TitleProfile) { fontType = "DejaVu Sans"; fontSize = 28;
   fontColor = "255 210 90"; justify = "center"; };
new GuiControlProfile(CountProfile) { fontType = "DejaVu Sans"; fontSize = 48;
   fontColor = "255 255 255"; justify = "center"; };
new GuiControlProfile(LabelProfile) { fontType = "DejaVu Sans"; fontSize = 14; fontColor = "220 225 235"; };

// The menu's buttons: the keyboard's choice is drawn brighter, and the
// pointer over one turns its text yellow. They take no keyboard focus: the
// front end's action map moves the choice.
new GuiControlProfile(MenuButtonProfile) { fontType = "DejaVu Sans Bold"; fontSize = 22; justify = "center";
   fontColor = "235 235 235"; fontColorHL = "255 220 40"; fontColorNA = "120 120 120";
   fillColor = "30 45 80"; fillColorHL = "90 130 190"; borderColor = "110 130 170";
   borderColorHL = "255 255 255"; border = 1; opaque = 1; modal = 1;
   soundButtonOver = HoverSound; soundButtonDown = PressSound; };
new GuiControlProfile(MenuButtonChosenProfile : MenuButtonProfile) { fillColor = "60 90 150";
   borderColor = "255 255 255"; };
new GuiControlProfile(GuiButtonProfile) { fontType = "DejaVu Sans"; fontSize = 14; justify = "center";
   fontColor = "230 230 230"; fontColorHL = "255 220 40"; fontColorNA = "120 120 120";
   fillColor = "50 70 110"; fillColorHL = "90 130 190"; borderColor = "140 160 200";
   borderColorHL = "255 255 255"; border = 1; opaque = 1; modal = 1; tab = 1; canKeyFocus = 1;
   soundButtonOver = HoverSound; soundButtonDown = PressSound; };
new GuiControlProfile(GuiCheckBoxProfile) { fontType = "DejaVu Sans"; fontSize = 14; fontColor = "230 230 230";
   fontColorHL = "255 220 40"; fillColor = "230 230 230"; borderColor = "140 160 200";
   borderColorHL = "255 220 40"; border = 1;
   modal = 1; tab = 1; canKeyFocus = 1; soundButtonDown = PressSound; bitmap = "ui/checkbox"; };
new GuiControlProfile(GuiSliderProfile) { fontType = "DejaVu Sans"; fontSize = 12;
   fontColor = "230 230 230"; fillColor = "90 130 190"; bevelColorHL = "200 220 255";
   bevelColorLL = "20 30 50"; borderColor = "50 70 110"; borderColorHL = "255 220 40"; modal = 1; tab = 1;
   canKeyFocus = 1; };
new GuiControlProfile(GuiTextEditProfile) { fontType = "DejaVu Sans"; fontSize = 15; fontColor = "20 20 30";
   fontColorHL = "255 255 255"; fillColor = "235 235 240"; fillColorHL = "70 90 140"; cursorColor = "0 0 0";
   borderColor = "110 130 170"; border = 1; opaque = 1; modal = 1; tab = 1; canKeyFocus = 1;
   textOffset = "4 2"; };
new GuiControlProfile(ScreenProfile) { opaque = 1; fillColor = "20 22 28"; };
new GuiControlProfile(PanelProfile) { opaque = 1; fillColor = "34 38 46"; border = 1; borderColor = "90 100 120"; };
