// The A* search over path cells: the open list's order among equal keys, and
// routes on small grids written as text ('.' open, '#' blocked, '1'-'9'
// weights, 'S' start, 'D' destination, 'X' both), with the cells they pass
// and the number of cells taken off the open list.
#include "K2D/astar/pathOpenList.h"
#include "K2D/astar/pathSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct TextGrid
{
   pathCellGrid cells;
   Point2I start;
   Point2I destination;
};

TextGrid parseGrid(const std::vector<std::string>& rows)
{
   TextGrid grid;
   grid.cells.resize(U32(rows[0].size()), U32(rows.size()));
   for (U32 y = 0; y < rows.size(); ++y)
      for (U32 x = 0; x < rows[y].size(); ++x)
      {
         const char c = rows[y][x];
         pathCellGrid::applyTileValue(grid.cells.at(x, y), c == '#' ? 10 : (c >= '1' && c <= '9' ? c - '0' : 0));
         if (c == 'S' || c == 'X')
            grid.start = Point2I(S32(x), S32(y));
         if (c == 'D' || c == 'X')
            grid.destination = Point2I(S32(x), S32(y));
      }
   return grid;
}

// The cells from the start to the destination, following parents back.
std::vector<std::pair<S32, S32>> route(const TextGrid& grid)
{
   std::vector<std::pair<S32, S32>> cells{{grid.destination.x, grid.destination.y}};
   Point2F parent = grid.cells.at(U32(grid.destination.x), U32(grid.destination.y)).parent;
   while (cells.size() < 64)
   {
      const S32 x = S32(parent.x);
      const S32 y = S32(parent.y);
      cells.insert(cells.begin(), {x, y});
      if (x == grid.start.x && y == grid.start.y)
         break;
      parent = grid.cells.at(U32(x), U32(y)).parent;
   }
   return cells;
}
} // namespace

TEST(PathOpenList, PopsTheSmallestFirstAndAmongEqualKeysTheEntryHigherInTheHeap)
{
   struct Case
   {
      std::vector<F32> pushed;
      // The entries' push indices in pop order.
      std::vector<U32> popped;
   };
   const Case cases[] = {
      {{3, 1, 2}, {1, 2, 0}},
      // The last entry moves to the root and stays before an equal child.
      {{1, 1, 1}, {0, 2, 1}},
      {{2, 2, 1, 1}, {2, 3, 0, 1}},
      {{5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0}},
   };
   for (const Case& c : cases)
   {
      pathOpenList open;
      for (U32 i = 0; i < c.pushed.size(); ++i)
         open.push(pathOpenEntry{F32(i), 0, c.pushed[i]});
      std::vector<U32> popped;
      while (!open.isEmpty())
         popped.push_back(U32(open.pop().x));
      EXPECT_EQ(c.popped, popped);
   }
}

TEST(PathOpenList, GrowsPastItsReservedEntries)
{
   pathOpenList open;
   for (U32 i = 0; i < 3000; ++i)
      open.push(pathOpenEntry{F32(i), 0, F32(3000 - i)});
   EXPECT_EQ(3000u, open.count());
   for (U32 i = 0; i < 3000; ++i)
      EXPECT_EQ(F32(2999 - i), open.pop().x);
}

TEST(PathSearch, FindsTheSpecifiedRouteOnSmallGrids)
{
   using Cells = std::vector<std::pair<S32, S32>>;
   struct Case
   {
      const char* what;
      std::vector<std::string> rows;
      bool noDiagonal, cutCorners;
      Cells cells;
      U32 expanded;
   };
   const Case cases[] = {
      {"straight across", {"...", "S.D", "..."}, false, false, {{0, 1}, {1, 1}, {2, 1}}, 2},
      // (1, 0) and (1, 2) tie on f; (1, 0), pushed first, stays on top.
      {"round a weight", {"...", "S5D", "..."}, false, false, {{0, 1}, {1, 0}, {2, 1}}, 2},
      {"round a weight in four directions", {"...", "S5D", "..."}, true, false,
       {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}}, 6},
      {"a corner kept", {"S#", ".D"}, false, false, {{0, 0}, {0, 1}, {1, 1}}, 2},
      {"a corner cut", {"S#", ".D"}, false, true, {{0, 0}, {1, 1}}, 1},
      {"no diagonal, corner or not", {"S#", ".D"}, true, true, {{0, 0}, {0, 1}, {1, 1}}, 2},
      {"an open diagonal", {"S.", ".D"}, false, false, {{0, 0}, {1, 1}}, 1},
      {"the same open square in four directions", {"S.", ".D"}, true, false, {{0, 0}, {1, 0}, {1, 1}}, 2},
      // The destination is only ever a neighbour: the route leaves through
      // the first cell expanded after the start, at y - 1, and comes back.
      {"start and destination in one cell", {"...", ".X.", "..."}, false, false, {{1, 1}, {1, 0}, {1, 1}}, 2},
      // (1, 1) is improved while listed and comes off twice.
      {"a cell expanded twice", {"S13D", "..4."}, true, false, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 6},
   };
   for (const Case& c : cases)
   {
      TextGrid grid = parseGrid(c.rows);
      pathOpenList open;
      U32 expanded = 0;
      ASSERT_TRUE(grid.cells.search(open, grid.start, grid.destination, c.noDiagonal, c.cutCorners, expanded))
         << c.what;
      EXPECT_EQ(c.cells, route(grid)) << c.what;
      EXPECT_EQ(c.expanded, expanded) << c.what;
      // Reached as a neighbour, with no estimate left.
      const pathCell& end = grid.cells.at(U32(grid.destination.x), U32(grid.destination.y));
      EXPECT_TRUE(end.notClosed) << c.what;
      EXPECT_EQ(end.g, end.f) << c.what;
   }
}

TEST(PathSearch, EmptiesTheOpenListWhenTheDestinationIsWalledIn)
{
   for (bool cutCorners : {false, true})
   {
      TextGrid grid = parseGrid({"S..", ".##", ".#D"});
      pathOpenList open;
      U32 expanded = 0;
      EXPECT_FALSE(grid.cells.search(open, grid.start, grid.destination, false, cutCorners, expanded));
      EXPECT_TRUE(open.isEmpty());
      EXPECT_FALSE(grid.cells.at(2, 2).reached());
   }
}

TEST(PathSearch, ReadsCellCostsFromTileValuesAndScriptWeights)
{
   struct Case
   {
      S32 value;
      bool tileWalkable;
      U32 tileWeight;
      // A script weight on a blocked cell.
      bool weightWalkable;
      U32 weight;
   };
   const Case cases[] = {
      {0, true, 0, true, 0},   {1, true, 1, true, 1},     {9, true, 9, true, 9},
      {10, false, 0, false, 0}, {11, true, 0, false, 0}, {-3, true, 0, false, 0},
   };
   for (const Case& c : cases)
   {
      // A new cell, and cells the last read left blocked or weighted: a value
      // sets both, whatever the cell held.
      for (S32 before : {-1, 10, 5})
      {
         pathCell fromTile;
         if (before >= 0)
            pathCellGrid::applyTileValue(fromTile, before);
         pathCellGrid::applyTileValue(fromTile, c.value);
         EXPECT_EQ(c.tileWalkable, fromTile.walkable) << c.value << " after " << before;
         EXPECT_EQ(c.tileWeight, fromTile.weight) << c.value << " after " << before;
      }
      pathCell fromScript;
      pathCellGrid::applyTileValue(fromScript, 10);
      pathCellGrid::applyWeight(fromScript, c.value);
      EXPECT_EQ(c.weightWalkable, fromScript.walkable) << c.value;
      EXPECT_EQ(c.weight, fromScript.weight) << c.value;
   }
}
