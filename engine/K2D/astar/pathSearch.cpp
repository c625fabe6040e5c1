// The A* search over a grid of path cells, in single precision throughout.
#include "K2D/astar/pathSearch.h"

#include <cmath>

// Searches the cells for a route and leaves it in them as parent links. The search resets neither
// the cells nor the open list, so both must be fresh before each call. The order of these rows
// matters: without diagonals only the first four are used, and index 4 upwards counts as diagonal.
const pathDirection gPathDirections[8] = {
   {0, -1, 1.0f},
   {1, 0, 1.0f},
   {0, 1, 1.0f},
   {-1, 0, 1.0f},
   {1, -1, kPathDiagonalCost},
   {1, 1, kPathDiagonalCost},
   {-1, 1, kPathDiagonalCost},
   {-1, -1, kPathDiagonalCost},
};

void pathCellGrid::resize(U32 countX, U32 countY)
{
   mCountX = countX;
   mCountY = countY;
   // Replaces every cell even at an unchanged size, so weights and walkable flags are lost and
   // must be set again.
   mCells.assign(size_t(countX) * countY, pathCell());
}

void pathCellGrid::applyTileValue(pathCell& cell, S32 value)
{
   cell.walkable = value != 10;
   cell.weight = value > 0 && value < 10 ? U32(value) : 0;
}

void pathCellGrid::applyWeight(pathCell& cell, S32 weight)
{
   // Values in range also set the walkable flag: 0 reopens a blocked cell, while 11 leaves it
   // blocked.
   if (weight >= 0 && weight <= 10)
      applyTileValue(cell, weight);
   else
      cell.weight = 0;
}

bool pathCellGrid::search(pathOpenList& open, const Point2I& start, const Point2I& destination, bool noDiagonal,
                          bool cutCorners, U32& expanded)
{
   expanded = 0;
   open.push(pathOpenEntry{F32(start.x), F32(start.y), 0});
   const U32 directions = noDiagonal ? 4 : 8;
   const S32 width = S32(mCountX);
   const S32 height = S32(mCountY);
   pathCell* cells = mCells.data();
   while (!open.isEmpty())
   {
      const pathOpenEntry entry = open.pop();
      const S32 cx = S32(entry.x);
      const S32 cy = S32(entry.y);
      pathCell& current = cells[cx + cy * size_t(width)];
      // A second entry for the same cell expands again from the cell's present g, not from the f
      // it was listed with.
      current.notClosed = false;
      ++expanded;
      for (U32 i = 0; i < directions; ++i)
      {
         const pathDirection& step = gPathDirections[i];
         const S32 nx = cx + step.dx;
         const S32 ny = cy + step.dy;
         if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            continue;
         // A diagonal move needs both cells beside it open, unless corners
         // may be cut (both lie on the grid when the neighbour does).
         if (i >= 4 && !cutCorners &&
             (!cells[nx + cy * size_t(width)].walkable || !cells[cx + ny * size_t(width)].walkable))
            continue;
         pathCell& next = cells[nx + ny * size_t(width)];
         // Tested ahead of the walkable flag and without the weight, so a blocked destination can
         // still end a route.
         if (nx == destination.x && ny == destination.y)
         {
            next.parent = Point2F(F32(cx), F32(cy));
            next.g = current.g + step.cost;
            next.h = 0;
            next.f = next.g + next.h;
            next.notClosed = true;
            return true;
         }
         if (!next.walkable || !next.notClosed)
            continue;
         // From g 2, a diagonal move into weight 3 gives 6.414214; with the destination 3 and 4
         // cells away h is 5 and f 11.414214.
         const F32 g = current.g + step.cost + F32(next.weight);
         const F32 ex = F32(nx - destination.x);
         const F32 ey = F32(ny - destination.y);
         // Single precision, as sqrtF32 rounds it.
         const F32 h = std::sqrt(ex * ex + ey * ey);
         const F32 f = g + h;
         // An unreached cell has g 0, which no new g undercuts, so it needs the test of its own.
         if (!next.reached() || g < next.g)
         {
            open.push(pathOpenEntry{F32(nx), F32(ny), f});
            next.g = g;
            next.h = h;
            next.f = f;
            next.parent = Point2F(F32(cx), F32(cy));
            next.notClosed = true;
         }
      }
   }
   return false;
}
