// The cell grid base: cells under points, selection by mouse and keys, the
// default cell and header colours, and a drawing walk that starts at the
// first row and column the update rectangle can meet.
#include "gui/core/guiArrayCtrl.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "platform/keyCodes.h"
#include "platform/numberText.h"
#include "platform/platformString.h"

#include <algorithm>

// Turns a grid of equal cells into hit tests, selection and clipped drawing. A canvas point
// becomes a cell by taking off the header strips and dividing by the cell size. Presses and keys
// both end in selectCell, which stores the cell, scrolls it into view, reports it through onSelect
// and repaints. Hovering keeps a second cell and repaints when that one changes. Drawing works out
// a row and column range from the update rectangle and hands each visible cell to the virtual
// drawCell.
DEFINE_SCRIPT_CLASS(GuiArrayCtrl);

namespace
{
// A cell size for dividing by: below 1 counts as 1.
S32 divisor(S32 size)
{
   // Keeps a cell size of 0 from dividing by zero and a negative one from flipping the sign of the
   // result.
   return size < 1 ? 1 : size;
}

// The first index whose cell, starting at origin and size long, ends at or
// after edge (a cell ending exactly at the edge counts).
S64 firstMeeting(S64 origin, S64 size, S64 edge)
{
   const S64 distance = edge - origin;
   if (distance <= 0)
      return 0;
   // Rounds up, then steps back one. With origin 0 and size 30, edge 60 gives 1, since cell 1 ends
   // exactly there, and edge 61 gives 2.
   return (distance + size - 1) / size - 1;
}

// One past the last index whose cell starts before edge.
S64 endBefore(S64 origin, S64 size, S64 edge)
{
   const S64 distance = edge - origin;
   if (distance <= 0)
      return 0;
   // Rounds up: with origin 0 and size 30, edge 60 gives 2 and edge 61 gives 3, since cell 2
   // starts at 60.
   return (distance + size - 1) / size;
}
} // namespace

GuiArrayCtrl::GuiArrayCtrl()
{
   mActive = true;
   mIsContainer = true;
}

GuiArrayCtrl::~GuiArrayCtrl() = default;

bool GuiArrayCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The font is held only between wake and sleep; a failed parent wake never fetches it.
   mFont = getProfile()->getFontResource();
   return true;
}

void GuiArrayCtrl::onSleep()
{
   Parent::onSleep();
   mFont.release();
}

// ---------------------------------------------------------------------------
// Cells and selection

bool GuiArrayCtrl::inGrid(const Point2I& cell) const
{
   return cell.x >= 0 && cell.x < mSize.x && cell.y >= 0 && cell.y < mSize.y;
}

bool GuiArrayCtrl::cellAt(const Point2I& canvasPoint, Point2I& cell) const
{
   const Point2I local = toLocalCoords(canvasPoint) - mHeaderDim;
   // The explicit test is needed because integer division would turn -5 / 80 into 0 and hit the
   // first cell. A point past the last cell gives an index that inGrid refuses, though cell is
   // still filled in.
   cell.x = local.x < 0 ? -1 : local.x / divisor(mCellSize.x);
   cell.y = local.y < 0 ? -1 : local.y / divisor(mCellSize.y);
   return inGrid(cell);
}

void GuiArrayCtrl::invalidateCell(const Point2I& cell)
{
   // The rectangle is in the control's own coordinates: without headers, cell (2, 3) of 80 x 30
   // starts at (160, 90).
   invalidateRect(RectI(Point2I(cell.x * mCellSize.x + mHeaderDim.x, cell.y * mCellSize.y + mHeaderDim.y), mCellSize));
}

void GuiArrayCtrl::setGridSize(S32 columns, S32 rows)
{
   mSize = Point2I(columns, rows);
   // The control is sized to hold the whole grid: 5 columns and 30 rows of 80 x 30 without headers
   // make 400 x 900. Set the cell and header sizes first, because their setters do not resize.
   resize(mPosition, Point2I(columns * mCellSize.x + mHeaderDim.x, rows * mCellSize.y + mHeaderDim.y));
}

void GuiArrayCtrl::scrollCellVisible(const Point2I& cell)
{
   GuiControl* parent = getParent();
   if (!parent || cell.x < 0 || cell.y < 0)
      return;
   parent->revealChildRect(RectI(cell.x * mCellSize.x, cell.y * mCellSize.y, mCellSize.x, mCellSize.y));
}

bool GuiArrayCtrl::selectCell(S32 column, S32 row)
{
   if (!inGrid(Point2I(column, row)))
   {
      // A refused cell also drops the previous selection, and onSelect is not called.
      mSelectedCell = Point2I(-1, -1);
      return false;
   }
   mSelectedCell = Point2I(column, row);
   // The selection is stored before onSelect runs, so script that asks for it already sees the new
   // cell. That script may also take the control away, hence the test before repainting.
   scrollSelectionVisible();
   onSelect(column, row);
   if (isRegistered())
      invalidate();
   return true;
}

void GuiArrayCtrl::onSelect(S32 column, S32 row)
{
   char columnText[32];
   char rowText[32];
   formatFloatText(F32(column), columnText);
   formatFloatText(F32(row), rowText);
   // The count of 3 covers the method name and its two arguments.
   Con::callScriptMethod(this, 3, "onSelect", columnText, rowText);
   if (isRegistered())
      runCommand();
}

// ---------------------------------------------------------------------------
// Mouse

void GuiArrayCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!mActive || !mAwake || !mVisible)
      return;
   Point2I cell;
   if (!cellAt(event.mousePoint, cell))
      return;
   // Taken before selectCell overwrites it: the alternative command needs the cell to have been
   // selected already, so two quick clicks on different cells do not run it.
   const Point2I previous = mSelectedCell;
   selectCell(cell.x, cell.y);
   if (!isRegistered())
      return;
   if (event.mouseClickCount >= 2 && mSelectedCell == previous && mAltCommand && *mAltCommand)
      Con::evaluateText(mAltCommand, false, nullptr);
}

void GuiArrayCtrl::onMouseEnter(const GuiEventInfo& event)
{
   Point2I cell;
   if (!cellAt(event.mousePoint, cell))
      return;
   mMouseOverCell = cell;
   invalidateCell(cell);
   onCellHover(cell.x, cell.y);
}

void GuiArrayCtrl::hoverAt(const GuiEventInfo& event)
{
   Point2I cell;
   const bool inside = cellAt(event.mousePoint, cell);
   // Repaints happen only when the hovered cell changes, but onCellHover is called on every
   // motion, with (-1, -1) outside the grid.
   if (cell != mMouseOverCell)
   {
      if (mMouseOverCell.x >= 0 && mMouseOverCell.y >= 0)
         invalidateCell(mMouseOverCell);
      if (!inside)
         mMouseOverCell = Point2I(-1, -1);
      else
      {
         invalidateCell(cell);
         mMouseOverCell = cell;
      }
   }
   onCellHover(mMouseOverCell.x, mMouseOverCell.y);
}

void GuiArrayCtrl::onMouseMove(const GuiEventInfo& event)
{
   hoverAt(event);
}

void GuiArrayCtrl::onMouseDragged(const GuiEventInfo& event)
{
   hoverAt(event);
}

void GuiArrayCtrl::onMouseLeave(const GuiEventInfo& event)
{
   invalidateCell(mMouseOverCell);
   mMouseOverCell = Point2I(-1, -1);
   onCellHover(-1, -1);
}

void GuiArrayCtrl::onRightMouseDown(const GuiEventInfo& event)
{
   if (!mActive || !mAwake || !mVisible)
      return;
   Point2I cell;
   if (!cellAt(event.mousePoint, cell) || !isMethod("onRightMouseDown"))
      return;
   char columnText[16];
   char rowText[16];
   char pointText[32];
   formatIntText(cell.x, columnText);
   formatIntText(cell.y, rowText);
   // Script gets the canvas point as one "x y" string; a right press leaves the selection as it
   // was.
   formatString(pointText, sizeof(pointText), "%d %d", event.mousePoint.x, event.mousePoint.y);
   Con::callScriptMethod(this, 4, "onRightMouseDown", columnText, rowText, pointText);
}

// ---------------------------------------------------------------------------
// Keys

bool GuiArrayCtrl::onKeyDown(const GuiEventInfo& event)
{
   // A hidden, inactive or sleeping grid still reports the key as handled, which ends the canvas's
   // routing of it.
   if (!mVisible || !mActive || !mAwake)
      return true;
   // A page is one row less than the parent has room for, so a row of context stays in view: a
   // parent 300 high with rows of 30 moves by 9. Without a parent, or in a very short one, it
   // stays 1.
   S32 page = 1;
   if (GuiControl* parent = getParent())
   {
      const S32 rows = parent->getExtent().y / divisor(mCellSize.y) - 1;
      if (rows >= 1)
         page = rows;
   }
   Point2I step(0, 0);
   switch (event.keyCode)
   {
   case KeyCode::PageDown:
      step.y = page;
      break;
   case KeyCode::PageUp:
      step.y = -page;
      break;
   case KeyCode::Left:
      step.x = -1;
      break;
   case KeyCode::Up:
      step.y = -1;
      break;
   case KeyCode::Right:
      step.x = 1;
      break;
   case KeyCode::Down:
      step.y = 1;
      break;
   case KeyCode::End:
   case KeyCode::Home:
      break;
   default:
      return Parent::onKeyDown(event);
   }
   // An empty grid has no cell to clamp to, so the key is swallowed.
   if (mSize.x < 1 || mSize.y < 1)
      return true;
   if (event.keyCode == KeyCode::End)
      selectCell(0, mSize.y - 1);
   else if (event.keyCode == KeyCode::Home)
      selectCell(0, 0);
   else if (mSelectedCell.x < 0 || mSelectedCell.y < 0)
      selectCell(0, 0);
   else
   {
      const S32 column = std::min(std::max(mSelectedCell.x + step.x, 0), mSize.x - 1);
      // The row is stepped in 64 bits so that the sum cannot overflow. Row 25 of 30 with a page of
      // 9 stops at 29.
      const S32 row = S32(std::min<S64>(std::max<S64>(S64(mSelectedCell.y) + step.y, 0), mSize.y - 1));
      selectCell(column, row);
   }
   return true;
}

// ---------------------------------------------------------------------------
// Drawing

void GuiArrayCtrl::drawColumnHeaders(const Point2I& offset, const Point2I& parentOffset, const Point2I& headerSize)
{
   const GuiControlProfile* profile = getProfile();
   if (profile && profile->mBorder)
      DGL::fillRect(RectI(offset.x + headerSize.x, parentOffset.y, mExtent.x - headerSize.x, headerSize.y),
                    profile->mBorderColor);
}

void GuiArrayCtrl::drawRowHeader(const Point2I& offset, const Point2I& parentOffset, const Point2I& headerSize,
                                 const Point2I& cell)
{
   const ColorI colour = (cell.x & 1) ? ColorI(255, 0, 0, 255) : ColorI(0, 255, 0, 255);
   DGL::fillRect(RectI(parentOffset.x, offset.y, headerSize.x, mCellSize.y), colour);
}

void GuiArrayCtrl::drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver)
{
   // Selection wins over hover. Otherwise parity picks the colour: (0, 0) is black, (1, 0)
   // magenta, (0, 1) cyan and (1, 1) yellow, so touching cells differ.
   ColorI colour;
   if (selected)
      colour = ColorI(255, 0, 0, 255);
   else if (mouseOver)
      colour = ColorI(0, 0, 255, 255);
   else
      colour = ColorI((cell.x & 1) ? 255 : 0, (cell.y & 1) ? 255 : 0, ((cell.x + cell.y) & 1) ? 255 : 0, 255);
   DGL::fillRect(RectI(offset, mCellSize), colour);
}

void GuiArrayCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   // The parent's corner anchors the header strips: column headers stay at its top and row headers
   // at its left while the cells scroll with offset.
   const Point2I parentOffset = parent->toGlobalCoords(Point2I(0, 0));
   RectI clip = updateRect;
   Point2I origin = offset;

   if (mHeaderDim.y > 0)
   {
      RectI header(parentOffset.x + mHeaderDim.x, parentOffset.y, clip.extent.x, mHeaderDim.y);
      if (header.intersectWith(clip))
      {
         DGL::setDrawClipRect(header);
         drawColumnHeaders(offset, parentOffset, mHeaderDim);
         // Only the top moves; the height is kept as it was.
         clip.point.y = header.point.y + header.extent.y - 1;
      }
      origin.y += mHeaderDim.y;
   }
   if (mHeaderDim.x > 0)
   {
      // Cells are cut off at the row header strip, so a grid scrolled sideways does not draw over
      // it.
      clip.point.x = std::max(clip.point.x, parentOffset.x + mHeaderDim.x);
      origin.x += mHeaderDim.x;
   }

   // Cells of no height or width cover nothing and are never drawn.
   if (mCellSize.y < 1)
      return;
   const S64 cellWidth = mCellSize.x;
   const S64 cellHeight = mCellSize.y;
   // With rows of 30 from 0 and an update from 60 to 150, rows 1 to 4 are tried. The range comes
   // from updateRect rather than clip, so it can hold cells the headers cover; the intersection
   // test below drops those.
   const S64 firstRow = firstMeeting(origin.y, cellHeight, updateRect.point.y);
   const S64 endRow = std::min<S64>(mSize.y, endBefore(origin.y, cellHeight, S64(updateRect.point.y) + updateRect.extent.y));
   S64 firstColumn = 0;
   S64 endColumn = 0;
   if (cellWidth >= 1)
   {
      firstColumn = firstMeeting(origin.x, cellWidth, updateRect.point.x);
      endColumn = std::min<S64>(mSize.x, endBefore(origin.x, cellWidth, S64(updateRect.point.x) + updateRect.extent.x));
   }
   for (S64 row = firstRow; row < endRow; ++row)
   {
      const S32 rowTop = S32(origin.y + row * cellHeight);
      if (mHeaderDim.x > 0)
      {
         RectI rowHeader(parentOffset.x, rowTop, mHeaderDim.x, mCellSize.y);
         if (rowHeader.intersectWith(clip))
         {
            DGL::setDrawClipRect(rowHeader);
            drawRowHeader(Point2I(0, rowTop), Point2I(parentOffset.x, rowTop), mHeaderDim, Point2I(0, S32(row)));
         }
      }
      for (S64 column = firstColumn; column < endColumn; ++column)
      {
         const Point2I cellPos(S32(origin.x + column * cellWidth), rowTop);
         RectI cellRect(cellPos, mCellSize);
         if (!cellRect.intersectWith(clip))
            continue;
         // The intersection cut cellRect down to its visible part, which becomes the clip;
         // drawCell still gets the uncut corner, so a partly hidden cell is drawn in place.
         DGL::setDrawClipRect(cellRect);
         const Point2I cell{S32(column), S32(row)};
         drawCell(cellPos, cell, cell == mSelectedCell, cell == mMouseOverCell);
      }
   }
}
