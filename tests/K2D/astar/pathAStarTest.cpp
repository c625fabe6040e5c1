// A* paths: thinning nodes that go on in the same direction, the spline's
// end conditions, headings taken from the ten units before a point near the
// path's end, the whole distance reaching the last node, and the grid's debug
// arrows when one is deleted elsewhere.
#include "K2D/astar/pathAStar2d.h"
#include "K2D/astar/pathGrid2d.h"
#include "K2D/objects/k2dShapeVector.h"
#include "K2D/support/k2dSceneTest.h"
#include "K2D/support/k2dTestSupport.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PathAStarNodes, MergesWhileRoundedHeadingsDifferByLessThanFiveAndKeepsTheLastNode)
{
   struct Case
   {
      const char* what;
      std::vector<pathNode> nodes;
      // Angle and length of each node left.
      std::vector<std::pair<F32, F32>> left;
   };
   auto node = [](F32 angle, F32 length) { return pathNode{Point2F(0, 0), angle, length}; };
   const Case cases[] = {
      {"a straight run", {node(90, 1), node(90, 1), node(90, 1), node(90, 0)}, {{90, 3}, {90, 0}}},
      {"no wrap at 0 and 360", {node(359, 1), node(1, 1), node(1, 0)}, {{359, 1}, {1, 1}, {1, 0}}},
      // Each node is compared with its new successor, not with the first.
      {"a slow turn", {node(90, 1), node(94.4f, 1), node(98.6f, 1), node(200, 0)},
       {{90, 2}, {98.6f, 1}, {200, 0}}},
      {"rounding up to five apart", {node(90, 1), node(94.5f, 1), node(0, 0)}, {{90, 1}, {94.5f, 1}, {0, 0}}},
      {"the last node stays", {node(90, 1), node(90, 0)}, {{90, 1}, {90, 0}}},
      {"the last node stays after a merge", {node(90, 1), node(90, 1), node(90, 0)}, {{90, 2}, {90, 0}}},
   };
   for (const Case& c : cases)
   {
      std::vector<pathNode> nodes = c.nodes;
      pathAStar2d::optimiseNodes(nodes);
      std::vector<std::pair<F32, F32>> left;
      for (const pathNode& n : nodes)
         left.push_back({n.angle, n.length});
      EXPECT_EQ(c.left, left) << c.what;
   }
}

namespace
{
class PathAStar : public K2DSceneTest
{
protected:
   // A layer of 1 x 1 tiles centred on the origin, as large as its tiles, whose tiles listed in
   // blocked carry custom data "10".
   k2dTileLayer* makeLayer(U32 countX, U32 countY, const std::vector<Point2I>& blocked = {})
   {
      auto* map = dynamic_cast<k2dTileMap*>(scene->getGlobalTileMap());
      EXPECT_NE(nullptr, map);
      auto* layer =
         dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(map->createTileLayer(countX, countY, 1, 1))));
      EXPECT_NE(nullptr, layer);
      layer->setSize(Point2F(F32(countX), F32(countY)));
      layer->updateSpatialConfig(true);
      for (const Point2I& cell : blocked)
      {
         EXPECT_NE(0, layer->setActiveTile(cell.x, cell.y, "k2dActiveTile", ""));
         EXPECT_TRUE(layer->setTileCustomData(cell.x, cell.y, "10"));
      }
      return layer;
   }

   pathGrid2d* makeGrid(k2dTileLayer* layer)
   {
      pathGrid2d* grid = join<pathGrid2d>();
      EXPECT_TRUE(grid->setTileLayer(layer));
      return grid;
   }

   static pathAStar2d* pathOf(S32 id) { return dynamic_cast<pathAStar2d*>(Sim::findObjectById(SimId(id))); }
};
} // namespace

TEST_F(PathAStar, SplineTakesItsOwnEndPointsBeyondTheFirstAndLastNodes)
{
   pathGrid2d* grid = makeGrid(makeLayer(3, 3));
   pathAStar2d* path = pathOf(grid->createPath(Point2F(-1, 0), Point2F(1, 0), false, false));
   ASSERT_NE(nullptr, path);
   ASSERT_EQ(2u, path->getSteps());
   struct Case
   {
      F32 distance;
      F32 linearX;
      // Catmull-Rom through -1, -1, 0, 1 and through -1, 0, 1, 1.
      F32 splineX;
   };
   const Case cases[] = {{0, -1, -1}, {0.5f, -0.5f, -0.5625f}, {1, 0, 0}, {1.5f, 0.5f, 0.5625f}, {2, 1, 1}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.distance);
      Point2F linear;
      Point2F spline;
      ASSERT_TRUE(path->getLinearWorld(c.distance, linear)) << c.distance;
      ASSERT_TRUE(path->getSplineWorld(c.distance, spline)) << c.distance;
      EXPECT_POINT_NEAR(c.linearX, 0, linear, 1e-6);
      EXPECT_POINT_NEAR(c.splineX, 0, spline, 1e-6);
   }
}

TEST_F(PathAStar, HeadingNearTheEndLooksTenUnitsBack)
{
   // A corridor along row 0, then down column 20: 20 units right, 10 down.
   std::vector<Point2I> walls;
   for (S32 y = 1; y < 11; ++y)
      for (S32 x = 0; x < 20; ++x)
         walls.push_back(Point2I(x, y));
   pathGrid2d* grid = makeGrid(makeLayer(21, 11, walls));
   grid->setNoDiagonal(true);
   pathAStar2d* path = pathOf(grid->createPath(Point2F(-10, -5), Point2F(10, 5), false, false));
   ASSERT_NE(nullptr, path);
   ASSERT_FLOAT_EQ(30, path->getDistance());
   struct Case
   {
      F32 distance;
      // Truncated, from the points at distance and distance + 10, or distance - 10
      // and distance once the end is nearer than 10.
      S32 heading;
   };
   // Distances stay clear of 20 and 30, where the cells' world centres put
   // the sums of the lengths an ulp either side.
   const Case cases[] = {{0, 90}, {10, 90}, {19, 173}, {21, 96}, {25, 135}, {29.5f, 176}};
   for (const Case& c : cases)
   {
      F32 degrees = 0;
      ASSERT_TRUE(path->getLinearAngle(c.distance, degrees)) << c.distance;
      EXPECT_EQ(c.heading, S32(degrees)) << c.distance;
   }
   // Every corridor cell but the destination came off the open list once.
   EXPECT_EQ(30u, path->getExpandedCells());
}

TEST_F(PathAStar, AnArrowDeletedElsewhereLeavesTheGridsListAndTheRestGoWithTheGrid)
{
   pathGrid2d* grid = makeGrid(makeLayer(3, 3));
   grid->setDebugDraw(true);
   ASSERT_NE(nullptr, pathOf(grid->createPath(Point2F(-1, -1), Point2F(1, 1), false, false)));
   ASSERT_EQ(3u, grid->getArrowCount());
   const SimId first = grid->getArrow(0)->getId();
   const SimId last = grid->getArrow(2)->getId();

   grid->getArrow(1)->deleteSelf();
   ASSERT_EQ(2u, grid->getArrowCount());
   EXPECT_EQ(first, grid->getArrow(0)->getId());
   EXPECT_EQ(last, grid->getArrow(1)->getId());

   grid->deleteSelf();
   EXPECT_EQ(nullptr, Sim::findObjectById(first));
   EXPECT_EQ(nullptr, Sim::findObjectById(last));
}

TEST_F(PathAStar, TheWholeDistanceReachesTheLastNodeWhateverTheSumsRounding)
{
   // Paths whose node lengths, summed from the start, may come an ulp short
   // of the distance summed as the path was built.
   struct Case
   {
      const char* what;
      U32 countX, countY;
      Point2F start, destination;
      bool noDiagonal;
   };
   const Case cases[] = {
      {"a corridor and a turn", 21, 11, Point2F(-10, -5), Point2F(10, 5), true},
      {"a diagonal", 40, 40, Point2F(-19.5f, -19.5f), Point2F(19.5f, 19.5f), false},
      {"a diagonal then straight", 61, 17, Point2F(-30, -8), Point2F(30, 8), false},
      {"a long row", 300, 1, Point2F(-149.5f, 0), Point2F(149.5f, 0), false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      pathGrid2d* grid = makeGrid(makeLayer(c.countX, c.countY));
      grid->setNoDiagonal(c.noDiagonal);
      pathAStar2d* path = pathOf(grid->createPath(c.start, c.destination, false, false));
      ASSERT_NE(nullptr, path);
      const Point2F last = path->nodeWorld(path->getSteps());
      for (bool spline : {false, true})
      {
         Point2F world;
         ASSERT_TRUE(spline ? path->getSplineWorld(path->getDistance(), world)
                            : path->getLinearWorld(path->getDistance(), world));
         EXPECT_POINT_NEAR(last.x, last.y, world, 1e-4);
      }
   }
}
