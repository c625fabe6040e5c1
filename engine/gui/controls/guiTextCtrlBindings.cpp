// The script methods of GuiTextCtrl.
#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiScriptMethod.h"

// Lets scripts set a label's text directly or through a language id; the id that setTextID returns
// is not passed on.
GUI_SCRIPT_METHOD(GuiTextCtrl, setText, void, 3, 3, "(string text) Shows the text.")
{
   object->setText(args.text(0));
}

GUI_SCRIPT_METHOD(GuiTextCtrl, setTextID, void, 3, 3,
                  "(string variable) Shows the language table's text for the id the variable holds.")
{
   object->setTextID(args.text(0));
}
