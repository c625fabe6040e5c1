// The credits screen, which the gallery's Credits button shows: a credits
// panel that scrolls by itself, a settings column of rollouts stacked inside a
// scroll control (one of them listing the keys), and a Back button.
new GuiControlProfile(CreditProfile) { fontType = "DejaVu Sans"; fontSize = 14; fontColor = "230 230 230";
   justify = "center"; };
new GuiControlProfile(ContentProfile) { opaque = 1; fillColor = "46 52 64"; };
// No bitmap: the bars are plain, the track in fillColor, arrows and thumb in
// borderColor, a pressed piece in fillColorHL.
new GuiControlProfile(GuiScrollProfile) { opaque = 1; modal = 1; fillColor = "30 32 40"; fillColorHL = "120 140 200";
   border = 1; borderColor = "90 100 120"; canKeyFocus = 1; };
new GuiControlProfile(GuiRolloutProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "255 255 255";
   textOffset = "8 0"; bitmap = "ui/rollout"; modal = 1; };
new GuiControlProfile(KeyListProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "230 230 230";
   fontColorHL = "255 255 255"; fillColorHL = "90 130 190"; borderColorHL = "170 200 255"; modal = 1;
   canKeyFocus = 1; };

// The roll, a line a field.
$Credits::lines = "Korval Skies\ta sample game\t\tEngine\tScripts and objects\tControls and canvas\t" @
   "Fonts and text\tSound and music\tVideo clips\t\tScreens\tTitle and options\tPlay and countdown\t" @
   "Gallery\t\tArt\tNight sky\tWindows and rollouts\t\tTesting\tJournals\tPixels read back\t\t" @
   "Thanks\tfor playing";

// The keys that work everywhere, a row each: key, then what it does.
$Credits::keys = "Escape\tBack a screen\nF10 or ~\tThe console\nF12\tA screenshot\nF2\tThe object browser\n" @
   "Arrows, Tab\tChoose a menu button\nReturn\tPress the chosen button";

function showCredits()
{
   if (!isObject(CreditsScreen))
      buildCreditsScreen();
   goToScreen(CreditsScreen);
}

function buildCreditsScreen()
{
   new GuiControl(CreditsScreen) { profile = ScreenProfile; extent = "800 600"; HorizSizing = "width"; VertSizing = "height";
      // Credits: lines of text that rise through the panel and start over.
      // The panel keeps its height at every window size, so the roll, taller
      // than the panel, always moves.
      new GuiAutoScrollCtrl(Credits) { profile = PanelProfile; position = "40 40"; extent = "220 460";
         startDelay = 1; resetDelay = 2; scrollSpeed = 30; childBorder = 6;
         new GuiStackControl(CreditLines) { profile = PanelProfile; extent = "208 24"; Padding = 6; };
      };
      // Settings: click a header to open or close its section; the column
      // restacks as it animates and the scroll control keeps it in view.
      new GuiScrollCtrl(Settings) { position = "300 40"; extent = "460 460"; HorizSizing = "width"; VertSizing = "height";
         hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
         new GuiStackControl(SettingsColumn) { profile = PanelProfile; position = "1 1"; extent = "440 24"; Padding = 4;
            new GuiRolloutCtrl(VideoSection) { Caption = "Video";
               new GuiControl() { profile = ContentProfile; extent = "400 90"; };
            };
            new GuiRolloutCtrl(AudioSection) { Caption = "Audio";
               new GuiControl() { profile = ContentProfile; extent = "400 70"; };
            };
            new GuiRolloutCtrl(ControlsSection) { Caption = "Controls";
               new GuiTextListCtrl(KeyList) { profile = KeyListProfile; extent = "400 120"; columns = "0 120";
                  fitParentWidth = 0; };
            };
            new GuiRolloutCtrl(NetworkSection) { Caption = "Network";
               new GuiControl() { profile = ContentProfile; extent = "400 60"; };
            };
         };
      };
      new GuiButtonCtrl(BackButton) { text = "Back"; command = "goBack();";
         Position = "360 540"; Extent = "80 30"; HorizSizing = "center"; VertSizing = "top"; };
   };
   // The roll, a line a text control; an empty text leaves a gap.
   for (%i = 0; %i < getFieldCount($Credits::lines); %i++)
      CreditLines.add(new GuiTextCtrl() { profile = CreditProfile; text = getField($Credits::lines, %i);
         extent = "208 20"; });
   for (%i = 0; %i < getRecordCount($Credits::keys); %i++)
      KeyList.addRow(%i, getRecord($Credits::keys, %i));
}

function KeyList::onSelect(%this, %id, %text)
{
   echo("Key list: " @ getField(%text, 0));
}

function CreditLines::onWake(%this)
{
   // The autoscroll takes the stack at its own width.
   %this.updateStack();
}
