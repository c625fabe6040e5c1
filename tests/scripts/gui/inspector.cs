// The object inspector on a canvas: what it shows, its messages, dynamic
// fields added, renamed, edited and cleared through the rows' own controls,
// and the commands of the rows, which carry names and values as literals
// whatever they hold.
new GuiControlProfile(GuiDefaultProfile) { fontType = "Arial"; fontSize = 14; };
%profiles = "GuiInspectorGroupProfile GuiTransparentProfile GuiInspectorFieldProfile GuiInspectorTextEditProfile "
            @ "GuiInspectorTextEditRightProfile InspectorTypeEnumProfile InspectorTypeCheckboxProfile "
            @ "GuiInspectorTypeFileNameProfile";
for (%i = 0; %i < getWordCount(%profiles); %i++)
   eval("new GuiControlProfile(" @ getWord(%profiles, %i) @ ") { fontType = \"Arial\"; fontSize = 14; };");

enableWinConsole(false);
%made = createCanvas("Inspector");
enableWinConsole(true);
echo("created " @ %made);

new GuiControl(Screen) { extent = "640 480"; new GuiInspector(Insp) { extent = "300 20"; }; };
Canvas.setContent(Screen);

function getColorI(%colour, %method)
{
   echo("getColorI [" @ %colour @ "] the row's apply: " @ (%method $= ($colourRow.getId() @ ".apply")));
}
// The edit controls run their commands as a Return key would.
function enter(%edit, %text) { %edit.setText(%text); eval(%edit.altCommand); }

function groups()
{
   %list = "";
   for (%i = 0; %i < Insp.getCount(); %i++)
      %list = %list @ "[" @ Insp.getObject(%i).caption @ "]";
   return %list;
}

// A plain object's fields all lie in groups: no "General"; a script object
// has fields of its own outside them.
new SimObject(Plain);
Insp.inspect(Plain);
echo("plain " @ groups());
new ScriptObject(Thing) { colour = "red"; };
Insp.inspect(Thing);
echo("inspected " @ (Insp.getInspectObject() == Thing.getId()) @ " " @ groups());
%box = "IE_GuiCheckBoxCtrl_" @ Thing.getId() @ "_canSaveDynamicFields_Field";
echo("check box row " @ isObject(%box) @ " " @ %box.getValue());
%box.performClick();
echo("after a click " @ Thing.canSaveDynamicFields);

// A new object of the same kind rebuilds; fields added on the dynamic group.
%dynamic = Insp.getObject(Insp.getCount() - 1);
%dynamic.addDynamicField();
%dynamic.addDynamicField();
echo("added " @ Thing.dynamicField SPC Thing.dynamicField001);

// Messages: a number naming no object warns, an unknown name is quiet; both empty it.
Insp.inspect(99999);
echo("after 99999: [" @ Insp.getInspectObject() @ "] groups " @ Insp.getCount());
Insp.inspect(Thing);
Insp.inspect("NoSuchName");
echo("after NoSuchName: [" @ Insp.getInspectObject() @ "] groups " @ Insp.getCount());

// setName renames the inspected object.
Insp.inspect(Thing);
Insp.setName("Renamed");
echo("named " @ isObject(Renamed) @ " " @ isObject(Thing));

%dynamic = Insp.getObject(Insp.getCount() - 1);

// A dynamic field renamed to script text through its rename control, edited
// through its row, and cleared by its delete button: the field follows, and
// the text never runs.
%id = Renamed.getId();
%rename = "IE_GuiTextEditCtrl_" @ %id @ "_colour_Rename";
%oddName = "a = 1;echo(\"INJECTED\");%x";
enter(%rename, %oddName);
echo("renamed: colour [" @ Renamed.colour @ "] odd [" @ Renamed.getFieldValue(%oddName) @ "]");
%row = %rename.getGroup();
enter("IE_GuiTextEditCtrl_" @ %id @ "_colour_Field", "blue\";echo(\"INJECTED\");%y=\"");
echo("edited: odd [" @ Renamed.getFieldValue(%oddName) @ "]");
for (%i = 0; %i < %row.getCount(); %i++)
   if (%row.getObject(%i).getClassName() $= "GuiIconButtonCtrl")
      %delete = %row.getObject(%i);
eval(%delete.command);
echo("deleted: odd [" @ Renamed.getFieldValue(%oddName) @ "] rows " @ %dynamic.getObject(0).getCount());

// The colour row's button hands the colour text and the row's apply method to
// the picker, whatever the text holds.
new GuiControlProfile(Painted) { fontColor = "1 2 3 4"; };
Insp.inspect(Painted);
%colourEdit = "IE_GuiTextEditCtrl_" @ Painted.getId() @ "_fontColor_Field";
$colourRow = %colourEdit.getGroup();
%colourRow = $colourRow;
for (%i = 0; %i < %colourRow.getCount(); %i++)
   if (%colourRow.getObject(%i).getClassName() $= "GuiButtonCtrl")
      %picker = %colourRow.getObject(%i);
eval(%picker.command);
%colourRow.setValue("1 2 3 4\");echo(\"INJECTED");
eval(%picker.command);

// A deleted object takes its rows with it: the inspector empties.
%nameEdit = "IE_GuiTextEditCtrl_" @ Painted.getId() @ "_fontColor_Field";
%nameRow = %nameEdit.getGroup();
Painted.delete();
echo("deleted object: [" @ Insp.getInspectObject() @ "] groups " @ Insp.getCount() @ " row " @ isObject(%nameRow));
quit();
