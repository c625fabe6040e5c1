// The grid walks of tile layers: start cells, cell counts and the corners of
// the aligned and rotated walks.
#include "K2D/tiles/k2dTileWalk.h"

#include "K2D/core/k2dSceneContainer.h"
#include "math/mathScalar.h"

#include <algorithm>
#include <cmath>

namespace
{
// Beyond this an index no longer fits 64 bits with room to walk on.
constexpr F64 LargestWalkPosition = 4611686018427387904.0; // 2^62
// A walk takes at most this many cells along one axis: a view that would
// need more (a wrapped axis seen from very far) is cut there.
constexpr F64 MostWalkCells = F64(1u << 20);

// The number of cells a length touches, counting a partial last one: 10 units of tiles of 4 give
// ceil(2.5) = 3.
U32 walkCells(F32 length, F32 tileSize)
{
   const F64 cells = std::ceil(F64(length) / F64(tileSize));
   // Written as a negation so that a NaN quotient, which fails every comparison, also ends as 0
   // cells.
   if (!(cells > 0.0))
      return 0;
   // The cap comes before the conversion, since an infinite quotient does not fit a U32.
   return U32(std::min(cells, MostWalkCells));
}
} // namespace

// The comparisons already turn NaN sizes away; isfinite is there for infinite ones. begin relies
// on this check before it divides by the sizes.
bool k2dTileGridShape::walkable() const
{
   return countX > 0 && countY > 0 && sizeX > 0.0f && sizeY > 0.0f && std::isfinite(sizeX) && std::isfinite(sizeY);
}

Point2F k2dTileGridShape::tileAxisX() const
{
   Point2F axis = corners[1] - corners[0];
   axis.normalizeIfNonZero(sizeX);
   return axis;
}

Point2F k2dTileGridShape::tileAxisY() const
{
   Point2F axis = corners[3] - corners[0];
   axis.normalizeIfNonZero(sizeY);
   return axis;
}

// Splits f into a whole cell and the part of it already passed. With f = -1.25 and count 4, base
// is -2, frac 0.75 and index 2.
k2dTileAxisStart tileAxisStart(F32 f, U32 count)
{
   F64 position = F64(f);
   // Converting such a value to S64 would be undefined, so it is replaced before the floor.
   if (!std::isfinite(position) || std::fabs(position) >= LargestWalkPosition)
      position = 0.0;
   const F64 base = std::floor(position);
   k2dTileAxisStart start;
   start.base = S64(base);
   start.frac = F32(position - base);
   // A fraction just below 1 can round to 1 in single precision: the next
   // cell then starts exactly here.
   if (start.frac >= 1.0f)
   {
      // For example, f = -1e-9 has floor -1 and a fraction that rounds to 1.0f; it becomes base 0
      // with frac 0, which keeps frac below 1.
      start.base += 1;
      start.frac = 0.0f;
   }
   if (count > 0)
   {
      // The remainder takes the sign of base, so a negative one needs count added: -2 % 4 is -2,
      // which becomes 2. A count of 0 skips the division and leaves index 0.
      const S64 remainder = start.base % S64(count);
      start.index = U32(remainder < 0 ? remainder + S64(count) : remainder);
   }
   return start;
}

// Resets the whole walk before testing the grid, so a refused grid leaves 0 columns and rows. The
// reset also drops the limits, so limitTo has to be called after setAligned or setRotated.
bool k2dTileWalk::begin(const k2dTileGridShape& grid, const Point2F& startOffset)
{
   *this = k2dTileWalk();
   if (!grid.walkable())
      return false;
   countX = grid.countX;
   countY = grid.countY;
   wrapX = grid.wrapX;
   wrapY = grid.wrapY;
   startX = tileAxisStart(startOffset.x / grid.sizeX, countX);
   startY = tileAxisStart(startOffset.y / grid.sizeY, countY);
   return true;
}

// Starts at the cell holding the rectangle's first corner. With the layer's corner at 0, no pan,
// tiles of 8 and a rectangle from 10 to 30, f is 1.25: the walk begins at 8 and takes ceil(22 / 8)
// = 3 columns, up to 32.
bool k2dTileWalk::setAligned(const k2dTileGridShape& grid, const RectF& rect, const Point2F& pan)
{
   if (!begin(grid, rect.point - grid.corners[0] + pan))
      return false;
   const F32 offsetX = startX.frac * grid.sizeX;
   const F32 offsetY = startY.frac * grid.sizeY;
   columns = walkCells(rect.extent.x + offsetX, grid.sizeX);
   rows = walkCells(rect.extent.y + offsetY, grid.sizeY);
   first = Point2F(rect.point.x - offsetX, rect.point.y - offsetY);
   stepX = Point2F(grid.sizeX, 0.0f);
   stepY = Point2F(0.0f, grid.sizeY);
   return true;
}

bool k2dTileWalk::setRotated(const k2dTileGridShape& grid, const Point2F& pan)
{
   if (!begin(grid, pan))
      return false;
   const F32 offsetX = startX.frac * grid.sizeX;
   const F32 offsetY = startY.frac * grid.sizeY;
   // A side of 32 with tiles of 8 and no offset gives ceil(32.5 / 8) = 5, and the step below takes
   // one off to leave 4. With an offset of 2 it gives ceil(34.5 / 8) = 5, and all five are kept
   // for the partly shown cells.
   columns = walkCells((grid.corners[1] - grid.corners[0]).length() + offsetX + 0.5f, grid.sizeX);
   rows = walkCells((grid.corners[3] - grid.corners[0]).length() + offsetY + 0.5f, grid.sizeY);
   if (isZeroF32(offsetX) && columns > 0)
      --columns;
   if (isZeroF32(offsetY) && rows > 0)
      --rows;
   stepX = grid.tileAxisX();
   stepY = grid.tileAxisY();
   // Backs up from the layer's corner by the started part of a cell along both turned axes, so it
   // needs the steps set first.
   first = grid.corners[0] - (stepX * startX.frac + stepY * startY.frac);
   return true;
}

void k2dTileWalk::limitTo(const RectF& area)
{
   // The rectangle's corners in cells along the walk's axes (perpendicular
   // for a layer's box); the cells between their least and greatest, one
   // more on each side against rounding.
   const Point2F corners[4] = {area.point, Point2F(area.point.x + area.extent.x, area.point.y),
                               area.point + area.extent, Point2F(area.point.x, area.point.y + area.extent.y)};
   auto limitAxis = [&](const Point2F& step, U32 cells, U32& firstCell, U32& lastCell) {
      const F32 lengthSquared = step.x * step.x + step.y * step.y;
      // An axis without length has no cell positions to measure; its limits stay as they were.
      if (!(lengthSquared > 0.0f))
         return;
      F64 low = 0, high = 0;
      for (U32 i = 0; i < 4; ++i)
      {
         const Point2F offset = corners[i] - first;
         // Projecting on the step and dividing by its squared length gives the position in cells,
         // not in world units.
         const F64 along = (F64(offset.x) * step.x + F64(offset.y) * step.y) / lengthSquared;
         low = i == 0 ? along : std::min(low, along);
         high = i == 0 ? along : std::max(high, along);
      }
      if (!std::isfinite(low) || !std::isfinite(high))
         return;
      // Positions 2.3 to 4.6 touch cells 2 to 4; from is 1 and the exclusive end is 6, so cells 1
      // to 5 are visited.
      const F64 from = std::floor(low) - 1.0;
      const F64 to = std::floor(high) + 2.0;
      // Clamped before the conversion, as a negative value does not fit a U32. Merging with the
      // old limit means that repeated calls can only narrow the visits.
      firstCell = std::max(firstCell, U32(std::clamp(from, 0.0, F64(cells))));
      lastCell = std::min(lastCell, U32(std::clamp(to, 0.0, F64(cells))));
   };
   limitAxis(stepX, columns, mLimitFirstColumn, mLimitLastColumn);
   limitAxis(stepY, rows, mLimitFirstRow, mLimitLastRow);
}

void k2dTileWalk::coveredRange(const k2dTileAxisStart& start, U32 cells, U32 count, bool wrap, U32& first, U32& last)
{
   if (wrap)
   {
      first = 0;
      last = cells;
      return;
   }
   // Keeps base + cell within 0 to count - 1: with base -2, 10 cells and count 5, the range is [2,
   // 7). When the walk misses the grid, last equals first.
   const S64 lowest = std::max<S64>(0, -start.base);
   const S64 end = std::min<S64>(S64(cells), S64(count) - start.base);
   first = U32(std::min<S64>(lowest, S64(cells)));
   last = end > lowest ? U32(end) : first;
}

// Turns the area's corners into the layer's frame once here, so that testing many cells does not
// repeat it. The transpose of a rotation matrix is its inverse.
k2dTileCellOverlap::k2dTileCellOverlap(const RectF& area, F32 degrees, const Matrix2F& rotation)
   : mMin(area.point), mMax(area.point + area.extent), mTurned(!isZeroF32(degrees)), mRotation(rotation)
{
   const Point2F corners[4] = {mMin, Point2F(mMax.x, mMin.y), mMax, Point2F(mMin.x, mMax.y)};
   for (U32 i = 0; i < 4; ++i)
      if (mTurned)
         corners[i].transformByTranspose(mTurnedCorners[i], mRotation);
      else
         mTurnedCorners[i] = corners[i];
}

bool k2dTileCellOverlap::overlaps(const k2dTileCell& cell) const
{
   for (const Point2F& corner : cell.corners)
      if (corner.x >= mMin.x && corner.x <= mMax.x && corner.y >= mMin.y && corner.y <= mMax.y)
         return true;
   for (U32 i = 0; i < 4; ++i)
      if (clipLineToBox(cell.corners[i], cell.corners[(i + 1) & 3], mMin, mMax))
         return true;
   // What remains is an area lying wholly inside the cell, which no cell corner or edge meets. In
   // the unturned frame the cell is an upright box, so two opposite corners describe it.
   Point2F a = cell.corners[0];
   Point2F b = cell.corners[2];
   if (mTurned)
   {
      cell.corners[0].transformByTranspose(a, mRotation);
      cell.corners[2].transformByTranspose(b, mRotation);
   }
   const Point2F low(std::min(a.x, b.x), std::min(a.y, b.y));
   const Point2F high(std::max(a.x, b.x), std::max(a.y, b.y));
   for (const Point2F& corner : mTurnedCorners)
      if (corner.x >= low.x && corner.x <= high.x && corner.y >= low.y && corner.y <= high.y)
         return true;
   return false;
}
