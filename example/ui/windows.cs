// The sample game's tool screen: a window (drag its title, resize it by the
// right and bottom edges, minimize, maximize or close it) holding a tab book
// with a page of frames whose dividers drag and a page of buttons that flow
// into rows; beside it an icon to drag onto the drop target. The gallery's
// Windows button shows it, and the window's close button goes back.
new GuiControlProfile(ToolScreenProfile) { opaque = 1; fillColor = "20 22 28"; };
new GuiControlProfile(GuiTabBookProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "230 230 230";
   fillColor = "70 100 170"; fillColorHL = "90 120 190"; fillColorNA = "50 54 66"; justify = "center"; modal = 1; };
new GuiControlProfile(GuiTabPageProfile) { opaque = 1; fillColor = "46 52 64"; modal = 1; };
new GuiControlProfile(GuiFrameSetProfile) { opaque = 1; fillColor = "46 52 64"; modal = 1; };
new GuiControlProfile(FrameProfile) { opaque = 1; fillColor = "60 68 84"; modal = 1; };
new GuiControlProfile(IconProfile) { opaque = 1; fillColor = "255 210 90"; border = 1; borderColor = "255 255 255";
   modal = 0; };
new GuiControlProfile(TargetProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "230 230 230";
   justify = "center"; opaque = 1; fillColor = "60 68 84"; border = 1; borderColor = "140 160 200"; modal = 1; };

new GuiControl(ToolScreen) { profile = ToolScreenProfile; extent = "800 600"; HorizSizing = "width"; VertSizing = "height";
   new GuiWindowCtrl(ToolWindow) { text = "Tools"; position = "40 40"; extent = "480 360"; minExtent = "140 90";
      closeCommand = "goBack();";
      new GuiTabBookCtrl(ToolTabs) { position = "4 22"; extent = "472 330"; HorizSizing = "width";
         VertSizing = "height"; TabHeight = 20; MinTabWidth = 70;
         new GuiTabPageCtrl(FramesPage) { text = "Frames";
            new GuiFrameSetCtrl(ToolFrames) { extent = "472 310"; HorizSizing = "width"; VertSizing = "height";
               columns = "0 0"; rows = "0 0"; borderColor = "140 160 200";
               new GuiControl() { profile = FrameProfile; };
               new GuiControl() { profile = FrameProfile; };
               new GuiControl() { profile = FrameProfile; };
               new GuiControl() { profile = FrameProfile; };
            };
         };
         new GuiTabPageCtrl(ButtonsPage) { text = "Buttons";
            new GuiDynamicCtrlArrayControl(ToolButtons) { position = "4 4"; extent = "464 302"; HorizSizing = "width";
               colSize = 66; rowSize = 26; colSpacing = 4; rowSpacing = 4;
            };
         };
      };
   };
   new GuiDragAndDropControl(ToolIcon) { position = "624 120"; extent = "32 32";
      new GuiControl(ToolIconFace) { profile = IconProfile; extent = "32 32"; };
   };
   new GuiTextCtrl(DropTarget) { profile = TargetProfile; text = "Drop here"; position = "560 240"; extent = "160 60"; };
};

for (%i = 1; %i <= 8; %i++)
   ToolButtons.add(new GuiButtonCtrl() { text = "Tool " @ %i; command = "echo(\"Tool " @ %i @ "\");"; });
ToolFrames.addColumn();
ToolTabs.selectPage(0);

function DropTarget::onControlDragEnter(%this, %payload, %centre)
{
   %this.setText("Let go!");
}

function DropTarget::onControlDragExit(%this, %payload, %centre)
{
   %this.setText("Drop here");
}

function DropTarget::onControlDropped(%this, %payload, %centre)
{
   %this.setText("Got it");
   ToolIcon.position = "624 120";
}

// The screen tools' menu bar and frame-time graph.
exec("ui/editorTools.cs");
