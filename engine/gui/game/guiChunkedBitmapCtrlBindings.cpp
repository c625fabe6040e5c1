// The script methods of GuiChunkedBitmapCtrl.
#include "gui/game/guiChunkedBitmapCtrl.h"
#include "gui/core/guiScriptMethod.h"

GUI_SCRIPT_METHOD(GuiChunkedBitmapCtrl, setBitmap, void, 3, 3, "(string file) The picture shown.")
{
   object->setBitmap(args.text(0));
}
