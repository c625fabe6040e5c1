// The script method of GuiDragAndDropControl.
#include "gui/containers/guiDragAndDropCtrl.h"
#include "gui/core/guiScriptMethod.h"

// Starts a drag from script; unless both x and y are given, the grab offset is 0 0.
GUI_SCRIPT_METHOD(GuiDragAndDropControl, startDragging, void, 2, 4,
                  "([x, y]) Starts carrying the payload, grabbed at that offset.")
{
   const bool both = args.count() >= 2;
   object->startDragging(both ? Point2I(args.getInt(0), args.getInt(1)) : Point2I(0, 0));
}
