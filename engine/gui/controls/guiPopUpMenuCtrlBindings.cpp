// The script methods of GuiPopUpMenuCtrl and GuiPopUpMenuCtrlEx. Ids and
// numbers are read as integers.
#include "gui/controls/guiPopUpMenuCtrl.h"

#include "console/console.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/platformString.h"

#include <cstdio>

namespace
{
// Up to three blank-separated integers r g b, a missing one 0, each its low 8 bits.
ColorI readSchemeColor(const char* text)
{
   // Numbers that sscanf doesn't reach keep these zeros, so "255 128" gives 255, 128, 0 and an
   // empty text gives black.
   S32 channels[3] = {0, 0, 0};
   std::sscanf(text, "%d %d %d", &channels[0], &channels[1], &channels[2]);
   // The casts wrap and don't clamp: 256 becomes 0 and -1 becomes 255. Alpha is fixed at 255, so a
   // scheme can't be translucent.
   return ColorI(U8(channels[0]), U8(channels[1]), U8(channels[2]), 255);
}
} // namespace

// The two counts are the least and the most arguments accepted, and they are two higher than the
// script's own arguments: 4 to 5 here for two or three. args.text(0) and args.count() leave those
// two out.
GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, add, void, 4, 5, "(text, id, [scheme]) Adds an entry; \"Text|r|g|b\" gives it a colour box.")
{
   // A scheme left out means scheme 0. The cast makes a negative number a large unsigned one: -1
   // arrives as 4294967295.
   object->add(args.text(0), parseInt(args.text(1)), args.count() > 2 ? U32(parseInt(args.text(2))) : 0);
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, addScheme, void, 6, 6,
                  "(id, fontColor, fontColorHL, fontColorSEL) Adds a colour scheme for entries.")
{
   object->addScheme(parseInt(args.text(0)), readSchemeColor(args.text(1)), readSchemeColor(args.text(2)),
                     readSchemeColor(args.text(3)));
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, setText, void, 3, 3, "(text) Shows the text.")
{
   object->setText(args.text(0));
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, getText, const char*, 2, 2, "() The text shown.")
{
   // The text goes back through copyResultText, not as the menu's own pointer.
   return Con::copyResultText(object->getText());
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, clear, void, 2, 2, "() Removes every entry; the schemes stay.")
{
   object->clear();
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, sort, void, 2, 2, "() Sorts the entries by text.")
{
   object->sort();
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, sortID, void, 2, 2, "() Sorts the entries by id.")
{
   object->sortID();
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, forceOnAction, void, 2, 2, "() Opens the list.")
{
   object->onAction();
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, forceClose, void, 2, 2, "() Closes the list.")
{
   object->forceClose();
}

// Here 0 stands for no choice, while findText answers -1 when nothing matches.
GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, getSelected, S32, 2, 2, "() The id of the choice, 0 for none.")
{
   return object->getSelected();
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, setSelected, void, 3, 4, "(id, [notify]) Chooses the first entry with the id.")
{
   // Leaving notify out means true, so a script has to pass false to choose silently.
   object->setSelected(parseInt(args.text(0)), args.count() > 1 ? args.getBool(1) : true);
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, setFirstSelected, void, 2, 2, "() Chooses the first entry.")
{
   object->setFirstSelected();
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, setNoneSelected, void, 2, 2, "() Chooses nothing.")
{
   object->setNoneSelected();
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, getTextById, const char*, 3, 3, "(id) The text of the first entry with the id.")
{
   return Con::copyResultText(object->getTextById(parseInt(args.text(0))));
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, setEnumContent, void, 4, 4,
                  "(className, fieldName) Adds the names of an enumerated field as entries.")
{
   object->setEnumContent(args.text(0), args.text(1));
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, findText, S32, 3, 3, "(text) The id of the first entry with exactly that text, -1 for none.")
{
   return object->findText(args.text(0));
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, size, S32, 2, 2, "() The number of entries.")
{
   return S32(object->size());
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrl, replaceText, void, 3, 3, "(flag) Whether a choice replaces the text (a number).")
{
   // Any nonzero integer turns replacing on, so 2 and -1 count as true.
   object->setReplaceText(parseInt(args.text(0)) != 0);
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrlEx, addCategory, void, 3, 3, "(text) Adds a category row.")
{
   // A category is an ordinary entry to add, told apart by the id -1, with scheme 0.
   object->add(args.text(0), -1, 0);
}

// Takes no notify argument, unlike the method of the same name on GuiPopUpMenuCtrl.
GUI_SCRIPT_METHOD(GuiPopUpMenuCtrlEx, setSelected, void, 3, 3, "(id) Chooses the first entry with the id and tells.")
{
   object->setSelected(parseInt(args.text(0)), true);
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrlEx, sort, void, 2, 2, "() Sorts the entries by text.")
{
   // An empty list is left alone, so sort is reached only with at least one entry.
   if (object->size() > 0)
      object->sort();
}

GUI_SCRIPT_METHOD(GuiPopUpMenuCtrlEx, sortID, void, 2, 2, "() Sorts the entries by id.")
{
   if (object->size() > 0)
      object->sortID();
}
