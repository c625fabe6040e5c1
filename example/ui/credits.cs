// The credits screen, which the gallery's Credits button shows: a credits
// panel that scrolls by itself, a settings column of rollouts stacked inside a
// scroll control (one of them holding a grid of cells), and a Back button.
new GuiControlProfile(CreditProfile) { fontType = "DejaVu Sans"; fontSize = 14; fontColor = "230 230 230";
   justify = "center"; };
new GuiControlProfile(ContentProfile) { opaque = 1; fillColor = "46 52 64"; };
// No bitmap: the bars are plain, the track in fillColor, arrows and thumb in
// borderColor, a pressed piece in fillColorHL.
new GuiControlProfile(GuiScrollProfile) { opaque = 1; modal = 1; fillColor = "30 32 40"; fillColorHL = "120 140 200";
   border = 1; borderColor = "90 100 120"; canKeyFocus = 1; };
new GuiControlProfile(GuiRolloutProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "255 255 255";
   textOffset = "8 0"; bitmap = "ui/rollout"; modal = 1; };
new GuiControlProfile(GuiArrayProfile) { modal = 1; canKeyFocus = 1; };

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
      new GuiAutoScrollCtrl(Credits) { profile = PanelProfile; position = "40 40"; extent = "220 460";
         VertSizing = "height"; startDelay = 1; resetDelay = 2; scrollSpeed = 30; childBorder = 6;
         new GuiStackControl(CreditLines) { profile = PanelProfile; extent = "208 24"; Padding = 6;
            new GuiTextCtrl() { profile = CreditProfile; text = "Korval"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = ""; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Engine"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Scripts"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Controls"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Canvas"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Fonts"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Sound"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Scrolling"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Rollouts"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Testing"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = ""; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "Thanks"; extent = "208 20"; };
            new GuiTextCtrl() { profile = CreditProfile; text = "for playing"; extent = "208 20"; };
         };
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
               new GuiArrayCtrl(KeyGrid) { extent = "400 120"; };
            };
            new GuiRolloutCtrl(NetworkSection) { Caption = "Network";
               new GuiControl() { profile = ContentProfile; extent = "400 60"; };
            };
         };
      };
      new GuiButtonCtrl(BackButton) { text = "Back"; command = "goBack();";
         Position = "360 540"; Extent = "80 30"; HorizSizing = "center"; VertSizing = "top"; };
   };
}

function KeyGrid::onSelect(%this, %column, %row)
{
   echo("Key grid: cell " @ %column @ ", " @ %row);
}

function CreditLines::onWake(%this)
{
   // The autoscroll takes the stack at its own width.
   %this.updateStack();
}
