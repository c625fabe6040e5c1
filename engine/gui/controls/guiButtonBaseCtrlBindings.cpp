// The script methods of the buttons: GuiButtonBaseCtrl's, and the check
// box's own "setStateOn".
#include "gui/controls/guiButtonBaseCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/platformString.h"

// Script calls on buttons are turned into one call each on the C++ object, so the rules about
// states, groups and repainting stay in the controls. The check box has its own "setStateOn" that
// takes a word or a number, because its third state needs a negative value that a bool can't
// carry.
GUI_SCRIPT_METHOD(GuiButtonBaseCtrl, performClick, void, 2, 2, "() Acts as a click on the button does.")
{
   object->onAction();
}

GUI_SCRIPT_METHOD(GuiButtonBaseCtrl, setText, void, 3, 3, "(string text) Sets the caption.")
{
   object->setText(args.text(0));
}

GUI_SCRIPT_METHOD(GuiButtonBaseCtrl, setTextID, void, 3, 3,
                  "(string variable) Takes the caption from the language table's text for the id the variable holds.")
{
   object->setTextID(args.text(0));
}

GUI_SCRIPT_METHOD(GuiButtonBaseCtrl, getText, const char*, 2, 2, "() The caption.")
{
   return object->getText();
}

GUI_SCRIPT_METHOD(GuiButtonBaseCtrl, setStateOn, void, 3, 3, "(bool on) Turns a toggle or radio button on or off.")
{
   object->setStateOn(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiCheckBoxCtrl, setStateOn, void, 3, 3,
                  "(int state) \"true\" or 1 on, \"false\" or 0 off; with useInactiveState a negative state is inactive.")
{
   const char* state = args.text(0);
   // The words are tested before parseInt gets the text: "TRUE" gives state 1, while "-1" matches
   // neither word and arrives as a negative state.
   if (compareStringNoCase(state, "true") == 0)
      object->setCheckState(1);
   else if (compareStringNoCase(state, "false") == 0)
      object->setCheckState(0);
   else
      object->setCheckState(parseInt(state));
}
