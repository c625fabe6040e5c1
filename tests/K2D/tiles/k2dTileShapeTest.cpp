// The tile collision-shape geometry as tables: layer points in a tile's unit
// space, segment crossings, the even-odd inside test on the boundary, and
// polygons clipped to the tile's rectangle.
#include "K2D/tiles/k2dTileCollisionShapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The second point is an extent, not the far corner: the tile covers -1 to 1 on both axes.
const RectF tileRect(Point2F(-1, -1), Point2F(2, 2));

std::vector<Point2F> clip(std::vector<Point2F> polygon)
{
   // The output starts empty, so its final size must equal the returned count. A mismatch is only
   // an expectation failure, and the vertices still go back to the caller for comparison.
   std::vector<Point2F> out;
   const U32 count = clipPolygonToRect(tileRect, U32(polygon.size()), polygon.data(), out);
   EXPECT_EQ(out.size(), count);
   return out;
}

void expectPoints(const std::vector<Point2F>& expected, const std::vector<Point2F>& actual)
{
   // The sizes must match before the loop, which indexes both lists by the expected size. A
   // failure here returns from this helper only, so the caller goes on with its next row.
   ASSERT_EQ(expected.size(), actual.size());
   for (size_t i = 0; i < expected.size(); ++i)
   {
      EXPECT_NEAR(expected[i].x, actual[i].x, 1e-5f) << "vertex " << i;
      EXPECT_NEAR(expected[i].y, actual[i].y, 1e-5f) << "vertex " << i;
   }
}
} // namespace

TEST(K2DTileShapes, LayerPointsInTileSpace)
{
   struct Row
   {
      U32 tileX, tileY, countX, countY;
      Point2F layerPoint, expected;
   };
   // The whole layer spans -1 to 1 on each axis, and so does each tile in its own space. Tile (2,
   // 1) of 4 x 2 covers x 0 to 0.5 and y 0 to 1 of the layer, so the layer point (0.5, 0.5) is on
   // its right edge, halfway down its height: (1, 0).
   const Row rows[] = {
      {1, 0, 2, 2, Point2F(0, 0), Point2F(-1, 1)},
      {0, 0, 2, 2, Point2F(-1, -1), Point2F(-1, -1)},
      {0, 0, 2, 2, Point2F(0, 0), Point2F(1, 1)},
      {0, 0, 2, 2, Point2F(-0.9f, -0.2f), Point2F(-0.8f, 0.6f)},
      {2, 1, 4, 2, Point2F(0.5f, 0.5f), Point2F(1, 0)},
      {0, 0, 1, 1, Point2F(0.25f, -0.5f), Point2F(0.25f, -0.5f)},
   };
   for (const Row& row : rows)
   {
      const Point2F point = layerToTilePoint(row.tileX, row.tileY, row.countX, row.countY, row.layerPoint);
      EXPECT_NEAR(row.expected.x, point.x, 1e-5f) << "tile " << row.tileX << "," << row.tileY;
      EXPECT_NEAR(row.expected.y, point.y, 1e-5f) << "tile " << row.tileX << "," << row.tileY;
   }
}

TEST(K2DTileShapes, SegmentCrossings)
{
   struct Row
   {
      const char* name;
      Point2F a, b, c, d;
      S32 result;
      // Compared only where the result is 1; the other rows leave it as a filler.
      Point2F crossing;
   };
   // The result is 1 for a crossing, shared end points included, 0 for none and -1 for segments on
   // one line. The collinear row's segments do not overlap, so -1 says nothing about a common
   // point.
   const Row rows[] = {
      {"crossing", Point2F(-1, 0), Point2F(1, 0), Point2F(0, -1), Point2F(0, 1), 1, Point2F(0, 0)},
      {"touching at an end", Point2F(0, 0), Point2F(1, 0), Point2F(1, 0), Point2F(1, 1), 1, Point2F(1, 0)},
      {"beyond the end", Point2F(0, 0), Point2F(1, 0), Point2F(2, -1), Point2F(2, 1), 0, Point2F()},
      {"parallel", Point2F(0, 0), Point2F(1, 0), Point2F(0, 1), Point2F(1, 1), 0, Point2F()},
      {"collinear", Point2F(0, 0), Point2F(1, 0), Point2F(2, 0), Point2F(3, 0), -1, Point2F()},
   };
   for (const Row& row : rows)
   {
      // A fresh list for each row, because the size check below counts the points this one call
      // added.
      std::vector<Point2F> out;
      EXPECT_EQ(row.result, intersectSegments(row.a, row.b, row.c, row.d, out)) << row.name;
      // Only a result of 1 may add a point; 0 and -1 leave the list empty. Being fatal, the check
      // also guards the read of the first element.
      ASSERT_EQ(row.result == 1 ? 1u : 0u, out.size()) << row.name;
      if (row.result == 1)
      {
         EXPECT_NEAR(row.crossing.x, out[0].x, 1e-6f) << row.name;
         EXPECT_NEAR(row.crossing.y, out[0].y, 1e-6f) << row.name;
      }
   }
}

TEST(K2DTileShapes, EvenOddInsideTestOnVerticesAndEdges)
{
   // Only the two upright sides can count as crossings. For (1, -1) the right side alone lies at
   // or right of the point: one crossing, inside. For (-1, -1) both sides do: two, outside. At y =
   // 1 both sides leave out their upper end: none, outside.
   const Point2F square[] = {Point2F(-1, -1), Point2F(1, -1), Point2F(1, 1), Point2F(-1, 1)};
   struct Row
   {
      Point2F point;
      bool inside;
   };
   // The rule counts crossings at or right of the point over edges that
   // include their lower end: the bottom and right sides belong to the
   // square, the top and left sides do not.
   const Row rows[] = {
      {Point2F(0, 0), true},    {Point2F(2, 0), false},   {Point2F(1, 0), true},   {Point2F(-1, 0), false},
      {Point2F(0, -1), true},   {Point2F(0, 1), false},   {Point2F(1, -1), true},  {Point2F(-1, -1), false},
      {Point2F(1, 1), false},   {Point2F(-1, 1), false},  {Point2F(0, 1.5f), false},
   };
   for (const Row& row : rows)
      EXPECT_EQ(row.inside, isPointInPolygon(row.point, 4, square)) << row.point.x << "," << row.point.y;
}

TEST(K2DTileShapes, PolygonsClippedToTheTile)
{
   struct Row
   {
      const char* name;
      std::vector<Point2F> polygon;
      std::vector<Point2F> expected;
   };
   // Vertices are compared by index, so a change of starting vertex or winding fails as well. In
   // the corner row the slanted edge runs along x + y = -1.5: it meets y = -1 at x = -0.5 and x =
   // -1 at y = -0.5, and the tile corner (-1, -1), inside the triangle, completes the result.
   const Row rows[] = {
      {"inside: its vertices reversed",
       {Point2F(-0.5f, -0.5f), Point2F(0.5f, -0.5f), Point2F(0, 0.5f)},
       {Point2F(0, 0.5f), Point2F(0.5f, -0.5f), Point2F(-0.5f, -0.5f)}},
      {"covering: the four corners",
       {Point2F(-2, -2), Point2F(2, -2), Point2F(2, 2), Point2F(-2, 2)},
       {Point2F(1, -1), Point2F(1, 1), Point2F(-1, 1), Point2F(-1, -1)}},
      {"a corner crossing",
       {Point2F(-2, -2), Point2F(0.5f, -2), Point2F(-2, 0.5f)},
       {Point2F(-0.5f, -1), Point2F(-1, -0.5f), Point2F(-1, -1)}},
      {"a strip through the top edge",
       {Point2F(-0.5f, 0), Point2F(0.5f, 0), Point2F(0.5f, 2), Point2F(-0.5f, 2)},
       {Point2F(-0.5f, 0), Point2F(0.5f, 0), Point2F(0.5f, 1), Point2F(-0.5f, 1)}},
      // Its bottom crossings come right to left; the top ones, found in the
      // same edge order, would cross the result over, so step 5 swaps them.
      {"a vertical strip: the step 5 swap",
       {Point2F(-0.5f, -2), Point2F(0.5f, -2), Point2F(0.5f, 2), Point2F(-0.5f, 2)},
       {Point2F(0.5f, -1), Point2F(-0.5f, -1), Point2F(-0.5f, 1), Point2F(0.5f, 1)}},
      {"a horizontal strip: the step 7 swap",
       {Point2F(-2, -0.5f), Point2F(2, -0.5f), Point2F(2, 0.5f), Point2F(-2, 0.5f)},
       {Point2F(1, -0.5f), Point2F(1, 0.5f), Point2F(-1, 0.5f), Point2F(-1, -0.5f)}},
      {"disjoint", {Point2F(2, 2), Point2F(3, 2), Point2F(3, 3)}, {}},
   };
   for (const Row& row : rows)
   {
      // The helpers' failure messages give at most a vertex number; the trace adds which row was
      // running.
      SCOPED_TRACE(row.name);
      expectPoints(row.expected, clip(row.polygon));
   }
}
