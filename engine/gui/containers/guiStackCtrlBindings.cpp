// The script method of GuiStackControl.
#include "gui/containers/guiStackCtrl.h"
#include "gui/core/guiScriptMethod.h"

GUI_SCRIPT_METHOD(GuiStackControl, updateStack, void, 2, 2, "() Lines the visible children up again.")
{
   object->updateStack();
}
