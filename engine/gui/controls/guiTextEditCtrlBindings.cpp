// The script methods of GuiTextEditCtrl. Text goes back to scripts whole.
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiScriptMethod.h"

// Lets scripts read and steer the text edit, with each function forwarding to one call on the
// object and keeping no state.
GUI_SCRIPT_METHOD(GuiTextEditCtrl, getText, const char*, 2, 2, "() The text.")
{
   return Con::copyResultText(object->getEditText());
}

GUI_SCRIPT_METHOD(GuiTextEditCtrl, getCursorPos, S32, 2, 2, "() The cursor position.")
{
   return object->getCursorPos();
}

GUI_SCRIPT_METHOD(GuiTextEditCtrl, setCursorPos, void, 3, 3, "(newPos) Moves the cursor, held to the text.")
{
   // Index 0 is newPos, although the declared count is 3.
   object->setCursorPos(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiTextEditCtrl, selectAllText, void, 2, 2, "() Selects the whole text.")
{
   object->selectAllText();
}

GUI_SCRIPT_METHOD(GuiTextEditCtrl, forceValidateText, void, 2, 2, "() Runs the validate command.")
{
   // Nothing touches the object afterwards, since a validate script can delete it.
   object->forceValidateText();
}
