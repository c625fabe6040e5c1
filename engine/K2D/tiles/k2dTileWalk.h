// The walks of a tile layer's grid: where a walk starts for a pan along one
// axis, and the cells an aligned walk (over a world rectangle) or a rotated
// walk (over the whole layer) visits, with their corners and grid indices.
// Drawing, collision queries and picking all walk the grid this way.
#pragma once

#include "math/matrix2.h"
#include "math/point2.h"
#include "math/rect.h"
#include "platform/types.h"

#include <algorithm>

// The layer's grid as the walks see it.
struct k2dTileGridShape
{
   // The layer's world corners, corner 0 at its local (-1, -1), corner 1
   // along its local x axis, corner 3 along its local y axis.
   Point2F corners[4];
   U32 countX = 0;
   U32 countY = 0;
   F32 sizeX = 0;
   F32 sizeY = 0;
   bool wrapX = false;
   bool wrapY = false;

   // Only a grid with cells and tiles of a size above 0 can be walked.
   bool walkable() const;
   // The layer's axes scaled to the tile sizes (a zero axis stays zero).
   Point2F tileAxisX() const;
   Point2F tileAxisY() const;
};

// Where a walk starts along one axis, for f = position / tile size.
struct k2dTileAxisStart
{
   // floor(f): the unwrapped index of the first cell.
   S64 base = 0;
   // f - base, in [0, 1).
   F32 frac = 0;
   // base reduced to 0 ... count - 1.
   U32 index = 0;
};

// A value of f too large for a 64-bit index, or not finite, counts as 0.
k2dTileAxisStart tileAxisStart(F32 f, U32 count);

// One cell of a walk: its corners in drawing order (V0 takes a frame's
// top-left), its unwrapped indices and its grid indices.
struct k2dTileCell
{
   Point2F corners[4];
   S64 unwrappedX = 0;
   S64 unwrappedY = 0;
   U32 tileX = 0;
   U32 tileY = 0;
};

// Whether a cell of the rotated walk overlaps a world rectangle: a corner of
// the cell inside it, an edge of the cell crossing it, or a corner of it
// inside the cell's box in the layer's unturned frame.
class k2dTileCellOverlap
{
public:
   // rotation: the layer's rotation matrix; ignored when degrees count as 0.
   k2dTileCellOverlap(const RectF& area, F32 degrees, const Matrix2F& rotation);
   bool overlaps(const k2dTileCell& cell) const;

private:
   Point2F mMin;
   Point2F mMax;
   bool mTurned = false;
   Matrix2F mRotation;
   Point2F mTurnedCorners[4];
};

struct k2dTileWalk
{
   // The corner V0 of the walk's cell (0, 0), and the steps to the next
   // column and row.
   Point2F first;
   Point2F stepX;
   Point2F stepY;
   U32 columns = 0;
   U32 rows = 0;
   k2dTileAxisStart startX;
   k2dTileAxisStart startY;
   U32 countX = 0;
   U32 countY = 0;
   bool wrapX = false;
   bool wrapY = false;

   // The aligned walk of an unrotated layer over the world rectangle; false,
   // with nothing to walk, for a grid that cannot be walked.
   bool setAligned(const k2dTileGridShape& grid, const RectF& rect, const Point2F& pan);
   // The rotated walk over the whole layer.
   bool setRotated(const k2dTileGridShape& grid, const Point2F& pan);

   Point2F cellCentre(const k2dTileCell& cell) const { return cell.corners[0] + (stepX + stepY) * 0.5f; }

   // Leaves out of the visits the cells that cannot meet the world
   // rectangle, keeping a cell's margin: every cell that overlaps it is
   // still visited. The walk itself (its first cell, columns and rows) is
   // unchanged.
   void limitTo(const RectF& area);

   // Visits the cells that are not skipped, rows outside and columns inside;
   // cells outside a grid axis that does not wrap are never reached.
   template <class Visit>
   void forEachCell(Visit&& visit) const;

private:
   // The visited part of the walk's columns and rows: [first, last).
   U32 mLimitFirstColumn = 0;
   U32 mLimitLastColumn = ~0u;
   U32 mLimitFirstRow = 0;
   U32 mLimitLastRow = ~0u;

   // Starts afresh on the grid's counts and wrap, with the start cell on each
   // axis at the offset (in world units) from the grid's first corner; false,
   // leaving nothing to walk, for a grid that cannot be walked.
   bool begin(const k2dTileGridShape& grid, const Point2F& startOffset);
   // The walk's columns (or rows) whose unwrapped index lies on the grid:
   // [first, last).
   static void coveredRange(const k2dTileAxisStart& start, U32 cells, U32 count, bool wrap, U32& first, U32& last);
};

template <class Visit>
void k2dTileWalk::forEachCell(Visit&& visit) const
{
   U32 firstColumn, lastColumn, firstRow, lastRow;
   coveredRange(startX, columns, countX, wrapX, firstColumn, lastColumn);
   coveredRange(startY, rows, countY, wrapY, firstRow, lastRow);
   firstColumn = std::max(firstColumn, mLimitFirstColumn);
   lastColumn = std::min(lastColumn, mLimitLastColumn);
   firstRow = std::max(firstRow, mLimitFirstRow);
   lastRow = std::min(lastRow, mLimitLastRow);
   if (firstColumn >= lastColumn || firstRow >= lastRow)
      return;
   // Grid indices step and return to 0 at the count: no division per cell.
   const U32 columnStart = wrapX ? U32((U64(startX.index) + firstColumn) % countX) : U32(startX.base + firstColumn);
   U32 tileY = wrapY ? U32((U64(startY.index) + firstRow) % countY) : U32(startY.base + firstRow);
   k2dTileCell cell;
   for (U32 r = firstRow; r < lastRow; ++r)
   {
      const Point2F rowStart = first + stepY * F32(r);
      cell.unwrappedY = startY.base + r;
      cell.tileY = tileY;
      U32 tileX = columnStart;
      for (U32 c = firstColumn; c < lastColumn; ++c)
      {
         const Point2F v0 = rowStart + stepX * F32(c);
         cell.corners[0] = v0;
         cell.corners[1] = v0 + stepX;
         cell.corners[2] = v0 + stepX + stepY;
         cell.corners[3] = v0 + stepY;
         cell.unwrappedX = startX.base + c;
         cell.tileX = tileX;
         visit(cell);
         if (++tileX == countX)
            tileX = 0;
      }
      if (++tileY == countY)
         tileY = 0;
   }
}
