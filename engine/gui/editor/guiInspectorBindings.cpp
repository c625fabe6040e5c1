// The script methods of the object inspector, its rows and its dynamic group.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "gui/core/guiScriptMethod.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorDynamicGroup.h"
#include "gui/editor/guiInspectorField.h"

#include <cstdlib>

// Connects scripts to the inspector and its rows. Scripts choose the object through inspect, and
// the other inspector methods act on the object shown at that moment, doing nothing or returning
// "" when there is none. The row and dynamic-group methods pass straight on to their objects.
GUI_SCRIPT_METHOD(GuiInspector, inspect, void, 3, 3, "(object) Shows the object's fields.")
{
   SimObject* target = Sim::lookupObject(args.text(0));
   if (!target)
   {
      // Only a text that starts with a positive number is reported: "1234" warns when no such
      // object exists, while "", "0" or an unknown name empties the inspector silently.
      if (std::atoi(args.text(0)) > 0)
         Con::printWarning("%s::inspect(): invalid object: %s", "inspect", args.text(0));
      object->clearGroups();
      return;
   }
   object->inspect(target);
}

GUI_SCRIPT_METHOD(GuiInspector, getInspectObject, const char*, 2, 2, "() The inspected object's id, or \"\".")
{
   SimObject* target = object->getInspectObject();
   // The inspector's target is a safe pointer, so a deleted object gives "" here and not a stale
   // id.
   return target ? target->idText() : "";
}

GUI_SCRIPT_METHOD(GuiInspector, setName, void, 3, 3, "(newName) Names the inspected object.")
{
   if (SimObject* target = object->getInspectObject())
      target->assignName(args.text(0));
}

GUI_SCRIPT_METHOD(GuiInspectorField, apply, void, 3, 3, "(newValue) Writes the value into the field.")
{
   object->setData(args.text(0));
}

GUI_SCRIPT_METHOD(GuiInspectorDynamicGroup, inspectGroup, bool, 2, 2, "() Rebuilds the dynamic-field rows.")
{
   return object->inspectGroup();
}

GUI_SCRIPT_METHOD(GuiInspectorDynamicGroup, addDynamicField, void, 2, 2, "obj.addDynamicField();")
{
   object->addDynamicField();
}

GUI_SCRIPT_METHOD(GuiInspectorDynamicField, renameField, void, 3, 3,
                  "field.renameField(newDynamicFieldName);")
{
   object->renameField(StringTable::intern(args.text(0)));
}
