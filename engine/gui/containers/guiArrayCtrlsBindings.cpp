// The script method of GuiDynamicCtrlArrayControl.
#include "gui/containers/guiArrayCtrls.h"
#include "gui/core/guiScriptMethod.h"

GUI_SCRIPT_METHOD(GuiDynamicCtrlArrayControl, refresh, void, 2, 2, "() Lays the visible children out again.")
{
   object->refresh();
}
