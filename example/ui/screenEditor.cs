// The screen editor: the GUI editor laid over a small sample screen, with a
// ruler above it, the list of control classes to add, and the inspector
// showing the control picked. Save keeps the selection as script in the
// per-user folder (ui/selection.gui); Load adds a copy of what was saved and
// selects it.
new GuiControlProfile(GuiInspectorGroupProfile : GuiRolloutProfile) {};
new GuiControlProfile(GuiInspectorFieldProfile) { fontType = "DejaVu Sans"; fontSize = 12; opaque = 0;
   fontColor = "230 230 230"; };
new GuiControlProfile(GuiInspectorTextEditProfile : GuiTextEditProfile) { fontSize = 12; textOffset = "2 1"; };
new GuiControlProfile(GuiInspectorTextEditRightProfile : GuiInspectorTextEditProfile) { justify = "right"; };
new GuiControlProfile(InspectorTypeEnumProfile : GuiPopUpMenuProfile) { fontSize = 12; };
new GuiControlProfile(InspectorTypeCheckboxProfile : GuiCheckBoxProfile) {};
new GuiControlProfile(GuiInspectorTypeFileNameProfile : GuiButtonProfile) { fontSize = 12; };
new GuiControlProfile(GuiTransparentProfile) {};
// The editing surface takes the keyboard (Delete) and draws nothing itself.
new GuiControlProfile(ScreenEditorProfile) { opaque = 0; border = 0; modal = 1; canKeyFocus = 1; };
new GuiControlProfile(EditedScreenProfile) { opaque = 1; fillColor = "44 52 70"; border = 1;
   borderColor = "120 140 180"; };

new GuiControl(ScreenEditorScreen) { Profile = "ScreenProfile"; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height";
   new GuiTextCtrl() { Profile = "TitleProfile"; text = "Screen editor"; Position = "0 10"; Extent = "800 40";
      HorizSizing = "width"; };
   new GuiEditorRuler(EditedRuler) { Profile = "PanelProfile"; Position = "20 60"; Extent = "460 20"; };
   new GuiControl(EditedHolder) { Position = "20 80"; Extent = "460 380";
      new GuiControl(EditedScreen) { Profile = "EditedScreenProfile"; Position = "0 0"; Extent = "460 380";
         new GuiTextCtrl(EditedTitle) { Profile = "TitleProfile"; text = "Hangar"; Position = "20 20";
            Extent = "200 40"; };
         new GuiButtonCtrl(EditedLaunch) { text = "Launch"; Position = "20 300"; Extent = "120 30"; };
         new GuiControl(EditedPanel) { Profile = "PanelProfile"; Position = "240 80"; Extent = "200 200";
            isContainer = 1;
            new GuiCheckBoxCtrl(EditedShields) { text = "Shields"; Position = "10 10"; Extent = "140 24"; };
         };
      };
      new GuiEditCtrl(ScreenEditor) { Profile = "ScreenEditorProfile"; Position = "0 0"; Extent = "460 380"; };
   };
   new GuiControlListPopUp(EditorClassList) { Profile = "GuiPopUpMenuProfile"; Position = "20 470";
      Extent = "200 24"; };
   new GuiButtonCtrl() { text = "Add"; command = "ScreenEditor.addChosenClass();"; Position = "230 470";
      Extent = "60 24"; };
   new GuiButtonCtrl() { text = "Save"; command = "ScreenEditor.saveSelection(\"ui/selection.gui\");";
      Position = "300 470"; Extent = "60 24"; };
   new GuiButtonCtrl() { text = "Load"; command = "ScreenEditor.loadSelection(\"ui/selection.gui\");";
      Position = "370 470"; Extent = "60 24"; };
   new GuiScrollCtrl(InspectorScroll) { Position = "500 60"; Extent = "280 440"; hScrollBar = "alwaysOff";
      vScrollBar = "dynamic";
      new GuiInspector(ScreenInspector) { Position = "0 0"; Extent = "260 20"; };
   };
   new GuiButtonCtrl(ScreenEditorBack) { text = "Back"; command = "goBack();"; Position = "360 540";
      Extent = "80 30"; HorizSizing = "center"; VertSizing = "top"; };
};
ScreenEditor.setRoot(EditedScreen);
EditorClassList.setText("GuiButtonCtrl");

function ScreenEditor::onSelect(%this, %control)
{
   ScreenInspector.inspect(%control);
}

function ScreenEditor::onClearSelected(%this)
{
   ScreenInspector.inspect("");
}

// Delete sends the picked controls to the trash; the inspector lets go.
function ScreenEditor::onTrashSelection(%this, %selected)
{
   ScreenInspector.inspect("");
}

// The inspector shows the change the editor made.
function ScreenEditor::onSelectionMoved(%this, %control)
{
   ScreenInspector.inspect(%control);
}

function ScreenEditor::addChosenClass(%this)
{
   %class = EditorClassList.getText();
   if (%class $= "")
      return;
   // The class comes from the list of control classes, never from outside.
   $ScreenEditor::made = "";
   eval("$ScreenEditor::made = new " @ %class @ "() { Position = \"20 80\"; Extent = \"100 24\"; };");
   if (isObject($ScreenEditor::made))
      %this.addNewCtrl($ScreenEditor::made);
}

function showScreenEditor()
{
   goToScreen(ScreenEditorScreen);
}
