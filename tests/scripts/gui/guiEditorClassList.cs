// The GUI editor's control-class list: every control class but the canvas and
// the input-control families, each with id 0.
new GuiControlListPopUp(L);
%classes = "GuiControl GuiEditCtrl GuiEditorRuler GuiControlListPopUp GuiCanvas GuiInputCtrl SimObject";
for (%i = 0; %i < getWordCount(%classes); %i++)
   echo(getWord(%classes, %i) @ ": " @ L.findText(getWord(%classes, %i)));
echo("many classes: " @ (L.size() > 50));
quit();
