// The script methods of GuiBitmapCtrl.
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/core/guiScriptMethod.h"

// Forwards script calls to the control: an empty path drops the picture, and the two integers
// become the tiling offset.
GUI_SCRIPT_METHOD(GuiBitmapCtrl, setBitmap, void, 3, 3, "(string path) The picture shown.")
{
   object->setBitmap(args.text(0));
}

GUI_SCRIPT_METHOD(GuiBitmapCtrl, setValue, void, 4, 4, "(int x, int y) Scrolls the tiles of a wrapping picture.")
{
   object->setOffset(args.getInt(0), args.getInt(1));
}
