// The script methods of GuiRolloutCtrl: its state, the animated and instant
// collapse and expand, and fitting to its contents.
#include "gui/containers/guiRolloutCtrl.h"
#include "gui/core/guiScriptMethod.h"

GUI_SCRIPT_METHOD(GuiRolloutCtrl, isExpanded, bool, 2, 2, "() Whether the rollout is open.")
{
   return object->isExpanded();
}

GUI_SCRIPT_METHOD(GuiRolloutCtrl, collapse, void, 2, 2, "() Closes to the header, animated.")
{
   object->collapse();
}

GUI_SCRIPT_METHOD(GuiRolloutCtrl, expand, void, 2, 2, "() Opens to show the content, animated.")
{
   object->expand();
}

GUI_SCRIPT_METHOD(GuiRolloutCtrl, instantCollapse, void, 2, 2, "() Closes to the header at once.")
{
   object->instantCollapse();
}

GUI_SCRIPT_METHOD(GuiRolloutCtrl, instantExpand, void, 2, 2, "() Opens at once.")
{
   object->instantExpand();
}

GUI_SCRIPT_METHOD(GuiRolloutCtrl, sizeToContents, void, 2, 2, "() Fits the rollout to its content child.")
{
   object->sizeToContents();
}
