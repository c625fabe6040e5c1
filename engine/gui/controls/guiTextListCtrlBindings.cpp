// The script methods of GuiTextListCtrl. Ids and row numbers are read as
// integers; rows count from 0.
#include "gui/controls/guiTextListCtrl.h"

#include "console/console.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/platformString.h"

// Gives scripts access to the list by turning their text arguments into numbers and forwarding to
// the control. The two counts in each macro include two entries that args leaves out: a method
// declared with 4 to 5 has an args.count() of 2 or 3, and args.text(0) is its first own argument.
// Methods that take an id look it up with findRowById, so repeated ids resolve to the first row.
// Row text is returned through Con::copyResultText and not as a pointer into the row.
GUI_SCRIPT_METHOD(GuiTextListCtrl, getSelectedId, S32, 2, 2, "() The id of the selected row, -1 for none.")
{
   const S32 row = object->selectedRow();
   return row >= 0 && row < S32(object->rowCount()) ? object->row(U32(row)).id : -1;
}

// An id that no row has leaves the current selection as it is, unlike setValue, which clears it
// for an unknown text.
GUI_SCRIPT_METHOD(GuiTextListCtrl, setSelectedById, void, 3, 3, "(id) Selects the first row with the id.")
{
   const S32 row = object->findRowById(parseInt(args.text(0)));
   if (row >= 0)
      object->selectCell(0, row);
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, setSelectedRow, void, 3, 3, "(row) Selects the row; outside the list, nothing.")
{
   object->selectCell(0, parseInt(args.text(0)));
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, getSelectedRow, S32, 2, 2, "() The selected row, -1 for none.")
{
   return object->selectedRow();
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, clearSelection, void, 2, 2, "() Selects nothing.")
{
   object->selectCell(-1, -1);
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, addRow, S32, 4, 5,
                  "(id, text, [row]) Adds a row, at the end or before the row; returns the count before.")
{
   // Taken before the insertion. In a list of 4 rows the result is 4, which is the new row's
   // number when it is appended; inserted at row 1, it still returns 4.
   const S32 before = S32(object->rowCount());
   if (args.count() > 2)
      object->insertRowAt(parseInt(args.text(0)), args.text(1), parseInt(args.text(2)));
   else
      object->appendRow(parseInt(args.text(0)), args.text(1));
   return before;
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, setRowById, void, 4, 4,
                  "(id, text) Replaces the first row with the id, or adds one.")
{
   object->setRowById(parseInt(args.text(0)), args.text(1));
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, sort, void, 3, 4, "(column, [increasing]) Sorts the rows by text from the column on.")
{
   // Without the second argument the order is increasing. The column counts from 0, as it is the
   // number of tabs to skip.
   object->sort(parseInt(args.text(0)), args.count() > 1 ? args.getBool(1) : true);
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, sortNumerical, void, 3, 4,
                  "(column, [increasing]) Sorts the rows by the number at the column.")
{
   object->sortNumerical(parseInt(args.text(0)), args.count() > 1 ? args.getBool(1) : true);
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, clear, void, 2, 2, "() Removes every row.")
{
   object->clear();
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, rowCount, S32, 2, 2, "() The number of rows.")
{
   return S32(object->rowCount());
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, getRowId, S32, 3, 3, "(row) The row's id, -1 outside the list.")
{
   const S32 row = parseInt(args.text(0));
   // The bounds check must come first, because row() indexes the vector unchecked. A row whose own
   // id is -1 looks the same as no row.
   return row >= 0 && row < S32(object->rowCount()) ? object->row(U32(row)).id : -1;
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, getRowTextById, const char*, 3, 3, "(id) The text of the first row with the id.")
{
   const S32 row = object->findRowById(parseInt(args.text(0)));
   return row >= 0 ? Con::copyResultText(object->row(U32(row)).text.c_str()) : "";
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, getRowNumById, S32, 3, 3, "(id) The row of the first row with the id, -1 for none.")
{
   return object->findRowById(parseInt(args.text(0)));
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, getRowText, const char*, 3, 3, "(row) The row's text.")
{
   const S32 row = parseInt(args.text(0));
   return row >= 0 && row < S32(object->rowCount()) ? Con::copyResultText(object->row(U32(row)).text.c_str()) : "";
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, removeRowById, void, 3, 3, "(id) Removes the first row with the id.")
{
   // An unknown id becomes row -1, which removeRow ignores. A successful removal also clears the
   // selection, whichever row was selected.
   object->removeRow(object->findRowById(parseInt(args.text(0))));
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, removeRow, void, 3, 3, "(row) Removes the row.")
{
   object->removeRow(parseInt(args.text(0)));
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, scrollVisible, void, 3, 3, "(row) Scrolls the parent until the row shows.")
{
   object->scrollCellVisible(Point2I(0, parseInt(args.text(0))));
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, findTextIndex, S32, 3, 3, "(text) The first row with that text, -1 for none.")
{
   // The match ignores case and covers the whole row text with its tabs, not a single column.
   return object->findRowByText(args.text(0));
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, setRowActive, void, 4, 4, "(id, active) Sets the first row with the id active or not.")
{
   object->setRowActive(parseInt(args.text(0)), args.getBool(1));
}

GUI_SCRIPT_METHOD(GuiTextListCtrl, isRowActive, bool, 3, 3, "(id) Whether the first row with the id is active.")
{
   // An unknown id also gives false, so the result alone does not tell an inactive row from an
   // absent one.
   const S32 row = object->findRowById(parseInt(args.text(0)));
   return row >= 0 && object->row(U32(row)).active;
}
