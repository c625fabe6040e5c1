// The gallery's lists screen: a pop-up of sizing rules filled from an
// enumerated field, a two-column high-score list in a scroll control that
// sorts by name or by score, and a list box of the game folder's scripts.
new GuiControlProfile(GuiTextListProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "230 230 230";
   fontColorHL = "255 255 255"; fillColorHL = "70 90 140"; borderColorHL = "140 160 200"; modal = 1;
   canKeyFocus = 1; };
// A list box fills its selected rows in fillColor.
new GuiControlProfile(GuiListBoxProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "230 230 230";
   fillColor = "70 90 140"; modal = 1; };
new GuiControlProfile(OptionsTextProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "180 190 210"; };

new GuiControl(ListsScreen) { profile = ScreenProfile; extent = "800 600"; HorizSizing = "width"; VertSizing = "height";
   new GuiTextCtrl() { profile = OptionsTextProfile; text = "Sizing rule"; position = "40 40"; extent = "240 18"; };
   // Named here, not found at wake, so that the choice below can show its text.
   new GuiPopUpMenuCtrl(SizingChoice) { profile = GuiPopUpMenuProfile; position = "40 60"; extent = "240 22"; };
   new GuiTextCtrl() { profile = OptionsTextProfile; text = "High scores"; position = "40 110"; extent = "240 18"; };
   new GuiScrollCtrl(ScoreScroll) { position = "40 130"; extent = "240 300"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
      new GuiTextListCtrl(ScoreList) { position = "1 1"; columns = "0 140"; };
   };
   new GuiButtonCtrl() { text = "By name"; command = "ScoreList.sort(0);"; position = "40 440"; extent = "116 26"; };
   new GuiButtonCtrl() { text = "By score"; command = "ScoreList.sortNumerical(1, false);"; position = "164 440";
      extent = "116 26"; };
   new GuiTextCtrl() { profile = OptionsTextProfile; text = "Scripts"; position = "320 40"; extent = "440 18"; };
   new GuiScrollCtrl(ScriptScroll) { position = "320 60"; extent = "440 406"; HorizSizing = "width";
      hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
      new GuiDirectoryFileListCtrl(ScriptFiles) { profile = GuiListBoxProfile; position = "1 1";
         AllowMultipleSelections = 0; };
   };
   new GuiButtonCtrl() { text = "Back"; command = "goBack();"; position = "360 540";
      extent = "80 30"; HorizSizing = "center"; VertSizing = "top"; };
};

SizingChoice.setEnumContent("GuiControl", "HorizSizing");
SizingChoice.setSelected(0, false);
ScoreList.addRow(1, "Ada\t4200");
ScoreList.addRow(2, "grace\t980");
ScoreList.addRow(3, "Linus\t15000");
ScoreList.addRow(4, "ken\t7300");
ScoreList.addRow(5, "Barbara\t610");

function SizingChoice::onSelect(%this, %id, %text)
{
   echo("Options: sizing rule " @ %text);
}

function ScoreList::onSelect(%this, %id, %text)
{
   echo("Options: score " @ getField(%text, 0) @ " " @ getField(%text, 1));
}

function ScriptFiles::onSelect(%this, %index, %text)
{
   echo("Options: script " @ %text);
}

// Each wake lists the working folder with every file; the dialog then keeps
// the scripts of ui/.
function ListsScreen::onWake(%this)
{
   ScriptFiles.setPath("ui", "*.cs");
}
