// The script methods of the pane ("setCollapsed") and the form ("getMenuID",
// "setCaption").
#include "gui/containers/guiPaneCtrl.h"
#include "gui/core/guiScriptMethod.h"

GUI_SCRIPT_METHOD(GuiPaneControl, setCollapsed, void, 3, 3, "(collapsed) Collapses the pane to its header or restores it.")
{
   object->setCollapsed(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiFormCtrl, getMenuID, S32, 2, 2, "() The id of the form's menu bar, 0 without one.")
{
   return S32(object->getMenuId());
}

GUI_SCRIPT_METHOD(GuiFormCtrl, setCaption, void, 3, 3, "(caption) Sets the header caption.")
{
   object->setCaption(args.text(0));
}
