// The script methods of GuiSliderCtrl.
#include "gui/controls/guiSliderCtrl.h"
#include "gui/core/guiScriptMethod.h"

GUI_SCRIPT_METHOD(GuiSliderCtrl, getValue, F32, 2, 2, "() The slider's value.")
{
   return object->getSliderValue();
}
