// The script methods of GuiMLTextCtrl and the global StripMLControlChars.
#include "gui/controls/guiMLTextCtrl.h"

#include "console/console.h"
#include "gui/core/guiScriptMethod.h"

#include <cstring>

// Gives scripts the control's text, cursor, scrolling, layout and opacity calls, each one a thin
// wrapper that converts its arguments and calls the method on object. The argument counts take in
// the method name and the object, so setText, with one argument of its own, says 3, while
// args.text(0) is already that argument. Strings go back to the script through
// Con::copyResultText.
GUI_SCRIPT_METHOD(GuiMLTextCtrl, setText, void, 3, 3, "(text) Replaces the whole text.")
{
   const char* text = args.text(0);
   object->setText(text, U32(std::strlen(text)));
}

GUI_SCRIPT_METHOD(GuiMLTextCtrl, getText, const char*, 2, 2, "() The whole text, tags included.")
{
   return Con::copyResultText(object->getText());
}

GUI_SCRIPT_METHOD(GuiMLTextCtrl, addText, void, 4, 4, "(text, bool reformat) Appends text.")
{
   const char* text = args.text(0);
   object->addText(text, U32(std::strlen(text)), args.getBool(1));
}

GUI_SCRIPT_METHOD(GuiMLTextCtrl, setCursorPosition, bool, 3, 3, "(newPos) Moves the cursor.")
{
   return object->setCursorPosition(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiMLTextCtrl, scrollToTag, void, 3, 3, "(tagID) Scrolls to the tag's line.")
{
   object->scrollToTag(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiMLTextCtrl, scrollToTop, void, 2, 2, "() Scrolls to the top.")
{
   object->scrollToTop();
}

GUI_SCRIPT_METHOD(GuiMLTextCtrl, scrollToBottom, void, 2, 2, "() Scrolls to the bottom.")
{
   object->scrollToBottom();
}

GUI_SCRIPT_METHOD(GuiMLTextCtrl, forceReflow, void, 2, 2, "() Lays the text out now.")
{
   object->forceReflow();
}

GUI_SCRIPT_METHOD(GuiMLTextCtrl, setAlpha, void, 3, 3, "(alpha) Opacity of text and shadows.")
{
   object->setAlpha(args.getFloat(0));
}

SCRIPT_FUNCTION(StripMLControlChars, const char*, 2, 2, "(sourceString) The text without its markup.")
{
   // The stripped text lives in a local string, so returning stripped.c_str() directly would give
   // the script a pointer to freed memory.
   const std::string stripped = GuiMLTextCtrl::stripControlChars(args.text(0));
   return Con::copyResultText(stripped.c_str(), U32(stripped.size()));
}
