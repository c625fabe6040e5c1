// The script methods of GuiColorPickerCtrl.
#include "gui/controls/guiColorPickerCtrl.h"
#include "gui/core/guiScriptMethod.h"
#include "console/console.h"
#include "platform/platformString.h"

// Gives scripts the selector as "x y" text. Moving it or asking for an update only schedules the
// read, so a script sees the new colour after the next draw.
GUI_SCRIPT_METHOD(GuiColorPickerCtrl, getSelectorPos, const char*, 2, 2,
                  "() The selector's position in the control, \"x y\".")
{
   const Point2I& at = object->getSelectorPos();
   // The text must outlive this call; 32 bytes hold two full-range integers, 24 with space and
   // terminator.
   char* text = Con::reserveResultText(32);
   formatString(text, 32, "%d %d", at.x, at.y);
   return text;
}

GUI_SCRIPT_METHOD(GuiColorPickerCtrl, setSelectorPos, void, 3, 3,
                  "(\"x y\") Moves the selector; the colour under it is read at the next draw.")
{
   Point2I at(0, 0);
   scanString(args.text(0), "%d %d", &at.x, &at.y);
   object->setSelectorPos(at);
}

GUI_SCRIPT_METHOD(GuiColorPickerCtrl, updateColor, void, 2, 2, "() Reads the colour under the selector again at the next draw.")
{
   object->requestColorUpdate();
}
