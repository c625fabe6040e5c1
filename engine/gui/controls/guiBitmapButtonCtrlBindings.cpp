// The script methods of the picture buttons: bitmap, icon and toolbox.
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiToolboxButtonCtrl.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/platformPaths.h"

GUI_SCRIPT_METHOD(GuiBitmapButtonCtrl, setBitmap, void, 3, 3,
                  "(string name) Pictures from the name, or the name with _n, _h, _d and _i.")
{
   object->setBitmap(args.text(0));
}

GUI_SCRIPT_METHOD(GuiIconButtonCtrl, setBitmap, void, 3, 3, "(string path) The icon's picture.")
{
   const char* path = args.text(0);
   if (!*path)
   {
      object->setIconBitmap("");
      return;
   }
   // A full path that doesn't fit leaves the icon as it was; one that does is
   // named from the working folder, where the resource manager finds it.
   char fullPath[512];
   if (*Platform::resolveFullPath(path, fullPath, sizeof(fullPath)))
      object->setIconBitmap(Platform::relativizePath(fullPath, Platform::getWorkingDirectory()));
}

GUI_SCRIPT_METHOD(GuiToolboxButtonCtrl, setNormalBitmap, void, 3, 3, "(string path) The tool's picture.")
{
   object->setNormalBitmap(args.text(0));
}

GUI_SCRIPT_METHOD(GuiToolboxButtonCtrl, setLoweredBitmap, void, 3, 3,
                  "(string path) The background while on or pressed.")
{
   object->setLoweredBitmap(args.text(0));
}

GUI_SCRIPT_METHOD(GuiToolboxButtonCtrl, setHoverBitmap, void, 3, 3, "(string path) The background under the mouse.")
{
   object->setHoverBitmap(args.text(0));
}
