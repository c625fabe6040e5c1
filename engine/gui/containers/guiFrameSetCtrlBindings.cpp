// The script methods of GuiFrameSetCtrl: frame states and minimum extents,
// adding and removing columns and rows, and reading and moving the offsets.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "gui/containers/guiFrameSetCtrl.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiScriptMethod.h"

#include <algorithm>
#include <cstring>

namespace
{
// The state named exactly (letter case counts); "dynamic" without a name.
bool frameStateNamed(const ScriptArgs& args, S32& state)
{
   // The arguments counted here start after the object, so 0 is the index and 1 the state name.
   if (args.count() < 2)
   {
      state = ScrollBarDynamic;
      return true;
   }
   // An unknown name returns false and leaves state unwritten, so callers must test the result
   // before reading it.
   for (S32 i = 0; i < scrollBarModeTable.count; ++i)
      if (std::strcmp(scrollBarModeTable.entries[i].name, args.text(1)) == 0)
      {
         state = scrollBarModeTable.entries[i].value;
         return true;
      }
   return false;
}

// Reads or writes one offset of a column or row list, with the messages the
// caller names.
S32 readOffset(const Vector<S32>& offsets, S32 index, const char* rangeError)
{
   if (index < 0 || U32(index) >= offsets.count())
   {
      Con::printError("%s", rangeError);
      // The 0 returned with the error is also a normal offset for the first column or row, so the
      // result alone does not tell a failure.
      return 0;
   }
   return offsets[index];
}

bool writeOffset(Vector<S32>& offsets, S32 index, S32 offset, const char* rangeError, const char* offsetError)
{
   const S32 count = S32(offsets.count());
   if (index < 0 || index >= count)
   {
      Con::printError("%s", rangeError);
      return false;
   }
   // The list must stay in ascending order, equal neighbours allowed: with 0, 100 and 200, index 1
   // takes 0 to 200. The first and last entries are bounded on one side only. Borders and minimum
   // extents are not looked at here.
   if ((index > 0 && offset < offsets[index - 1]) || (index < count - 1 && offset > offsets[index + 1]))
   {
      Con::printError("%s", offsetError);
      return false;
   }
   offsets[index] = offset;
   return true;
}
} // namespace

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, frameBorder, void, 3, 4, "(index, [state]) Sets the frame's border state.")
{
   S32 state;
   GuiFrameSetCtrl::FrameDetail* detail = object->detailAt(args.getInt(0));
   // A bad index gives null and is ignored without a message; state is read only after
   // frameStateNamed() has filled it.
   if (detail && frameStateNamed(args, state))
      detail->borderState = state;
}

// moveAllowed() reads this state on each drag step, where a frame set to ScrollBarAlwaysOff holds
// the dividers beside it.
GUI_SCRIPT_METHOD(GuiFrameSetCtrl, frameMovable, void, 3, 4, "(index, [state]) Sets the frame's movable state.")
{
   S32 state;
   GuiFrameSetCtrl::FrameDetail* detail = object->detailAt(args.getInt(0));
   if (detail && frameStateNamed(args, state))
      detail->movableState = state;
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, frameMinExtent, void, 5, 5, "(index, w, h) Sets the frame's minimum extent.")
{
   // Negative sizes become 0, which means no minimum. No layout runs here, so a larger minimum
   // takes effect at the next layout or drag.
   if (GuiFrameSetCtrl::FrameDetail* detail = object->detailAt(args.getInt(0)))
      detail->minExtent = Point2I(std::max(args.getInt(1), 0), std::max(args.getInt(2), 0));
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, addColumn, void, 2, 2, "() Adds a column and spreads the frames evenly.")
{
   object->addColumn();
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, addRow, void, 2, 2, "() Adds a row and spreads the frames evenly.")
{
   object->addRow();
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, removeColumn, void, 2, 2, "() Removes the last column.")
{
   if (!object->removeColumn())
      Con::printError("No columns exist to remove");
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, removeRow, void, 2, 2, "() Removes the last row.")
{
   if (!object->removeRow())
      Con::printError("No rows exist to remove");
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, getColumnCount, S32, 2, 2, "() The number of columns.")
{
   return S32(object->columnOffsets().count());
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, getRowCount, S32, 2, 2, "() The number of rows.")
{
   return S32(object->rowOffsets().count());
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, getColumnOffset, S32, 3, 3, "(column) The column's left edge.")
{
   return readOffset(object->columnOffsets(), args.getInt(0), "Column index out of range");
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, getRowOffset, S32, 3, 3, "(row) The row's top edge.")
{
   return readOffset(object->rowOffsets(), args.getInt(0), "Row index out of range");
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, setColumnOffset, void, 4, 4, "(column, offset) Moves the column's left edge.")
{
   // Children are laid out only after an accepted move. When children exactly fill the grid, the
   // layout may move the edge back to honour a minimum: 150 asked for in a control 200 wide, with
   // a last frame of at least 80, ends at 120.
   if (writeOffset(object->columnOffsets(), args.getInt(0), args.getInt(1), "Column index out of range",
                   "Invalid column offset"))
      object->layoutFrames(false);
}

GUI_SCRIPT_METHOD(GuiFrameSetCtrl, setRowOffset, void, 4, 4, "(row, offset) Moves the row's top edge.")
{
   if (writeOffset(object->rowOffsets(), args.getInt(0), args.getInt(1), "Row index out of range",
                   "Invalid row offset"))
      object->layoutFrames(false);
}
