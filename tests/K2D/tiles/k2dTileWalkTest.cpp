// Tile grid walks: start cells from pans (negative, whole, huge and not
// finite), the cells the aligned and rotated walks visit with their corners
// and indices, cells skipped off a grid that does not wrap, and grids that
// cannot be walked, and a rotated walk limited to a view.
#include "K2D/tiles/k2dTileWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A layer of countX x countY tiles of 1 x 1, its corner 0 at the origin,
// unrotated.
k2dTileGridShape unitGrid(U32 countX, U32 countY, bool wrapX, bool wrapY)
{
   k2dTileGridShape grid;
   grid.countX = countX;
   grid.countY = countY;
   grid.sizeX = grid.sizeY = 1.0f;
   grid.wrapX = wrapX;
   grid.wrapY = wrapY;
   grid.corners[0] = Point2F(0, 0);
   grid.corners[1] = Point2F(F32(countX), 0);
   grid.corners[2] = Point2F(F32(countX), F32(countY));
   grid.corners[3] = Point2F(0, F32(countY));
   return grid;
}

// "unwrappedX:tileX" of each visited cell of the first row.
std::string firstRow(const k2dTileWalk& walk)
{
   std::string text;
   walk.forEachCell([&](const k2dTileCell& cell) {
      if (cell.unwrappedY != walk.startY.base)
         return;
      text += (text.empty() ? "" : " ") + std::to_string(cell.unwrappedX) + ":" + std::to_string(cell.tileX);
   });
   return text;
}

U32 visitedCells(const k2dTileWalk& walk)
{
   U32 cells = 0;
   walk.forEachCell([&](const k2dTileCell&) { ++cells; });
   return cells;
}
} // namespace

TEST(k2dTileWalk, StartCellsFromPans)
{
   struct Case
   {
      F32 f;
      U32 count;
      S64 base;
      F32 frac;
      U32 index;
   };
   const F32 infinity = std::numeric_limits<F32>::infinity();
   const Case cases[] = {
      {0.5f, 4, 0, 0.5f, 0},
      {-9.5f, 3, -10, 0.5f, 2},
      {-2.0f, 4, -2, 0.0f, 2},
      {-2.0f, 3, -2, 0.0f, 1},
      {-13.0f, 4, -13, 0.0f, 3},
      {7.25f, 4, 7, 0.25f, 3},
      {-1e-9f, 4, 0, 0.0f, 0},
      {1e30f, 4, 0, 0.0f, 0},
      {-1e30f, 4, 0, 0.0f, 0},
      {infinity, 4, 0, 0.0f, 0},
      {-infinity, 4, 0, 0.0f, 0},
      {std::nanf(""), 4, 0, 0.0f, 0},
      {3.5f, 0, 3, 0.5f, 0},
   };
   for (const Case& c : cases)
   {
      const k2dTileAxisStart start = tileAxisStart(c.f, c.count);
      EXPECT_EQ(start.base, c.base) << c.f;
      EXPECT_FLOAT_EQ(start.frac, c.frac) << c.f;
      EXPECT_EQ(start.index, c.index) << c.f;
   }
}

TEST(k2dTileWalk, AlignedWalksOverTheLayer)
{
   struct Case
   {
      const char* name;
      U32 countX;
      bool wrapX;
      Point2F pan;
      U32 columns;
      F32 firstX;
      const char* row;
   };
   const Case cases[] = {
      {"unpanned", 4, false, Point2F(0, 0), 4, 0.0f, "0:0 1:1 2:2 3:3"},
      {"half a tile", 4, false, Point2F(0.5f, 0), 5, -0.5f, "0:0 1:1 2:2 3:3"},
      {"half a tile, wrapped", 4, true, Point2F(0.5f, 0), 5, -0.5f, "0:0 1:1 2:2 3:3 4:0"},
      {"far back, wrapped", 3, true, Point2F(-9.5f, 0), 4, -0.5f, "-10:2 -9:0 -8:1 -7:2"},
      {"far back", 3, false, Point2F(-9.5f, 0), 4, -0.5f, ""},
      {"two tiles back", 4, false, Point2F(-2, 0), 4, 0.0f, "0:0 1:1"},
      {"two tiles back, wrapped", 4, true, Point2F(-2, 0), 4, 0.0f, "-2:2 -1:3 0:0 1:1"},
      {"huge, wrapped", 4, true, Point2F(1e30f, 0), 4, 0.0f, "0:0 1:1 2:2 3:3"},
      {"infinite, wrapped", 4, true, Point2F(std::numeric_limits<F32>::infinity(), 0), 4, 0.0f,
       "0:0 1:1 2:2 3:3"},
   };
   for (const Case& c : cases)
   {
      const k2dTileGridShape grid = unitGrid(c.countX, 4, c.wrapX, false);
      k2dTileWalk walk;
      ASSERT_TRUE(walk.setAligned(grid, RectF(Point2F(0, 0), Point2F(F32(c.countX), 4)), c.pan)) << c.name;
      EXPECT_EQ(walk.columns, c.columns) << c.name;
      EXPECT_EQ(walk.rows, 4u) << c.name;
      EXPECT_FLOAT_EQ(walk.first.x, c.firstX) << c.name;
      EXPECT_EQ(firstRow(walk), c.row) << c.name;
   }
}

TEST(k2dTileWalk, AlignedCellCorners)
{
   // The rectangle starts inside the layer: the walk starts there, a cell's
   // corners follow the tile sizes and its centre lies half a tile in.
   k2dTileGridShape grid = unitGrid(8, 8, false, false);
   grid.sizeX = 2.0f;
   grid.sizeY = 0.5f;
   k2dTileWalk walk;
   ASSERT_TRUE(walk.setAligned(grid, RectF(Point2F(3, 1.25f), Point2F(2, 1)), Point2F(0, 0)));
   EXPECT_EQ(walk.startX.base, 1);
   EXPECT_EQ(walk.startY.base, 2);
   EXPECT_EQ(walk.columns, 2u);
   EXPECT_EQ(walk.rows, 3u);
   std::vector<k2dTileCell> cells;
   walk.forEachCell([&](const k2dTileCell& cell) { cells.push_back(cell); });
   ASSERT_EQ(cells.size(), 6u);
   const k2dTileCell& last = cells.back();
   EXPECT_EQ(last.tileX, 2u);
   EXPECT_EQ(last.tileY, 4u);
   EXPECT_FLOAT_EQ(last.corners[0].x, 4.0f);
   EXPECT_FLOAT_EQ(last.corners[0].y, 2.0f);
   EXPECT_FLOAT_EQ(last.corners[2].x, 6.0f);
   EXPECT_FLOAT_EQ(last.corners[2].y, 2.5f);
   const Point2F centre = walk.cellCentre(last);
   EXPECT_FLOAT_EQ(centre.x, 5.0f);
   EXPECT_FLOAT_EQ(centre.y, 2.25f);
}

TEST(k2dTileWalk, RotatedWalkCounts)
{
   // Offsets that count as zero take the extra cell away.
   struct Case
   {
      Point2F pan;
      bool wrap;
      U32 columns;
      U32 rows;
      U32 visited;
   };
   const Case cases[] = {
      {Point2F(0, 0), false, 4, 4, 16},
      {Point2F(0.00005f, 0), false, 4, 4, 16},
      {Point2F(0.5f, 0), false, 5, 4, 16},
      {Point2F(0.5f, 0), true, 5, 4, 20},
      {Point2F(0.5f, 0.25f), true, 5, 5, 25},
      {Point2F(0, 2), false, 4, 4, 8},
      {Point2F(0, 2), true, 4, 4, 16},
   };
   for (const Case& c : cases)
   {
      k2dTileGridShape grid = unitGrid(4, 4, c.wrap, c.wrap);
      // Turned by 90 degrees: x runs down and y runs left.
      grid.corners[0] = Point2F(4, 0);
      grid.corners[1] = Point2F(4, 4);
      grid.corners[2] = Point2F(0, 4);
      grid.corners[3] = Point2F(0, 0);
      k2dTileWalk walk;
      ASSERT_TRUE(walk.setRotated(grid, c.pan));
      EXPECT_EQ(walk.columns, c.columns) << c.pan.x << " " << c.pan.y;
      EXPECT_EQ(walk.rows, c.rows) << c.pan.x << " " << c.pan.y;
      EXPECT_EQ(visitedCells(walk), c.visited) << c.pan.x << " " << c.pan.y;
      EXPECT_NEAR(walk.stepX.y, 1.0f, 1e-5f);
      EXPECT_NEAR(walk.stepY.x, -1.0f, 1e-5f);
      // The first cell starts back along both axes by the pan's fractions.
      EXPECT_NEAR(walk.first.x, 4.0f + walk.startY.frac, 1e-5f);
      EXPECT_NEAR(walk.first.y, -walk.startX.frac, 1e-5f);
   }
}

TEST(k2dTileWalk, GridsThatCannotBeWalkedVisitNothing)
{
   struct Case
   {
      U32 countX;
      F32 sizeX;
   };
   const Case cases[] = {{0, 1.0f}, {4, 0.0f}, {4, -1.0f}, {4, std::numeric_limits<F32>::infinity()}};
   for (const Case& c : cases)
   {
      k2dTileGridShape grid = unitGrid(4, 4, true, true);
      grid.countX = c.countX;
      grid.sizeX = c.sizeX;
      k2dTileWalk walk;
      EXPECT_FALSE(walk.setAligned(grid, RectF(Point2F(0, 0), Point2F(4, 4)), Point2F(0.5f, 0)));
      EXPECT_EQ(visitedCells(walk), 0u);
      EXPECT_FALSE(walk.setRotated(grid, Point2F(0.5f, 0)));
      EXPECT_EQ(visitedCells(walk), 0u);
   }
}

TEST(k2dTileWalk, WalksVisitOnlyTheCoveredCells)
{
   // A small view over a huge grid that does not wrap, and one far outside it.
   const k2dTileGridShape grid = unitGrid(4096, 4096, false, false);
   k2dTileWalk walk;
   ASSERT_TRUE(walk.setAligned(grid, RectF(Point2F(100.5f, 200), Point2F(25, 18.75f)), Point2F(0, 0)));
   EXPECT_EQ(visitedCells(walk), 26u * 19u);
   ASSERT_TRUE(walk.setAligned(grid, RectF(Point2F(-1000, 0), Point2F(25, 18)), Point2F(0, 0)));
   EXPECT_EQ(visitedCells(walk), 0u);
}

TEST(k2dTileWalk, ALimitedRotatedWalkStillVisitsEveryCellThatMeetsTheArea)
{
   // A 64 x 64 layer of 1 x 1 tiles turned about the origin, and a small
   // area; the limited walk visits every cell the whole walk finds
   // overlapping the area, with the same corners and grid indices, and few
   // others.
   struct Case
   {
      F32 degrees;
      bool wrap;
      Point2F pan;
      RectF area;
      bool meetsLayer;
   };
   const Case cases[] = {
      {30, false, Point2F(0, 0), RectF(Point2F(-5, -4), Point2F(10, 7.5f)), true},
      {90, false, Point2F(0.5f, 0.25f), RectF(Point2F(10, -20), Point2F(10, 7.5f)), true},
      {200, true, Point2F(-9.5f, 3.75f), RectF(Point2F(20, 15), Point2F(12.5f, 9.4f)), true},
      {-45, true, Point2F(130.3f, -70.6f), RectF(Point2F(-44, -3), Point2F(8, 6)), true},
      {10, false, Point2F(0, 0), RectF(Point2F(200, 200), Point2F(10, 7.5f)), false},
   };
   for (const Case& c : cases)
   {
      const F32 radians = c.degrees * 3.14159265f / 180.0f;
      const F32 cosine = std::cos(radians), sine = std::sin(radians);
      const auto turned = [&](F32 x, F32 y) { return Point2F(x * cosine - y * sine, x * sine + y * cosine); };
      k2dTileGridShape grid = unitGrid(64, 64, c.wrap, c.wrap);
      grid.corners[0] = turned(-32, -32);
      grid.corners[1] = turned(32, -32);
      grid.corners[2] = turned(32, 32);
      grid.corners[3] = turned(-32, 32);
      const k2dTileCellOverlap overlap(c.area, c.degrees, Matrix2F(c.degrees < 0 ? c.degrees + 360 : c.degrees));

      k2dTileWalk whole;
      ASSERT_TRUE(whole.setRotated(grid, c.pan));
      std::map<std::pair<S64, S64>, k2dTileCell> meeting;
      whole.forEachCell([&](const k2dTileCell& cell) {
         if (overlap.overlaps(cell))
            meeting[{cell.unwrappedX, cell.unwrappedY}] = cell;
      });
      k2dTileWalk limited = whole;
      limited.limitTo(c.area);
      EXPECT_EQ(limited.columns, whole.columns);
      EXPECT_EQ(limited.rows, whole.rows);
      U32 visited = 0, found = 0;
      limited.forEachCell([&](const k2dTileCell& cell) {
         ++visited;
         const auto match = meeting.find({cell.unwrappedX, cell.unwrappedY});
         if (match == meeting.end())
            return;
         ++found;
         EXPECT_EQ(cell.tileX, match->second.tileX) << c.degrees;
         EXPECT_EQ(cell.tileY, match->second.tileY) << c.degrees;
         for (U32 i = 0; i < 4; ++i)
         {
            EXPECT_FLOAT_EQ(cell.corners[i].x, match->second.corners[i].x) << c.degrees;
            EXPECT_FLOAT_EQ(cell.corners[i].y, match->second.corners[i].y) << c.degrees;
         }
      });
      EXPECT_EQ(found, U32(meeting.size())) << c.degrees;
      EXPECT_EQ(!meeting.empty(), c.meetsLayer) << c.degrees;
      // The area's cells along the turned axes, a margin around them.
      const F32 span = c.area.extent.x + c.area.extent.y + 4;
      EXPECT_LE(visited, U32(span * span)) << c.degrees;
   }
}
