// The frame set: spreading and placing the frames, the divider hit test,
// drags limited by the frames' minimum extents and movable states, the
// divider cursors and the divider bars.
#include "gui/containers/guiFrameSetCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/containers/guiResizeCursor.h"
#include "gui/containers/guiScrollCtrl.h"
#include "platform/displayConnection.h"

#include <algorithm>

// Keeps a grid of frames as two lists of left and top edges, with a divider in the mBorderWidth
// pixels just before each edge after the first. Children fill the grid by index, while their
// minimum extents and movable states sit in mFrameDetails under the child's id. A resize, a drag
// or a script changes the edges and then calls layoutFrames(), which resizes the children to
// match. A drag runs from findDivider() on the press, through moveAllowed() and the range methods
// on each move, to endDrag().
DEFINE_SCRIPT_CLASS(GuiFrameSetCtrl);

GuiFrameSetCtrl::GuiFrameSetCtrl()
{
   mIsContainer = true;
   // One column and one row at offset 0 make a single frame, so the first child fills the whole
   // control.
   mColumns.pushBack(0);
   mRows.pushBack(0);
}

void GuiFrameSetCtrl::declareFields()
{
   Parent::declareFields();
   registerField("columns", TypeS32Vector, fieldOffset(&GuiFrameSetCtrl::mColumns));
   registerField("rows", TypeS32Vector, fieldOffset(&GuiFrameSetCtrl::mRows));
   registerField("borderWidth", TypeS32, fieldOffset(&GuiFrameSetCtrl::mBorderWidth));
   registerField("borderColor", TypeColorI, fieldOffset(&GuiFrameSetCtrl::mBorderColor));
   registerFieldArray("borderEnable", TypeEnum, fieldOffset(&GuiFrameSetCtrl::mBorderEnable), 1, &scrollBarModeTable);
   registerFieldArray("borderMovable", TypeEnum, fieldOffset(&GuiFrameSetCtrl::mBorderMovable), 1,
                      &scrollBarModeTable);
   registerField("autoBalance", TypeBool, fieldOffset(&GuiFrameSetCtrl::mAutoBalance));
   registerField("fudgeFactor", TypeS32, fieldOffset(&GuiFrameSetCtrl::mFudgeFactor));
}

GuiFrameSetCtrl::FrameDetail* GuiFrameSetCtrl::detailAt(S32 childIndex)
{
   if (childIndex < 0 || U32(childIndex) >= mObjects.count())
      return nullptr;
   // Details are found by id because their order need not follow mObjects once children are
   // reordered. The pointer returned can go stale when mFrameDetails next grows or shrinks.
   const SimId id = mObjects[childIndex]->getId();
   for (FrameDetail& detail : mFrameDetails)
      if (detail.child == id)
         return &detail;
   return nullptr;
}

Point2I GuiFrameSetCtrl::frameMinExtent(S32 childIndex)
{
   const FrameDetail* detail = detailAt(childIndex);
   return detail ? detail->minExtent : Point2I(0, 0);
}

void GuiFrameSetCtrl::addObject(SimObject* object)
{
   Parent::addObject(object);
   GuiControl* child = dynamic_cast<GuiControl*>(object);
   // A detail is made only if the child is still alive and in this group after the base call; the
   // loop below keeps a re-added child from getting a second one.
   if (!child || child->isRemoved() || child->getGroup() != this)
      return;
   for (const FrameDetail& detail : mFrameDetails)
      if (detail.child == child->getId())
         return;
   FrameDetail detail;
   detail.child = child->getId();
   detail.minExtent = child->getMinExtent();
   mFrameDetails.pushBack(detail);
   if (mAwake)
      layoutFrames(false);
}

void GuiFrameSetCtrl::removeMember(SimObject* object)
{
   const SimId id = object->getId();
   for (U32 i = 0; i < mFrameDetails.count(); ++i)
      if (mFrameDetails[i].child == id)
      {
         mFrameDetails.eraseAt(i);
         break;
      }
   Parent::removeMember(object);
}

void GuiFrameSetCtrl::layoutFrames(bool spreadEvenly)
{
   const S32 columns = S32(mColumns.count());
   const S32 rows = S32(mRows.count());
   const S32 width = mExtent.x;
   const S32 height = mExtent.y;
   const S32 border = mBorderWidth;
   if (spreadEvenly)
   {
      if (columns > 0 && rows > 0)
      {
         // Width 308 with three columns and a border of 4 gives (308 - 8) / 3 = 100 per frame, so
         // the edges become 0, 104 and 208.
         const F32 columnWidth = F32(width - border * (columns - 1)) / F32(columns);
         const F32 rowHeight = F32(height - border * (rows - 1)) / F32(rows);
         for (S32 i = 0; i < columns; ++i)
            mColumns[i] = S32(F32(i) * (columnWidth + F32(border)));
         for (S32 j = 0; j < rows; ++j)
            mRows[j] = S32(F32(j) * (rowHeight + F32(border)));
      }
   }
   else if (columns > 0 && rows > 0 && S32(mFrameDetails.count()) == columns * rows)
   {
      // Works from the last column to the first, moving an edge left by what its frame lacks; the
      // first row's frames supply the widths, the first column's the heights. With width 200,
      // edges 0 and 150 and a last frame of at least 80, the overflow is 30 and the edge moves to
      // 120. A first frame needing 100 then gives 0 + 100 - 120 = -20 and the walk stops.
      S32 i = columns - 1;
      S32 overflow = mColumns[i] + frameMinExtent(i).x - width;
      while (overflow > 0)
      {
         mColumns[i] -= overflow;
         if (--i < 0)
            break;
         overflow = mColumns[i] + frameMinExtent(i).x - mColumns[i + 1];
      }
      S32 j = rows - 1;
      overflow = mRows[j] + frameMinExtent(j * columns).y - height;
      while (overflow > 0)
      {
         mRows[j] -= overflow;
         if (--j < 0)
            break;
         overflow = mRows[j] + frameMinExtent(j * columns).y - mRows[j + 1];
      }
   }

   // With no column or no row every child is parked outside, like the
   // children beyond the last row.
   S32 index = 0;
   walkChildren([&](GuiControl* child) {
      const S32 column = columns > 0 ? index % columns : 0;
      const S32 row = columns > 0 ? index / columns : rows;
      ++index;
      if (row >= rows)
      {
         child->resize(Point2I(width, height), Point2I(64, 64));
         return;
      }
      // A frame ends one border before the next edge: edges 0 and 104 with border 4 leave the
      // first frame 100 wide. The last column and row run to the control's own edge.
      const S32 right = column + 1 < columns ? mColumns[column + 1] - border : width;
      const S32 bottom = row + 1 < rows ? mRows[row + 1] - border : height;
      child->resize(Point2I(mColumns[column], mRows[row]),
                    Point2I(right - mColumns[column], bottom - mRows[row]));
   });
}

void GuiFrameSetCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // The edges are scaled before the base resize because that replaces mExtent, the old size the
   // ratio needs. Going from 200 to 300 wide moves an edge at 100 to 150, while index 0 keeps its
   // place. Without autoBalance a resize spreads the frames evenly and drops dragged positions.
   if (mAutoBalance)
   {
      // An axis whose old extent is 0 has nothing to scale from.
      if (mExtent.x != 0)
      {
         const F32 ratio = F32(newExtent.x) / F32(mExtent.x);
         for (U32 i = 1; i < mColumns.count(); ++i)
            mColumns[i] = S32(F32(mColumns[i]) * ratio);
      }
      if (mExtent.y != 0)
      {
         const F32 ratio = F32(newExtent.y) / F32(mExtent.y);
         for (U32 j = 1; j < mRows.count(); ++j)
            mRows[j] = S32(F32(mRows[j]) * ratio);
      }
      Parent::resize(newPosition, newExtent);
      layoutFrames(false);
   }
   else
   {
      Parent::resize(newPosition, newExtent);
      layoutFrames(true);
   }
}

bool GuiFrameSetCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // No spreading here, so edges set through the columns and rows fields are not replaced by equal
   // ones on waking.
   layoutFrames(false);
   return true;
}

void GuiFrameSetCtrl::addColumn()
{
   // The 0 is a placeholder that the even spread overwrites at once, together with positions the
   // user dragged.
   mColumns.pushBack(0);
   layoutFrames(true);
}

void GuiFrameSetCtrl::addRow()
{
   mRows.pushBack(0);
   layoutFrames(true);
}

bool GuiFrameSetCtrl::removeColumn()
{
   if (mColumns.isEmpty())
      return false;
   // Removing the last remaining column is allowed; layoutFrames() then parks the children
   // outside.
   mColumns.popBack();
   layoutFrames(true);
   return true;
}

bool GuiFrameSetCtrl::removeRow()
{
   if (mRows.isEmpty())
      return false;
   mRows.popBack();
   layoutFrames(true);
   return true;
}

S32 GuiFrameSetCtrl::findDivider(const Point2I& point, S32& column, S32& row) const
{
   column = -1;
   row = -1;
   // Starts at 1 because the first column has no divider before it. With border 4 and an edge at
   // 104, x from 100 to 103 hits, which is the gap the frames leave.
   for (U32 i = 1; i < mColumns.count() && column < 0; ++i)
      if (point.x >= mColumns[i] - mBorderWidth && point.x <= mColumns[i] - 1)
         column = S32(i);
   for (U32 j = 1; j < mRows.count() && row < 0; ++j)
      if (point.y >= mRows[j] - mBorderWidth && point.y <= mRows[j] - 1)
         row = S32(j);
   if (column >= 0 && row >= 0)
      return DividerCrossing;
   if (column >= 0)
      return VerticalDivider;
   if (row >= 0)
      return HorizontalDivider;
   return NoDivider;
}

void GuiFrameSetCtrl::pickCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& lastEvent)
{
   S32 column;
   S32 row;
   switch (findDivider(toLocalCoords(lastEvent.mousePoint), column, row))
   {
   case VerticalDivider:
      GuiResizeCursor::show(CursorShape::ResizeVert);
      break;
   case HorizontalDivider:
      GuiResizeCursor::show(CursorShape::ResizeHorz);
      break;
   case DividerCrossing:
      GuiResizeCursor::show(CursorShape::ResizeAll);
      break;
   default:
      GuiResizeCursor::clear();
      break;
   }
}

void GuiFrameSetCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (mBorderEnable == ScrollBarAlwaysOff || mBorderMovable == ScrollBarAlwaysOff)
      return;
   const Point2I point = toLocalCoords(event.mousePoint);
   mDragRegion = findDivider(point, mDraggedColumn, mDraggedRow);
   // The grab offset is negative, as the divider lies before its edge: a press at 101 on the edge
   // at 104 stores -3, and a mouse at 151 later gives 154.
   if (mDraggedColumn >= 0)
      mGrabOffset.x = point.x - mColumns[mDraggedColumn];
   if (mDraggedRow >= 0)
      mGrabOffset.y = point.y - mRows[mDraggedRow];
   if (mDragRegion == NoDivider)
      return;
   lockMouse();
   setFirstResponder();
   invalidate();
}

void GuiFrameSetCtrl::endDrag()
{
   mDraggedColumn = -1;
   mDraggedRow = -1;
   mDragRegion = NoDivider;
   unlockMouse();
   invalidate();
}

bool GuiFrameSetCtrl::moveAllowed()
{
   const S32 columns = S32(mColumns.count());
   if (columns == 0)
      return false;
   for (U32 k = 0; k < mObjects.count(); ++k)
   {
      const FrameDetail* detail = detailAt(S32(k));
      if (!detail || detail->movableState != ScrollBarAlwaysOff)
         continue;
      const S32 column = S32(k) % columns;
      const S32 row = S32(k) / columns;
      const bool nextToColumn = mDraggedColumn >= 0 && (column == mDraggedColumn - 1 || column == mDraggedColumn);
      const bool nextToRow = mDraggedRow >= 0 && (row == mDraggedRow - 1 || row == mDraggedRow);
      bool forbidden = false;
      if (mDragRegion == VerticalDivider)
         forbidden = nextToColumn;
      else if (mDragRegion == HorizontalDivider)
         forbidden = nextToRow;
      else if (mDragRegion == DividerCrossing)
      {
         // A fixed frame touching both dragged dividers ends the drag. One touching a single
         // divider drops that divider for the rest of the drag: in a grid three wide, with column
         // 1 and row 1 dragged, fixed frame 2 (column 2, row 0) touches the row alone, so just the
         // column goes on.
         if (nextToColumn && nextToRow)
            forbidden = true;
         else if (nextToColumn)
         {
            mDragRegion = HorizontalDivider;
            mDraggedColumn = -1;
         }
         else if (nextToRow)
         {
            mDragRegion = VerticalDivider;
            mDraggedRow = -1;
         }
      }
      if (forbidden)
      {
         endDrag();
         return false;
      }
   }
   return true;
}

// The range keeps the frames on both sides at their minimum width, using the largest minimum found
// over all rows. With edges 0, 100 and 200, border 4, a minimum of 50 on the left and 60 on the
// right, edge 1 may move from 54 to 136.
void GuiFrameSetCtrl::columnRange(S32 column, S32& low, S32& high)
{
   const S32 columns = S32(mColumns.count());
   const S32 baseLow = column <= 1 ? mBorderWidth : mColumns[column - 1] + mBorderWidth;
   const S32 baseHigh = column == columns - 1 ? mExtent.x : mColumns[column + 1] - mBorderWidth;
   low = baseLow;
   high = baseHigh;
   for (U32 k = 0; k < mObjects.count(); ++k)
   {
      const FrameDetail* detail = detailAt(S32(k));
      if (!detail)
         continue;
      const S32 frameColumn = S32(k) % columns;
      if (frameColumn == column - 1)
         low = std::max(low, baseLow + detail->minExtent.x);
      else if (frameColumn == column)
         high = std::min(high, baseHigh - detail->minExtent.x);
   }
}

void GuiFrameSetCtrl::rowRange(S32 row, S32& low, S32& high)
{
   const S32 columns = std::max(S32(mColumns.count()), 1);
   const S32 rows = S32(mRows.count());
   const S32 baseLow = row <= 1 ? mBorderWidth : mRows[row - 1] + mBorderWidth;
   const S32 baseHigh = row == rows - 1 ? mExtent.y : mRows[row + 1] - mBorderWidth;
   low = baseLow;
   high = baseHigh;
   for (U32 k = 0; k < mObjects.count(); ++k)
   {
      const FrameDetail* detail = detailAt(S32(k));
      if (!detail)
         continue;
      const S32 frameRow = S32(k) / columns;
      if (frameRow == row - 1)
         low = std::max(low, baseLow + detail->minExtent.y);
      else if (frameRow == row)
         high = std::min(high, baseHigh - detail->minExtent.y);
   }
}

void GuiFrameSetCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (mDragRegion == NoDivider || !moveAllowed())
      return;
   const Point2I point = toLocalCoords(event.mousePoint);
   S32 low;
   S32 high;
   // Script can remove columns or rows during a drag, so the index is checked on each move. If the
   // minimums leave no room, low exceeds high and high wins.
   if (mDraggedColumn >= 0 && U32(mDraggedColumn) < mColumns.count())
   {
      columnRange(mDraggedColumn, low, high);
      mColumns[mDraggedColumn] = std::min(std::max(point.x - mGrabOffset.x, low), high);
   }
   if (mDraggedRow >= 0 && U32(mDraggedRow) < mRows.count())
   {
      rowRange(mDraggedRow, low, high);
      mRows[mDraggedRow] = std::min(std::max(point.y - mGrabOffset.y, low), high);
   }
   layoutFrames(false);
}

void GuiFrameSetCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (mDragRegion != NoDivider)
      endDrag();
}

void GuiFrameSetCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const GuiControlProfile* profile = getProfile();
   const RectI whole(offset, mExtent);
   if (profile->mOpaque)
      DGL::fillRect(whole, profile->mFillColor);
   if (mBorderEnable != ScrollBarAlwaysOff)
   {
      // Bars are drawn before the children. mFudgeFactor shortens them at both ends, so a height
      // of 200 and a factor of 3 give a bar that starts at 3 and is 194 long.
      for (U32 i = 1; i < mColumns.count(); ++i)
         DGL::fillRect(RectI(offset.x + mColumns[i] - mBorderWidth, offset.y + mFudgeFactor, mBorderWidth,
                             mExtent.y - 2 * mFudgeFactor),
                       mBorderColor);
      for (U32 j = 1; j < mRows.count(); ++j)
         DGL::fillRect(RectI(offset.x + mFudgeFactor, offset.y + mRows[j] - mBorderWidth,
                             mExtent.x - 2 * mFudgeFactor, mBorderWidth),
                       mBorderColor);
   }
   if (profile->mBorder)
      DGL::drawRectOutline(whole, mBorderColor);
   renderChildren(offset, updateRect);
}
