// The vector-field grid's geometry without a display: the regular grid, the
// flips read from the unflipped field, the strip indices, a field function
// and the sides raised to 2.
#include "dgl/vectorFieldGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
typedef std::vector<Point2F> Points;

// The coordinates are compared one axis at a time, so a failure shows which flip went wrong.
std::vector<F32> xs(const Points& points)
{
   std::vector<F32> values;
   for (const Point2F& point : points)
      values.push_back(point.x);
   return values;
}

std::vector<F32> ys(const Points& points)
{
   std::vector<F32> values;
   for (const Point2F& point : points)
      values.push_back(point.y);
   return values;
}

// A flip changes only fieldPoints(). The grid points and the copy of the field stay as they were
// before it.
TEST(VectorFieldGrid, AThreeByTwoGridAndItsFlips)
{
   // Points run row by row. Three columns leave two gaps over a width of 1, hence steps of 0.5;
   // these values are exact in a float and can be compared with equality.
   const Points regular{{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}, {0.5f, 1}, {1, 1}};
   struct Case
   {
      U32 flips;
      std::vector<F32> x;
      std::vector<F32> y;
   };
   const Case cases[] = {
      {0, {0, 0.5f, 1, 0, 0.5f, 1}, {0, 0, 0, 1, 1, 1}},
      {VectorFieldGrid::FlipX, {1, 0.5f, 0, 1, 0.5f, 0}, {0, 0, 0, 1, 1, 1}},
      {VectorFieldGrid::FlipY, {0, 0.5f, 1, 0, 0.5f, 1}, {1, 1, 1, 0, 0, 0}},
      {VectorFieldGrid::FlipX | VectorFieldGrid::FlipY, {1, 0.5f, 0, 1, 0.5f, 0}, {1, 1, 1, 0, 0, 0}},
   };
   for (const Case& c : cases)
   {
      const VectorFieldGrid grid(Point2I(3, 2), 1, 1, c.flips, nullptr);
      EXPECT_EQ(c.x, xs(grid.fieldPoints())) << c.flips;
      EXPECT_EQ(c.y, ys(grid.fieldPoints())) << c.flips;
      EXPECT_EQ(regular, grid.gridPoints()) << c.flips;
      EXPECT_EQ(regular, grid.fieldCopy()) << c.flips;
   }
   const VectorFieldGrid grid(Point2I(3, 2), 1, 1, 0, nullptr);
   // The strip alternates between the first row, points 0 to 2, and the second, points 3 to 5, one
   // pair per column.
   EXPECT_EQ((std::vector<U16>{0, 3, 1, 4, 2, 5}), grid.stripIndices());
}

TEST(VectorFieldGrid, AFieldFunctionMovesItsPointBeforeTheFlip)
{
   // The point arrives at its regular place and is changed through the pointer. With a maxU of 2
   // the centre moves by 0.5.
   const auto pushCentreRight = [](S32 column, S32 row, const VectorFieldGrid*, F32 maxU, F32, Point2F* point) {
      if (column == 1 && row == 1)
         point->x += maxU / 4;
   };
   // Three points a side over 2 by 4 are 1 apart in x and 2 in y, so the centre, index 1 * 3 + 1 =
   // 4, lies at (1, 2).
   const VectorFieldGrid grid(Point2I(3, 3), 2, 4, VectorFieldGrid::FlipY, pushCentreRight);
   EXPECT_EQ(Point2F(1, 2), grid.gridPoints()[4]);
   // The moved position shows up in the unflipped copy, while the grid point above stays at its
   // regular place.
   EXPECT_EQ(Point2F(1.5f, 2), grid.fieldCopy()[4]);
   // The centre is its own mirror; the corners trade their y.
   EXPECT_EQ(Point2F(1.5f, 2), grid.fieldPoints()[4]);
   EXPECT_EQ(Point2F(0, 4), grid.fieldPoints()[0]);
   EXPECT_EQ(Point2F(2, 0), grid.fieldPoints()[8]);
   EXPECT_EQ(Point2F(2, 4), grid.gridPoints()[8]);
}

TEST(VectorFieldGrid, SidesBelowTwoBecomeTwoWithFinitePoints)
{
   // A side of 1 has no gap between points, so dividing by the number of gaps would divide by
   // zero. Each side is raised on its own: (0, 5) becomes 2 by 5.
   for (const Point2I resolution : {Point2I(1, 1), Point2I(0, 5), Point2I(-3, 1)})
   {
      const VectorFieldGrid grid(resolution, 1, 1, 0, nullptr);
      EXPECT_EQ(std::max(resolution.x, 2), grid.columns());
      EXPECT_EQ(std::max(resolution.y, 2), grid.rows());
      ASSERT_EQ(size_t(grid.columns() * grid.rows()), grid.fieldPoints().size());
      for (const Point2F& point : grid.fieldPoints())
         EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
      // The last point must still lie at the far corner of the 1 by 1 area, whatever the
      // resolution became.
      EXPECT_EQ(Point2F(1, 1), grid.fieldPoints().back());
   }
}
} // namespace
