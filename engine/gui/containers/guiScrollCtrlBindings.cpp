// The script methods of GuiScrollCtrl: scrolling to the ends or to an offset
// and reading the offset back.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiScriptMethod.h"

#include <cstdint>

GUI_SCRIPT_METHOD(GuiScrollCtrl, scrollToTop, void, 2, 2, "() Scrolls to the top-left corner.")
{
   object->moveContentTo(0, 0);
}

GUI_SCRIPT_METHOD(GuiScrollCtrl, scrollToBottom, void, 2, 2, "() Scrolls to the bottom, at the left edge.")
{
   object->moveContentTo(0, INT32_MAX);
}

GUI_SCRIPT_METHOD(GuiScrollCtrl, setScrollPosition, void, 4, 4, "(x, y) Scrolls to the offset (clamped).")
{
   object->moveContentTo(args.getInt(0), args.getInt(1));
}

GUI_SCRIPT_METHOD(GuiScrollCtrl, getScrollPositionX, S32, 2, 2, "() How far the child is scrolled across.")
{
   return object->getScrollOffset().x;
}

GUI_SCRIPT_METHOD(GuiScrollCtrl, getScrollPositionY, S32, 2, 2, "() How far the child is scrolled down.")
{
   return object->getScrollOffset().y;
}
