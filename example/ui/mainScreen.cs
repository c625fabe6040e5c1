// The main screen: a title, the count in a label bound to the countdown's
// variable, a Pause toggle, a radio group choosing the speed, a volume
// slider bound to the sound preference, a Credits button (credits.cs), Help
// and Keys buttons (help.cs), a Quit button, an Options button (options.cs)
// and a Tools button (windows.cs).
$pref::Audio::masterVolume = 0.8;

function showScreen()
{
   new GuiControl(MainScreen) { Extent = "320 320"; HorizSizing = "width"; VertSizing = "height";
      new GuiTextCtrl(TitleLabel) { Profile = "TitleProfile"; text = "Korval"; Position = "0 20";
         Extent = "320 40"; HorizSizing = "width"; };
      new GuiTextCtrl(CountLabel) { Profile = "CountProfile"; variable = "$Countdown::left";
         Position = "0 80"; Extent = "320 70"; HorizSizing = "width"; };
      new GuiButtonCtrl(PauseButton) { text = "Pause"; buttonType = "ToggleButton";
         variable = "$Countdown::paused"; Position = "20 160"; Extent = "80 30"; };
      new GuiButtonCtrl(SlowButton) { text = "Slow"; buttonType = "RadioButton"; groupNum = 1;
         command = "$Countdown::interval = 1000;"; Position = "120 160"; Extent = "80 30"; };
      new GuiButtonCtrl(FastButton) { text = "Fast"; buttonType = "RadioButton"; groupNum = 1;
         command = "$Countdown::interval = 250;"; Position = "220 160"; Extent = "80 30"; };
      new GuiTextCtrl(VolumeLabel) { text = "Volume"; Position = "20 212"; Extent = "60 20"; };
      new GuiSliderCtrl(VolumeSlider) { range = "0 1"; ticks = 9; value = $pref::Audio::masterVolume;
         variable = "$pref::Audio::masterVolume";
         altCommand = "alxListenerf(AL_GAIN_LINEAR, $pref::Audio::masterVolume);";
         Position = "90 205"; Extent = "210 34"; };
      new GuiButtonCtrl(CreditsButton) { text = "Credits"; command = "showCredits();";
         Position = "4 260"; Extent = "60 30"; };
      new GuiButtonCtrl(HelpButton) { text = "Help"; command = "showHelp();";
         Position = "67 260"; Extent = "60 30"; };
      new GuiButtonCtrl(KeysButton) { text = "Keys"; command = "showKeys();";
         Position = "130 260"; Extent = "60 30"; };
      new GuiButtonCtrl(OptionsButton) { text = "Options"; command = "Canvas.setContent(OptionsDialog);";
         Position = "193 260"; Extent = "60 30"; };
      new GuiButtonCtrl(QuitButton) { text = "Quit"; command = "quit();"; accelerator = "escape";
         Position = "256 260"; Extent = "60 30"; };
      new GuiButtonCtrl(ToolsButton) { text = "Tools"; command = "Canvas.setContent(ToolScreen);";
         Position = "120 292"; Extent = "80 24"; };
   };
   Canvas.setContent(MainScreen);
   FastButton.setStateOn(true);
}
