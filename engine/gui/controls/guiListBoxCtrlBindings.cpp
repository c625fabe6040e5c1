// The script methods of GuiListBoxCtrl. Colours are three numbers r g b in
// 0..1 separated by blanks, tabs or newlines.
#include "gui/controls/guiListBoxCtrl.h"

#include "console/console.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/platformString.h"

#include <cstring>
#include <string>

namespace
{
// Exactly three numbers, else false.
bool readItemColor(const char* text, ColorF& color)
{
   // Splits the text into words and reads one channel from each. "1 0.5 0 " gives 1, 0.5 and 0:
   // after the third word the loop skips the last blank, finds the end and breaks.
   F32 channels[3];
   S32 count = 0;
   const char* cursor = text;
   while (*cursor)
   {
      cursor += std::strspn(cursor, " \t\n");
      if (!*cursor)
         break;
      const size_t length = std::strcspn(cursor, " \t\n");
      // The test comes before the write, so a fourth word such as in "1 0 0 1" is refused instead
      // of being stored past channels[2].
      if (count == 3)
         return false;
      channels[count++] = parseFloat(std::string(cursor, length).c_str());
      cursor += length;
   }
   if (count != 3)
      return false;
   // Written only on success, so a refused text leaves the caller's colour as it was. Alpha isn't
   // read from the text.
   color = ColorF(channels[0], channels[1], channels[2], 1.0f);
   return true;
}
} // namespace

GUI_SCRIPT_METHOD(GuiListBoxCtrl, setMultipleSelection, void, 3, 3, "(bool) Whether several items may be selected.")
{
   object->setMultipleSelection(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, clearItems, void, 2, 2, "() Deletes every item.")
{
   object->clearItems();
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, clearSelection, void, 2, 2, "() Unselects every item.")
{
   object->clearSelection();
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, setSelected, void, 3, 4, "(index, [setting]) Adds the item to the selection or takes it out.")
{
   // args counts from the first argument after the object, so fewer than two means the setting was
   // left out, which selects.
   if (args.count() < 2 || args.getBool(1))
      object->addSelection(args.getInt(0));
   else
      object->removeSelection(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, getItemCount, S32, 2, 2, "() The number of items.")
{
   return object->getItemCount();
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, getSelCount, S32, 2, 2, "() The number of selected items.")
{
   return object->getSelCount();
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, getSelectedItem, S32, 2, 2, "() The lowest selected index, -1 for none.")
{
   return object->getSelectedItem();
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, getSelectedItems, const char*, 2, 2,
                  "() The selected indexes, each followed by a blank; one alone without it; -1 for none.")
{
   const std::vector<S32> indexes = object->getSelectedItems();
   if (indexes.empty())
      return "-1";
   // One index has no blank after it, while several each have one: 4 alone gives "4", but 2 and 5
   // give "2 5 " with the last blank kept. Scripts that split the result depend on this form.
   if (indexes.size() == 1)
      return Con::copyResultText(std::to_string(indexes[0]).c_str());
   std::string text;
   for (S32 index : indexes)
      text += std::to_string(index) + " ";
   // The string is local and ends with this call, so its text goes out through copyResultText
   // rather than as a pointer into it.
   return Con::copyResultText(text.c_str());
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, findItemText, S32, 3, 4, "(text, [caseSensitive]) The first item with that text, -1 for none.")
{
   // The count is tested first, so the optional flag is read only when given; left out, letter
   // case doesn't matter.
   return object->findItemText(args.text(0), args.count() > 1 && args.getBool(1));
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, setCurSel, void, 3, 3, "(index) Adds the item to the selection; -1 clears it.")
{
   object->setCurSel(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, setCurSelRange, void, 3, 4, "(start, [stop]) Adds the items from start to stop.")
{
   const S32 start = args.getInt(0);
   // Without a stop the range runs to the last item: with 5 items and start 2 it is 2 to 4.
   object->setCurSelRange(start, args.count() > 1 ? args.getInt(1) : object->getItemCount() - 1);
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, addItem, void, 3, 4, "(text, [color]) Appends an item, coloured when r g b are given.")
{
   if (args.count() < 2)
   {
      object->addItem(args.text(0));
      return;
   }
   ColorF color;
   // The colour is read before the item is made, so a bad colour adds no item at all, not an
   // uncoloured one.
   if (!readItemColor(args.text(1), color))
   {
      Con::printError("GuiListBoxCtrl::addItem() - Invalid number of parameters for the color!");
      return;
   }
   // The item count is the index one past the last item, the same index that addItem() appends at.
   object->insertItemWithColor(object->getItemCount(), args.text(0), color);
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, setItemColor, void, 4, 4, "(index, color) Gives the item a colour r g b.")
{
   ColorF color;
   if (!readItemColor(args.text(1), color))
   {
      Con::printError("GuiListBoxCtrl::setItemColor - Invalid number of parameters for the color!");
      return;
   }
   object->setItemColor(args.getInt(0), color);
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, clearItemColor, void, 3, 3, "(index) Takes the item's colour away.")
{
   object->clearItemColor(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, insertItem, void, 4, 4, "(text, index) Inserts an item there (past the end appends).")
{
   // Script gives the text first and the index second, the reverse of the C++ method.
   object->insertItem(args.getInt(1), args.text(0));
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, deleteItem, void, 3, 3, "(index) Deletes the item.")
{
   object->deleteItem(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, getItemText, const char*, 3, 3, "(index) The item's text.")
{
   return Con::copyResultText(object->getItemText(args.getInt(0)));
}

GUI_SCRIPT_METHOD(GuiListBoxCtrl, setItemText, void, 4, 4, "(index, text) Replaces the item's text.")
{
   object->setItemText(args.getInt(0), args.text(1));
}
