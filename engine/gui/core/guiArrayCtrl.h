// GuiArrayCtrl: the base of controls that show a grid of equally sized cells
// (text list, tree view, console view), usually inside a scroll control. It
// keeps the grid and cell sizes, header strips, the selected and the hovered
// cell, draws only the cells the update rectangle meets, selects by mouse and
// keys and keeps the selection in view. Cell sizes below 1 count as 1 in every
// division by them.
#pragma once

#include "core/resourceRef.h"
#include "gui/core/guiControl.h"

class GuiArrayCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiArrayCtrl, GuiControl);

public:
   GuiArrayCtrl();
   ~GuiArrayCtrl() override;

   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   // Script "onSelect" (column, row as "%g"), then the command.
   virtual void onSelect(S32 column, S32 row);
   virtual void onCellHover(S32 column, S32 row) {}
   virtual void setGridSize(S32 columns, S32 rows);
   virtual void drawColumnHeaders(const Point2I& offset, const Point2I& parentOffset, const Point2I& headerSize);
   virtual void drawRowHeader(const Point2I& offset, const Point2I& parentOffset, const Point2I& headerSize,
                              const Point2I& cell);
   virtual void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver);

   // False (and no selection) outside the grid.
   bool selectCell(S32 column, S32 row);
   bool selectCellAt(S32 column, S32 row) { return selectCell(column, row); }
   Point2I getSelectedCell() const { return mSelectedCell; }
   Point2I getMouseOverCell() const { return mMouseOverCell; }
   const Point2I& getGridSize() const { return mSize; }
   const Point2I& getCellSize() const { return mCellSize; }
   void setCellSize(const Point2I& size) { mCellSize = size; }
   void setHeaderDim(const Point2I& size) { mHeaderDim = size; }
   void scrollCellVisible(const Point2I& cell);
   void scrollSelectionVisible() { scrollCellVisible(mSelectedCell); }

protected:
   // The cell under a canvas point; false when it lies outside the grid.
   bool cellAt(const Point2I& canvasPoint, Point2I& cell) const;
   bool inGrid(const Point2I& cell) const;
   void invalidateCell(const Point2I& cell);
   void hoverAt(const GuiEventInfo& event);

   Point2I mHeaderDim = Point2I(0, 0);
   Point2I mSize = Point2I(5, 30);
   Point2I mCellSize = Point2I(80, 30);
   Point2I mSelectedCell = Point2I(-1, -1);
   Point2I mMouseOverCell = Point2I(-1, -1);
   ResourceRef mFont;
};
