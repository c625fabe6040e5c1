// GuiTextListCtrl: the script's list of text rows shown as the one-column cell
// grid of GuiArrayCtrl. Rows carry a script id (repeats allowed), a text split
// into columns at tabs and an active flag; the list sizes its cells, draws a
// row, moves the selection by keys and sorts stably by column.
#pragma once

#include "core/tVector.h"
#include "gui/core/guiArrayCtrl.h"

#include <string>
#include <vector>

class GFont;

class GuiTextListCtrl : public GuiArrayCtrl
{
   DECLARE_SCRIPT_CLASS(GuiTextListCtrl, GuiArrayCtrl);

public:
   struct Entry
   {
      std::string text;
      S32 id;
      bool active;
   };

   GuiTextListCtrl();
   static void declareFields();

   virtual void assignCellSize(const Point2I& size) { mCellSize = size; }
   virtual Point2I queryCellSize() const { return mCellSize; }
   virtual void appendRow(S32 id, const char* text);
   // An index past the end appends; a negative one inserts first.
   virtual void insertRowAt(S32 id, const char* text, S32 index);
   virtual void removeRow(S32 row);
   virtual void sort(S32 column, bool increasing);
   virtual void sortNumerical(S32 column, bool increasing);

   void onUnregister() override;
   bool onWake() override;
   void onSleep() override;
   const char* getValue() override;
   void setValue(const char* value) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   void onSelect(S32 column, S32 row) override;
   void setGridSize(S32 columns, S32 rows) override;
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override;

   S32 findRowById(S32 id) const;
   S32 findRowByText(const char* text) const;
   S32 getRowWidth(const Entry& entry);
   // Every row goes at once; the selection and the hovered cell are cleared.
   void clear();
   // The first row with the id gets the text; a new row is appended when none has it.
   void setRowById(S32 id, const char* text);
   // False when no row has the id.
   bool setRowActive(S32 id, bool active);

   U32 rowCount() const { return U32(mRows.size()); }
   const Entry& row(U32 index) const { return mRows[index]; }
   S32 selectedRow() const { return mSelectedCell.y; }
   const Vector<S32>& columns() const { return mColumns; }

protected:
   // Resizes the grid to the row count after a change of rows.
   void rowsChanged() { setGridSize(1, S32(mRows.size())); }
   // Keeps the widest row known while a font measures rows: adding one
   // measures only that row, losing the widest measures them all again.
   void rowAdded(const Entry& entry);
   void rowLeaving(const Entry& entry);
   // Forgets the widest row when the columns changed since it was measured.
   void checkWidestColumns();
   GFont* rowFont() const;
   // The selected row's frame (or a row under the mouse, when the profile
   // says so); the colour the row's text takes.
   ColorI drawRowHighlight(const Point2I& offset, const Entry& entry, bool selected, bool mouseOver);
   // The key of a row for sorting by column: the text after `column` tabs.
   static const char* sortKey(const std::string& text, S32 column);

   std::vector<Entry> mRows;
   bool mEnumerate = false;
   bool mResizeCell = true;
   Vector<S32> mColumns;
   bool mFitParentWidth = true;
   bool mClipColumnText = false;
   S32 mWidestRow = 1;
   bool mWidestKnown = false;
   Vector<S32> mWidestColumns;
};
