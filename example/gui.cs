// The sample game's screen: a credits panel that scrolls by itself and a
// settings column of rollouts stacked inside a scroll control, one of them
// holding a grid of cells. Without a window (headless) the controls are built
// all the same and the credits panel advances on the frame loop's ticks.
if (!isObject(GuiDefaultProfile))
   new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "230 230 230"; };
new GuiControlProfile(ScreenProfile) { opaque = 1; fillColor = "20 22 28"; };
new GuiControlProfile(PanelProfile) { opaque = 1; fillColor = "34 38 46"; border = 1; borderColor = "90 100 120"; };
new GuiControlProfile(ContentProfile) { opaque = 1; fillColor = "46 52 64"; };
// No bitmap: the bars are plain, the track in fillColor, arrows and thumb in
// borderColor, a pressed piece in fillColorHL.
new GuiControlProfile(GuiScrollProfile) { opaque = 1; modal = 1; fillColor = "30 32 40"; fillColorHL = "120 140 200";
   border = 1; borderColor = "90 100 120"; canKeyFocus = 1; };
new GuiControlProfile(GuiRolloutProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "255 255 255";
   textOffset = "8 0"; bitmap = "gui/rollout"; modal = 1; };
new GuiControlProfile(GuiArrayProfile) { modal = 1; canKeyFocus = 1; };

new GuiControl(SampleScreen) { profile = ScreenProfile; extent = "320 320"; HorizSizing = "width"; VertSizing = "height";
   // Credits: names on caption bars that rise through the panel and start over.
   new GuiAutoScrollCtrl(Credits) { profile = PanelProfile; position = "10 10"; extent = "140 300";
      VertSizing = "height"; startDelay = 1; resetDelay = 2; scrollSpeed = 30; childBorder = 6;
      new GuiStackControl(CreditLines) { extent = "128 24"; Padding = 12;
         new GuiRolloutCtrl() { Caption = "Korval"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Engine"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Scripts"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Controls"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Fonts"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Sound"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Canvas"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Scrolling"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Rollouts"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Testing"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "Thanks"; Collapsed = 1; ClickCollapse = 0; };
         new GuiRolloutCtrl() { Caption = "for playing"; Collapsed = 1; ClickCollapse = 0; };
      };
   };
   // Settings: click a header to open or close its section; the column
   // restacks as it animates and the scroll control keeps it in view.
   new GuiScrollCtrl(Settings) { position = "160 10"; extent = "150 300"; HorizSizing = "width"; VertSizing = "height";
      hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
      new GuiStackControl(SettingsColumn) { position = "1 1"; extent = "130 24"; Padding = 4;
         new GuiRolloutCtrl(VideoSection) { Caption = "Video";
            new GuiControl() { profile = ContentProfile; extent = "100 90"; };
         };
         new GuiRolloutCtrl(AudioSection) { Caption = "Audio";
            new GuiControl() { profile = ContentProfile; extent = "100 70"; };
         };
         new GuiRolloutCtrl(ControlsSection) { Caption = "Controls";
            new GuiArrayCtrl(KeyGrid) { extent = "120 120"; };
         };
         new GuiRolloutCtrl(NetworkSection) { Caption = "Network";
            new GuiControl() { profile = ContentProfile; extent = "100 60"; };
         };
      };
   };
};

function KeyGrid::onSelect(%this, %column, %row)
{
   echo("Key grid: cell " @ %column @ ", " @ %row);
}

function CreditLines::onWake(%this)
{
   // The autoscroll takes the stack at its own width.
   %this.updateStack();
}
