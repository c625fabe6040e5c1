// The script methods of GuiMessageVectorCtrl.
#include "gui/game/guiMessageVectorCtrl.h"
#include "gui/core/guiScriptMethod.h"

#include "console/console.h"

// Lets scripts attach a message vector to the control and detach it, looking the vector up by
// script argument first and turning a detach with nothing attached into a warning instead of a
// call.
GUI_SCRIPT_METHOD(GuiMessageVectorCtrl, attach, bool, 3, 3, "(aVector) Shows the message vector's lines.")
{
   MessageVector* vector = args.findObject<MessageVector>(0);
   if (!vector)
   {
      Con::printError("Could not find MessageVector: %s", args.text(0));
      return false;
   }
   return object->attach(vector);
}

GUI_SCRIPT_METHOD(GuiMessageVectorCtrl, detach, void, 2, 2, "() Stops showing the message vector.")
{
   if (!object->isAttached())
   {
      Con::printWarning("GuiMessageVectorCtrl: double detach");
      return;
   }
   object->detach();
}
