// The game's own tools, open on any screen. F11 lays the GUI editor over the
// screen shown, with an inspector of the control picked; F11 again or Escape
// closes it without saving: every control it touched gets back its place,
// size and fields. Ctrl+I over a scene window (the level, the gallery's
// scene) opens the inspector on the object under the mouse; a field changed
// there changes the object in the running scene. Ctrl+I or Escape closes it.

// Profiles copy the default one's fill: the layers must not cover the screen.
new GuiControlProfile(GameToolsLayerProfile) { opaque = 0; border = 0; modal = 0; };
new GuiControlProfile(GameEditorSurfaceProfile : GameToolsLayerProfile) { modal = 1; canKeyFocus = 1; };
new GuiControlProfile(GameToolsHintProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "255 255 255";
   opaque = 1; fillColor = "46 52 64"; justify = "center"; modal = 0; };

// The editor layer: the editing surface over the whole window, a line on how
// it works, and a window holding the inspector of the picked control. The
// inspectors' windows are wide enough for the longest field names in their
// caption column (half a row); the add and delete icons they draw are the
// game's, in tools/gui/images/ and ^tools/gui/images/.
new GuiControl(GameEditorLayer) { Profile = "GameToolsLayerProfile"; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height";
   new GuiEditCtrl(GameEditor) { Profile = "GameEditorSurfaceProfile"; Position = "0 0"; Extent = "800 600";
      HorizSizing = "width"; VertSizing = "height"; };
   new GuiTextCtrl(GameEditorHint) { Profile = "GameToolsHintProfile"; Position = "0 0"; Extent = "800 18";
      HorizSizing = "width";
      text = "Click picks, drag moves, knobs resize, Delete removes  -  F11 or Esc closes without saving"; };
   new GuiWindowCtrl(GameEditorPanel) { text = "Control"; Position = "450 30"; Extent = "340 420";
      HorizSizing = "left"; closeCommand = "closeGameEditor();";
      new GuiScrollCtrl(GameEditorScroll) { Profile = "GuiScrollProfile"; Position = "4 22"; Extent = "332 394";
         HorizSizing = "width"; VertSizing = "height"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
         new GuiInspector(GameEditorInspector) { Position = "0 0"; Extent = "312 20"; };
      };
   };
};

// The inspector layer: only its window takes the mouse, so the scene under
// it keeps playing and answering.
new GuiControl(ObjectInspectorLayer) { Profile = "GameToolsLayerProfile"; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height";
   new GuiWindowCtrl(ObjectInspectorPanel) { text = "Object"; Position = "450 30"; Extent = "340 460";
      HorizSizing = "left"; closeCommand = "closeObjectInspector();";
      new GuiScrollCtrl(ObjectInspectorScroll) { Profile = "GuiScrollProfile"; Position = "4 22"; Extent = "332 434";
         HorizSizing = "width"; VertSizing = "height"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
         new GuiInspector(ObjectInspector) { Position = "0 0"; Extent = "312 20"; };
      };
   };
};

// While a tool is open its Escape comes before the screen's own.
new ActionMap(GameEditorKeys);
GameEditorKeys.bindCmd(keyboard, "escape", "closeGameEditor();", "");
new ActionMap(ObjectInspectorKeys);
ObjectInspectorKeys.bindCmd(keyboard, "escape", "closeObjectInspector();", "");

GlobalActionMap.bindCmd(keyboard, "f11", "toggleGameEditor();", "");
GlobalActionMap.bindCmd(keyboard, "ctrl i", "toggleObjectInspector();", "");

function toggleGameEditor()
{
   if ($GameEditor::open)
      closeGameEditor();
   else
      openGameEditor();
}

function openGameEditor()
{
   %screen = Canvas.getContent();
   if (!isObject(%screen) || $GameEditor::open)
      return;
   closeObjectInspector();
   $GameEditor::open = true;
   $GameEditor::screen = %screen;
   $GameEditor::kept = 0;
   // Editing makes the screen a container; that goes back too.
   keepControl(%screen);
   Canvas.pushDialog(GameEditorLayer);
   GameEditor.setRoot(%screen);
   GameEditorInspector.inspect("");
   GameEditorPanel.text = "Control";
   GameEditorKeys.push();
   echo("Editor: " @ %screen.getName());
}

// A tool open over a screen closes when another screen takes its place (a
// key of the global map, the level ending): the canvas puts the tool's
// layer to sleep then, and the tool closes once the new screen is in.
function GameEditorLayer::onSleep(%this)
{
   if ($GameEditor::open)
      schedule(0, 0, closeGameEditor);
}

function ObjectInspectorLayer::onSleep(%this)
{
   if ($ObjectInspector::open)
      schedule(0, 0, closeObjectInspector);
}

function closeGameEditor()
{
   if (!$GameEditor::open)
      return;
   $GameEditor::open = false;
   GameEditor.clearSelection();
   GameEditorInspector.inspect("");
   if (GameEditorLayer.isAwake())
      Canvas.popDialog(GameEditorLayer);
   GameEditorKeys.pop();
   %changed = restoreKeptControls();
   echo("Editor closed; " @ %changed @ " control" @ (%changed == 1 ? "" : "s") @ " put back.");
}

// What a control was before the editor first touched it: its group and
// place among the group's members, and every field.
function keepControl(%control)
{
   %id = %control.getId();
   if ($GameEditor::keptIndex[%id] !$= "" && $GameEditor::keptControl[$GameEditor::keptIndex[%id]] == %id)
      return;
   %n = $GameEditor::kept;
   $GameEditor::kept++;
   $GameEditor::keptIndex[%id] = %n;
   $GameEditor::keptControl[%n] = %id;
   %group = %control.getGroup();
   $GameEditor::keptGroup[%n] = %group;
   $GameEditor::keptPlace[%n] = -1;
   if (isObject(%group))
      for (%i = 0; %i < %group.getCount(); %i++)
         if (%group.getObject(%i) == %id)
            $GameEditor::keptPlace[%n] = %i;
   %count = %control.getFieldCount();
   $GameEditor::keptFields[%n] = %count;
   for (%i = 0; %i < %count; %i++)
   {
      %field = %control.getField(%i);
      $GameEditor::keptField[%n, %i] = %field;
      $GameEditor::keptValue[%n, %i] = %control.getFieldValue(%field);
   }
   %dynamic = %control.getDynamicFieldCount();
   $GameEditor::keptDynamic[%n] = %dynamic;
   for (%i = 0; %i < %dynamic; %i++)
   {
      %field = %control.getDynamicField(%i);
      $GameEditor::keptDynamicField[%n, %i] = %field;
      $GameEditor::keptDynamicValue[%n, %i] = %control.getFieldValue(%field);
   }
}

// Controls come back in the order they were kept, each into its old group
// (the editor's trash gives deleted ones back) and its old place there, with
// its old fields. Gives the number of controls that had changed.
function restoreKeptControls()
{
   %changed = 0;
   for (%n = 0; %n < $GameEditor::kept; %n++)
   {
      %control = $GameEditor::keptControl[%n];
      $GameEditor::keptIndex[%control] = "";
      if (!isObject(%control))
         continue;
      %moved = false;
      // The screen itself stays where it is shown.
      %group = %control == $GameEditor::screen ? "" : $GameEditor::keptGroup[%n];
      if (isObject(%group) && %control.getGroup() != %group.getId())
      {
         %group.add(%control);
         %moved = true;
      }
      %place = $GameEditor::keptPlace[%n];
      if (isObject(%group) && %place >= 0 && %place < %group.getCount() - 1 && %group.getObject(%place) != %control)
      {
         %group.reorderChild(%control, %group.getObject(%place));
         %moved = true;
      }
      if (restoreKeptFields(%control, %n) || %moved)
         %changed++;
   }
   return %changed;
}

// Gives whether any field had changed. The container flag the editor gives
// the screen goes back without counting.
function restoreKeptFields(%control, %n)
{
   %changed = false;
   for (%i = 0; %i < $GameEditor::keptFields[%n]; %i++)
   {
      %field = $GameEditor::keptField[%n, %i];
      %value = $GameEditor::keptValue[%n, %i];
      // The group goes back above, place and size below.
      if (%field $= "parentGroup" || %field $= "Position" || %field $= "Extent" ||
          %control.getFieldValue(%field) $= %value)
         continue;
      if (%field $= "Profile")
         %control.setProfile(%value);
      else
         %control.setFieldValue(%field, %value);
      if (%field !$= "isContainer" || %control != $GameEditor::screen)
         %changed = true;
   }
   // Fields the inspector added are cleared; the others get their values.
   for (%i = %control.getDynamicFieldCount() - 1; %i >= 0; %i--)
   {
      %field = %control.getDynamicField(%i);
      %known = false;
      for (%j = 0; %j < $GameEditor::keptDynamic[%n] && !%known; %j++)
         %known = $GameEditor::keptDynamicField[%n, %j] $= %field;
      if (!%known)
      {
         %control.setFieldValue(%field, "");
         %changed = true;
      }
   }
   for (%i = 0; %i < $GameEditor::keptDynamic[%n]; %i++)
   {
      %field = $GameEditor::keptDynamicField[%n, %i];
      if (%control.getFieldValue(%field) $= $GameEditor::keptDynamicValue[%n, %i])
         continue;
      %control.setFieldValue(%field, $GameEditor::keptDynamicValue[%n, %i]);
      %changed = true;
   }
   // Place and size last, through a resize, so the children follow.
   %position = keptFieldValue(%n, "Position");
   %extent = keptFieldValue(%n, "Extent");
   if (%control.getPosition() !$= %position || %control.getExtent() !$= %extent)
   {
      %control.resize(getWord(%position, 0), getWord(%position, 1), getWord(%extent, 0), getWord(%extent, 1));
      %changed = true;
   }
   return %changed;
}

function keptFieldValue(%n, %name)
{
   for (%i = 0; %i < $GameEditor::keptFields[%n]; %i++)
      if ($GameEditor::keptField[%n, %i] $= %name)
         return $GameEditor::keptValue[%n, %i];
   return "";
}

// A control is kept as it was the first time it is picked: only a picked
// control can be moved, sized, deleted or inspected.
function GameEditor::onAddSelected(%this, %control)
{
   keepControl(%control);
   inspectEditedControl(%control);
}

function GameEditor::onSelect(%this, %control)
{
   inspectEditedControl(%control);
}

function GameEditor::onSelectionMoved(%this, %control)
{
   inspectEditedControl(%control);
}

function GameEditor::onClearSelected(%this)
{
   GameEditorInspector.inspect("");
   GameEditorPanel.text = "Control";
}

// Delete moves the picked controls to the editor's trash without clearing
// the selection through onClearSelected: the inspector lets go of them here.
function GameEditor::onTrashSelection(%this, %selected)
{
   GameEditor::onClearSelected(%this);
}

function inspectEditedControl(%control)
{
   GameEditorInspector.inspect(%control);
   GameEditorPanel.text = describeObject(%control);
}

// "Name (Class)", or "id (Class)" for an object without a name.
function describeObject(%object)
{
   %name = %object.getName();
   return (%name $= "" ? %object.getId() : %name) @ " (" @ %object.getClassName() @ ")";
}

function toggleObjectInspector()
{
   if ($ObjectInspector::open)
      closeObjectInspector();
   else
      inspectObjectUnderMouse();
}

// The scene object under the pointer in the scene window under it: the one
// drawn in front, passing over tile layers unless there is nothing else.
function inspectObjectUnderMouse()
{
   if ($GameEditor::open)
      return;
   %window = sceneWindowAt(Canvas.getContent(), Canvas.getCursorPos());
   if (%window $= "" || !isObject(%window.getSceneGraph()))
      return;
   %point = %window.getMousePosition();
   %picked = %window.getSceneGraph().pickPoint(%point);
   // What covers the whole level (its tiles, star fields and the hunters'
   // path grid) lies under every point: the object wanted is in front of it.
   %object = getWord(%picked, 0);
   for (%i = 0; %i < getWordCount(%picked); %i++)
   {
      %candidate = getWord(%picked, %i);
      if (!%candidate.isMemberOfClass("k2dTileLayer") && !%candidate.isMemberOfClass("pathGrid2d") &&
          !%candidate.isMemberOfClass("k2dScroller"))
      {
         %object = %candidate;
         break;
      }
   }
   if (%object $= "")
   {
      echo("Inspector: nothing at " @ %point @ ".");
      return;
   }
   // The window keeps clear of the half of the screen the pointer is in.
   %pointerX = getWord(Canvas.getCursorPos(), 0);
   %width = getWord(ObjectInspectorLayer.getExtent(), 0);
   %panelWidth = getWord(ObjectInspectorPanel.getExtent(), 0);
   ObjectInspectorPanel.setPosition(%pointerX * 2 <= %width ? %width - %panelWidth - 10 : 10, 30);
   $ObjectInspector::open = true;
   Canvas.pushDialog(ObjectInspectorLayer);
   ObjectInspector.inspect(%object);
   ObjectInspectorPanel.text = describeObject(%object);
   ObjectInspectorKeys.push();
   echo("Inspector: " @ describeObject(%object));
}

function closeObjectInspector()
{
   if (!$ObjectInspector::open)
      return;
   $ObjectInspector::open = false;
   ObjectInspector.inspect("");
   if (ObjectInspectorLayer.isAwake())
      Canvas.popDialog(ObjectInspectorLayer);
   ObjectInspectorKeys.pop();
   echo("Inspector closed.");
}

// The awake, visible scene window at the canvas point, searched from the
// control drawn last.
function sceneWindowAt(%control, %point)
{
   if (!isObject(%control) || !%control.isAwake() || !%control.isVisible())
      return "";
   for (%i = %control.getCount() - 1; %i >= 0; %i--)
   {
      %found = sceneWindowAt(%control.getObject(%i), %point);
      if (%found !$= "")
         return %found;
   }
   if (!%control.isMemberOfClass("k2dSceneWindow"))
      return "";
   %corner = %control.getGlobalPosition();
   %extent = %control.getExtent();
   %x = getWord(%point, 0) - getWord(%corner, 0);
   %y = getWord(%point, 1) - getWord(%corner, 1);
   if (%x < 0 || %y < 0 || %x >= getWord(%extent, 0) || %y >= getWord(%extent, 1))
      return "";
   return %control.getId();
}
