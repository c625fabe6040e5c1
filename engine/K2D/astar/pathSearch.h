// The cells of a path grid and the A* search over them. Each cell holds the
// search state of the last search (closed flag, g, h, f, parent) and its cost
// (walkable flag and a weight of 0 to 9 added to every move into it). The
// search tries the eight directions in a fixed order, stops as soon as the
// destination is generated as a neighbour, and re-expands a cell that comes
// off the open list twice, so that equal inputs always give the same route.
#pragma once

#include "K2D/astar/pathOpenList.h"
#include "math/point2.h"
#include "platform/types.h"

#include <vector>

struct pathCell
{
   F32 g = 0;
   F32 h = 0;
   F32 f = 0;
   // (-1, -1) until the cell is reached.
   Point2F parent = Point2F(-1, -1);
   U32 weight = 0;
   bool notClosed = true;
   bool walkable = true;

   bool reached() const { return parent.x != -1; }
   void resetSearch()
   {
      notClosed = true;
      g = h = f = 0;
      parent = Point2F(-1, -1);
   }
};

// The moves in the order they are tried: four orthogonal, then four diagonal.
struct pathDirection
{
   S32 dx, dy;
   F32 cost;
};
extern const pathDirection gPathDirections[8];
constexpr F32 kPathDiagonalCost = 1.414214f;

class pathCellGrid
{
public:
   void resize(U32 countX, U32 countY);
   U32 countX() const { return mCountX; }
   U32 countY() const { return mCountY; }
   bool contains(S32 x, S32 y) const { return x >= 0 && y >= 0 && U32(x) < mCountX && U32(y) < mCountY; }
   pathCell& at(U32 x, U32 y) { return mCells[x + y * size_t(mCountX)]; }
   const pathCell& at(U32 x, U32 y) const { return mCells[x + y * size_t(mCountX)]; }

   // The cost from a tile's custom data read as an integer: 0 walkable, 10
   // blocked, 1 to 9 that weight; any other number walkable with weight 0.
   static void applyTileValue(pathCell& cell, S32 value);
   // The same for a weight set from script, where any other number only sets
   // weight 0.
   static void applyWeight(pathCell& cell, S32 weight);

   // A* from start to destination (cells on the grid). True when the
   // destination was reached: its parents lead back to the start. expanded
   // counts the cells taken off the open list.
   bool search(pathOpenList& open, const Point2I& start, const Point2I& destination, bool noDiagonal,
               bool cutCorners, U32& expanded);

private:
   U32 mCountX = 0;
   U32 mCountY = 0;
   std::vector<pathCell> mCells;
};
