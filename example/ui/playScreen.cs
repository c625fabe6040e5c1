// The Play screen: the intro clip with its sound in a video panel, the
// countdown in a big label with a bar for its progress, its Pause toggle
// and Slow and Fast speeds, and the flight log (the countdown's and the
// ship's lines) in a message vector view. Each visit starts a new countdown.
new GuiControlProfile(GuiProgressProfile) { fontType = "DejaVu Sans"; fontSize = 14;
   fontColor = "255 255 255"; fillColor = "90 130 190"; borderColor = "230 230 230"; border = 1;
   justify = "center"; };
new GuiControlProfile(FlightLogProfile) { fontType = "DejaVu Sans Mono"; fontSize = 12; fontColor = "190 230 190";
   fillColor = "8 14 10"; opaque = 1; modal = 1; };
new GuiControlProfile(FlightLogScrollProfile) { fillColor = "8 14 10"; opaque = 1; border = 1;
   borderColor = "90 120 90"; modal = 1; };
new MessageVector(FlightLog);

checkGameFile("media/intro.ogv");
new GuiControl(PlayScreen) { Profile = "ScreenProfile"; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height";
   new GuiTextCtrl(PlayGreeting) { Profile = "TitleProfile"; Position = "0 16"; Extent = "800 40";
      HorizSizing = "width"; };
   new GuiTheoraCtrl(IntroClip) { Position = "40 80"; Extent = "320 224"; stopOnSleep = 1;
      backgroundColor = "0 0 0"; };
   new GuiTextCtrl(CountLabel) { Profile = "CountProfile"; variable = "$Countdown::left";
      Position = "400 90"; Extent = "360 70"; HorizSizing = "width"; };
   new GuiProgressCtrl(LaunchProgress) { variable = "$Countdown::progress"; text = "Countdown";
      Position = "420 180"; Extent = "320 26"; HorizSizing = "width"; };
   new GuiButtonCtrl(PauseButton) { text = "Pause"; buttonType = "ToggleButton";
      variable = "$Countdown::paused"; Position = "420 230"; Extent = "96 30"; };
   new GuiButtonCtrl(SlowButton) { text = "Slow"; buttonType = "RadioButton"; groupNum = 1;
      command = "$Countdown::interval = 1000;"; Position = "532 230"; Extent = "96 30"; };
   new GuiButtonCtrl(FastButton) { text = "Fast"; buttonType = "RadioButton"; groupNum = 1;
      command = "$Countdown::interval = 250;"; Position = "644 230"; Extent = "96 30"; };
   new GuiScrollCtrl(FlightLogScroll) { Profile = "FlightLogScrollProfile"; Position = "40 330";
      Extent = "720 200"; HorizSizing = "width"; VertSizing = "height"; hScrollBar = "alwaysOff";
      vScrollBar = "dynamic";
      new GuiMessageVectorCtrl(FlightLogView) { Profile = "FlightLogProfile"; Extent = "700 16"; };
   };
   new GuiButtonCtrl(PlayBack) { text = "Back"; command = "goBack();"; Position = "360 548"; Extent = "80 30";
      HorizSizing = "center"; VertSizing = "top"; };
};
FastButton.setStateOn(true);

// A view lets go of its vector whenever it sleeps.
function FlightLogView::onWake(%this)
{
   %this.attach(FlightLog);
}

function PlayScreen::onWake(%this)
{
   PlayGreeting.setText($pref::Player::name $= "" ? "Ready for lift-off" :
      "Ready for lift-off, " @ $pref::Player::name);
   if (isFile("media/intro.ogv"))
      IntroClip.setFile("media/intro.ogv");
   $Intro::replay = schedule(250, 0, replayIntro);
   if (!isObject(Launch))
   {
      FlightLog.clear();
      new ScriptObject(Launch) { class = Countdown; from = 10; };
      Launch.schedule($Countdown::interval, tick);
   }
}

// The clip starts over whenever it ends while the screen shows.
function replayIntro()
{
   if (IntroClip.done && isFile("media/intro.ogv"))
      IntroClip.setFile("media/intro.ogv");
   $Intro::replay = schedule(250, 0, replayIntro);
}

function PlayScreen::onSleep(%this)
{
   cancel($Intro::replay);
}
