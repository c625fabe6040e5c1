// The grid array containers' layouts: fixed columns with an optional column
// that takes the remaining width, and flowing cells that set the height.
#include "gui/containers/guiArrayCtrls.h"

#include "console/consoleTypes.h"

#include <algorithm>

// Two grids place their children by counting them off: the index modulo the column count gives the
// column, the quotient the row. The fixed grid works out a table of column positions first and
// leaves its own size alone. The flowing grid derives the column count from its width and its
// height from the rows filled, and lays out again when a child is added or resized. Since placing
// a child resizes it, which can report back to the container, mBusy turns that nested refresh into
// a no-op.
DEFINE_SCRIPT_CLASS(GuiControlArrayControl);
DEFINE_SCRIPT_CLASS(GuiDynamicCtrlArrayControl);

GuiControlArrayControl::GuiControlArrayControl()
{
   mIsContainer = true;
}

void GuiControlArrayControl::declareFields()
{
   Parent::declareFields();
   registerField("colCount", TypeS32, fieldOffset(&GuiControlArrayControl::mColumnCount));
   registerField("colSizes", TypeS32Vector, fieldOffset(&GuiControlArrayControl::mColumnSizes));
   registerField("rowSize", TypeS32, fieldOffset(&GuiControlArrayControl::mRowSize));
   registerField("rowSpacing", TypeS32, fieldOffset(&GuiControlArrayControl::mRowSpacing));
   registerField("colSpacing", TypeS32, fieldOffset(&GuiControlArrayControl::mColumnSpacing));
}

// Edited column and row values show at once, without waiting for a resize.
void GuiControlArrayControl::onInspectPostApply()
{
   layoutColumns();
}

// The parent goes first, because the column that takes the rest is measured from mExtent.x.
void GuiControlArrayControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   layoutColumns();
}

// Builds the column table, then places the children from it. With a width of 200, sizes 50, -1 and
// 30 and a spacing of 5, the columns start at 0, 55 and 200 and are 50, 145 and 0 wide.
void GuiControlArrayControl::layoutColumns()
{
   if (mColumnCount <= 0 || mObjects.isEmpty())
      return;
   // Only the columns the children use get a table entry. A size missing from
   // "colSizes" is 0; the columns after the one that takes the rest sit at
   // the right edge with no width.
   const S32 used = std::min(mColumnCount, S32(mObjects.count()));
   Vector<S32> widths;
   Vector<S32> lefts;
   widths.setCount(U32(used));
   lefts.setCount(U32(used));
   S32 runningSum = 0;
   bool restTaken = false;
   for (S32 i = 0; i < used; ++i)
   {
      if (restTaken)
      {
         lefts[i] = mExtent.x;
         widths[i] = 0;
         continue;
      }
      const S32 size = U32(i) < mColumnSizes.count() ? mColumnSizes[i] : 0;
      lefts[i] = runningSum;
      if (size == -1)
      {
         widths[i] = mExtent.x - runningSum;
         restTaken = true;
         continue;
      }
      widths[i] = size;
      runningSum += size + mColumnSpacing;
   }
   S32 index = 0;
   // Hidden children keep their cell here, unlike in the flowing grid. With 3 columns and the
   // default row size and spacing, the fifth child has index 4 and goes to column 1, row 1, at y
   // 32.
   walkChildren([&](GuiControl* child) {
      const S32 column = index % mColumnCount;
      const S32 row = index / mColumnCount;
      ++index;
      child->resize(Point2I(lefts[column], row * (mRowSize + mRowSpacing)), Point2I(widths[column], mRowSize));
   });
}

GuiDynamicCtrlArrayControl::GuiDynamicCtrlArrayControl()
{
   mIsContainer = true;
}

void GuiDynamicCtrlArrayControl::declareFields()
{
   Parent::declareFields();
   registerField("colCount", TypeS32, fieldOffset(&GuiDynamicCtrlArrayControl::mColumnCount));
   registerField("colSize", TypeS32, fieldOffset(&GuiDynamicCtrlArrayControl::mColumnSize));
   registerField("rowSize", TypeS32, fieldOffset(&GuiDynamicCtrlArrayControl::mRowSize));
   registerField("rowSpacing", TypeS32, fieldOffset(&GuiDynamicCtrlArrayControl::mRowSpacing));
   registerField("colSpacing", TypeS32, fieldOffset(&GuiDynamicCtrlArrayControl::mColumnSpacing));
}

void GuiDynamicCtrlArrayControl::refresh()
{
   if (mBusy)
      return;
   mBusy = true;
   ++mRefreshCount;
   // A cell width below 1 counts as 1, so the width always divides. The
   // gaps count: a last column that only fits without them would stick out.
   const S32 cellWidth = std::max(mColumnSize, 1);
   // A negative spacing can cancel the cell width, and the lower bound of 1 keeps the division
   // valid.
   const S32 step = std::max(cellWidth + mColumnSpacing, 1);
   // Adding one spacing makes up for the gap the last column doesn't need: a width of 200 with
   // cells of 64 and a spacing of 4 gives 204 / 68 = 3 columns. The result overwrites whatever
   // "colCount" was set to.
   mColumnCount = std::max((mExtent.x + mColumnSpacing) / step, 1);
   S32 placed = 0;
   S32 highestRow = 0;
   walkChildren([&](GuiControl* child) {
      // Hidden children don't advance placed, so the visible ones close up without holes.
      if (!child->isVisible())
         return;
      const S32 column = placed % mColumnCount;
      const S32 row = placed / mColumnCount;
      ++placed;
      highestRow = row;
      child->resize(Point2I(column * (cellWidth + mColumnSpacing), row * (mRowSize + mRowSpacing)),
                    Point2I(cellWidth, mRowSize));
   });
   // Each row counts with its spacing, the last one too. With no visible child highestRow is still
   // 0, which leaves the height of one row.
   if (!isRemoved())
      mExtent.y = (mRowSpacing + mRowSize) * (highestRow + 1);
   mBusy = false;
}

void GuiDynamicCtrlArrayControl::onInspectPostApply()
{
   resize(mPosition, mExtent);
   Parent::onInspectPostApply();
}

void GuiDynamicCtrlArrayControl::addObject(SimObject* object)
{
   Parent::addObject(object);
   if (!isRemoved())
      refresh();
}

// With children present, the height asked for is provisional: refresh replaces it with the height
// of the rows. The parent hears of the change before that, and may remove this control in
// response, hence the check that follows.
void GuiDynamicCtrlArrayControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   if (mObjects.isEmpty())
   {
      Parent::resize(newPosition, newExtent);
      return;
   }
   // Called before and after the change, so that both the old and the new area are redrawn.
   invalidate();
   mPosition = newPosition;
   mExtent = Point2I(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   if (GuiControl* parent = getParent())
      parent->onChildResized(this);
   if (isRemoved())
      return;
   invalidate();
   refresh();
}

// A child that changes its own size is put back to the cell size.
void GuiDynamicCtrlArrayControl::onChildResized(GuiControl* child)
{
   refresh();
}
