// The script method of GuiTickCtrl, inherited by every tick-driven control.
#include "gui/core/guiScriptMethod.h"
#include "gui/core/guiTickCtrl.h"

GUI_SCRIPT_METHOD(GuiTickCtrl, setProcessTicks, void, 2, 3,
                  "([tick]) Turns tick processing on, or to the value given.")
{
   object->setProcessTicks(args.count() > 0 ? args.getBool(0) : true);
}
