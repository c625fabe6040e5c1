// The spatial container of a scene: how positions and areas map to bins
// across the repeating span, what area queries find, the line walk (hit
// times from the segment's start whichever way the bins are walked), the
// broad phase of collision detection, relocation counting, the refused bin
// settings, and objects whose coordinates are not finite.
#include "K2D/support/k2dSceneTest.h"
#include "console/console.h"
#include "platform/profiler.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// A scene object whose container state a test sets directly.
class ProbeObject : public k2dSceneObject
{
public:
   using k2dSceneObject::assignAlwaysInScope;
   using k2dSceneObject::assignCollisionMasks;
   using k2dSceneObject::assignGraphGroup;
   using k2dSceneObject::assignLayer;
   using k2dSceneObject::assignQueryable;
};

void collect(k2dSceneObject* object, void* data)
{
   static_cast<std::vector<k2dSceneObject*>*>(data)->push_back(object);
}

class K2DSceneContainer : public K2DSceneTest
{
public:
   ProbeObject* place(const Point2F& position, const Point2F& size = Point2F(10, 10))
   {
      return join<ProbeObject>(position, size);
   }

   k2dSceneContainer& container() { return scene->getContainer(); }

   std::vector<k2dSceneObject*> find(const RectF& area, U32 layers = ~0u, U32 groups = ~0u, bool invisible = false,
                                     bool queryableOnly = false)
   {
      std::vector<k2dSceneObject*> found;
      const U32 count = container().findObjects(area, layers, groups, invisible, queryableOnly, collect, &found);
      EXPECT_EQ(count, found.size());
      return found;
   }

   std::vector<k2dSceneObject*> line(const Point2F& start, const Point2F& end)
   {
      std::vector<k2dSceneObject*> found;
      const bool any = container().findObjectsOnLine(start, end, ~0u, ~0u, false, collect, &found);
      EXPECT_EQ(any, !found.empty());
      return found;
   }

   std::vector<k2dSceneObject*> candidates(k2dSceneObject* mover, F32 elapsed, RectF* swept = nullptr)
   {
      std::vector<k2dSceneObject*> found;
      RectF area;
      const U32 count = container().findPotentialCollisions(mover, elapsed, collect, &found, area);
      EXPECT_EQ(count, found.size());
      if (swept)
         *swept = area;
      return found;
   }

   static bool holds(const std::vector<k2dSceneObject*>& found, const k2dSceneObject* object)
   {
      return std::find(found.begin(), found.end(), object) != found.end();
   }

   U32 referenceCount(k2dSceneObject* object) { return container().countFilings(object); }
};

TEST_F(K2DSceneContainer, IntervalsMapToBinsAcrossTheRepeatingSpan)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const F32 infinity = std::numeric_limits<F32>::infinity();
   struct Case
   {
      F32 a, b;
      U32 first, last;
   } cases[] = {
      {10, 10, 0, 0},
      {5130, 5130, 0, 0},      // a span further on: the same column
      {-10, -10, 255, 255},    // just before the origin: the last column
      {-0.0001f, -0.0001f, 255, 255}, // rounds to the span itself, kept in the last bin
      {5110, 5130, 255, 256},  // across the edge: 255 and 0
      {19.99f, 20, 0, 1},
      {0, 6000, 0, 255},       // longer than the span: every column once
      {100, 5220, 5, 260},     // exactly the span: every column once too
      {nan, 10, 0, 0},         // not finite: bin 0, never an integer made from it
      {0, infinity, 0, 0},
      {-infinity, -infinity, 0, 0},
   };
   for (const Case& c : cases)
   {
      U32 first = 99, last = 99;
      container().getBinRange1D(c.a, c.b, first, last);
      EXPECT_EQ(c.first, first) << c.a << " .. " << c.b;
      EXPECT_EQ(c.last, last) << c.a << " .. " << c.b;
   }
}

TEST_F(K2DSceneContainer, ObjectsSharingBinsAcrossTheSpanAreToldApartByTheirAreas)
{
   k2dSceneObject* near = place(Point2F(10, 10));
   k2dSceneObject* spanOn = place(Point2F(5130, 10));
   k2dSceneObject* edge = place(Point2F(5120, 10), Point2F(20, 10)); // 5110 .. 5130: columns 255 and 0
   k2dSceneObject* west = place(Point2F(-10, 10), Point2F(4, 4));
   k2dSceneObject* huge = place(Point2F(0, 20000), Point2F(6000, 6000));

   EXPECT_EQ(0u, near->getContainerEntry().binRange.minColumn);
   EXPECT_EQ(0u, spanOn->getContainerEntry().binRange.minColumn % 256);
   EXPECT_EQ(255u, west->getContainerEntry().binRange.minColumn);
   EXPECT_EQ(2u, referenceCount(edge));
   EXPECT_EQ(1u, referenceCount(huge)) << "a whole-grid object has one overflow reference";

   // Column 0 holds both; each query finds the one its area overlaps.
   EXPECT_EQ(std::vector<k2dSceneObject*>{near}, find(RectF(12, 12, 2, 2)));
   std::vector<k2dSceneObject*> found = find(RectF(5126, 12, 2, 2));
   std::sort(found.begin(), found.end());
   std::vector<k2dSceneObject*> expected = {spanOn, edge};
   std::sort(expected.begin(), expected.end());
   EXPECT_EQ(expected, found);
   // The object across the edge is found from either of its columns.
   EXPECT_TRUE(holds(find(RectF(5112, 12, 1, 1)), edge));
   EXPECT_TRUE(holds(find(RectF(-12, 9, 1, 1)), west));
   // The overflow object is visited by every query and reported where its
   // area is: inside it, far from the bins it would cover, not outside.
   EXPECT_EQ(std::vector<k2dSceneObject*>{huge}, find(RectF(2900, 17100, 5, 5)));
   EXPECT_TRUE(find(RectF(90000, -40000, 5, 5)).empty());
}

TEST_F(K2DSceneContainer, CircleDetectionWidensThePickAreaToTheCircle)
{
   ProbeObject* flat = place(Point2F(100, 100), Point2F(40, 4));
   EXPECT_TRUE(find(RectF(95, 90, 10, 5)).empty()) << "a polygon is found by its box only";
   flat->getPhysics().setCollisionDetection(k2dPhysics::DetectCircle);
   flat->updateSpatialConfig(true);
   const F32 diameter = 2 * flat->getPhysics().getCollisionCircleRadius();
   ASSERT_GT(diameter, 4.0f);
   const RectF& area = flat->getPickArea();
   EXPECT_FLOAT_EQ(diameter, area.extent.y);
   EXPECT_FLOAT_EQ(100, area.point.y + area.extent.y / 2) << "widened about its centre";
   EXPECT_FLOAT_EQ(std::max(40.0f, diameter), area.extent.x);
   EXPECT_TRUE(holds(find(RectF(95, 90, 10, 5)), flat));
}

TEST_F(K2DSceneContainer, RectanglesThatOnlyTouchDoNotOverlap)
{
   k2dSceneObject* box = place(Point2F(5, 5)); // 0 .. 10 on both axes
   EXPECT_TRUE(find(RectF(10, 0, 5, 5)).empty());
   EXPECT_TRUE(find(RectF(0, -5, 5, 5)).empty());
   EXPECT_TRUE(holds(find(RectF(9.9f, 0, 5, 5)), box));
   EXPECT_TRUE(find(RectF(-0.5f, 10, 1, 1)).empty());
}

// The broad phase tells overlapping areas from the rest by the same rule as
// the area queries: an area touching the swept one on any side is no
// candidate, one reaching a hair into it is, and an area at coordinates that
// are not finite meets nothing.
TEST_F(K2DSceneContainer, BroadPhaseKeepsTheRectangleRuleAtEverySide)
{
   // Swept over 95 .. 105 across and 95 .. 115 down.
   ProbeObject* mover = place(Point2F(100, 100));
   mover->setCollisionActiveSend(true);
   mover->getPhysics().setLinearVelocity(Point2F(0, 100));
   const F32 hair = 0.25f;
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const F32 infinity = std::numeric_limits<F32>::infinity();
   struct Case
   {
      const char* what;
      Point2F position;
      Point2F size;
      bool candidate;
   } cases[] = {
      {"touching the left side", Point2F(90, 105), Point2F(10, 10), false},
      {"a hair into the left side", Point2F(90 + hair, 105), Point2F(10, 10), true},
      {"touching the right side", Point2F(110, 105), Point2F(10, 10), false},
      {"a hair into the right side", Point2F(110 - hair, 105), Point2F(10, 10), true},
      {"touching the top", Point2F(100, 90), Point2F(10, 10), false},
      {"a hair into the top", Point2F(100, 90 + hair), Point2F(10, 10), true},
      {"touching the bottom", Point2F(100, 120), Point2F(10, 10), false},
      {"a hair into the bottom", Point2F(100, 120 - hair), Point2F(10, 10), true},
      {"inside, without width", Point2F(100, 110), Point2F(0, 4), true},
      {"covering it all", Point2F(100, 105), Point2F(40, 40), true},
      {"beside it, level with it", Point2F(120, 105), Point2F(10, 10), false},
      {"below it, in line with it", Point2F(100, 130), Point2F(10, 10), false},
      {"at a coordinate that is not a number", Point2F(nan, 105), Point2F(10, 10), false},
      {"at an infinite coordinate", Point2F(100, infinity), Point2F(10, 10), false},
   };
   for (const Case& c : cases)
   {
      ProbeObject* other = place(c.position, c.size);
      RectF swept;
      const std::vector<k2dSceneObject*> found = candidates(mover, 0.1f, &swept);
      EXPECT_EQ(c.candidate, holds(found, other)) << c.what;
      EXPECT_EQ(c.candidate, k2dRectsOverlap(swept, other->getPickArea())) << c.what;
      EXPECT_EQ(c.candidate ? 1u : 0u, found.size()) << c.what;
      scene->removeFromScene(other);
   }
}

TEST_F(K2DSceneContainer, QueriesKeepToMasksVisibilityAndQueryability)
{
   ProbeObject* plain = place(Point2F(50, 50));
   ProbeObject* layered = place(Point2F(50, 50));
   layered->assignLayer(5);
   ProbeObject* grouped = place(Point2F(50, 50));
   grouped->assignGraphGroup(3);
   ProbeObject* hidden = place(Point2F(50, 50));
   hidden->setVisible(false);
   ProbeObject* unqueryable = place(Point2F(50, 50));
   unqueryable->assignQueryable(false);
   ProbeObject* disabled = place(Point2F(50, 50));
   disabled->setEnabled(false);
   ProbeObject* scoped = new ProbeObject;
   ASSERT_TRUE(scoped->addToSimulation());
   scoped->assignAlwaysInScope(true);
   scoped->setPosition(Point2F(-3000, 700));
   scene->addToScene(scoped, false);
   EXPECT_EQ(1u, container().getAlwaysInScopeCount());

   const RectF area(45, 45, 10, 10);
   const std::vector<k2dSceneObject*> all = find(area, ~0u, ~0u, true, false);
   for (k2dSceneObject* object : {plain, layered, grouped, hidden, unqueryable, scoped})
      EXPECT_TRUE(holds(all, object));
   EXPECT_FALSE(holds(all, disabled));

   struct Case
   {
      const char* what;
      U32 layers, groups;
      bool invisible, queryableOnly;
      std::vector<k2dSceneObject*> expected;
   } cases[] = {
      {"layer 5 only", 1u << 5, ~0u, true, false, {layered}},
      {"group 3 only", ~0u, 1u << 3, true, false, {grouped}},
      {"no invisible", ~0u, ~0u, false, false, {plain, layered, grouped, unqueryable, scoped}},
      {"queryable only", ~0u, ~0u, true, true, {plain, layered, grouped, hidden, scoped}},
      {"no mask bit", 0, ~0u, true, false, {}},
   };
   for (const Case& c : cases)
   {
      std::vector<k2dSceneObject*> found = find(area, c.layers, c.groups, c.invisible, c.queryableOnly);
      std::sort(found.begin(), found.end());
      std::vector<k2dSceneObject*> expected = c.expected;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(expected, found) << c.what;
   }

   // The always-in-scope object is found far from where it is, but not by the
   // line walk, and leaves its list with the scene.
   EXPECT_TRUE(holds(find(RectF(1e6f, 1e6f, 1, 1)), scoped));
   EXPECT_FALSE(holds(line(Point2F(-3100, 700), Point2F(-2900, 700)), scoped));
   scene->removeFromScene(scoped);
   EXPECT_EQ(0u, container().getAlwaysInScopeCount());
   EXPECT_FALSE(scoped->getContainerEntry().isFiled());

   // Taking out an always-in-scope object the list does not hold warns and
   // changes nothing.
   OutputCapture capture;
   container().removeSceneObject(scoped);
   ASSERT_EQ(1u, capture.texts().size());
   EXPECT_EQ(std::string("k2dSceneContainer::removeSceneObject() - Object 'Always Scope' but not in Scope-List! (") +
                scoped->idText() + ")",
             capture.texts()[0]);
   scoped->deleteSelf();
}

TEST_F(K2DSceneContainer, ObjectsMoveBetweenBinsOnlyWhenTheirRangeChanges)
{
   k2dSceneObject* object = place(Point2F(30, 30), Point2F(4, 4)); // column 1, row 1
   const U32 before = scene->getDebugStats().binRelocations;

   object->setPosition(Point2F(33, 31));
   object->updateSpatialConfig(true);
   EXPECT_EQ(before, scene->getDebugStats().binRelocations) << "still inside bin (1, 1)";

   object->setPosition(Point2F(50, 31));
   object->updateSpatialConfig(true);
   EXPECT_EQ(before + 1, scene->getDebugStats().binRelocations);
   EXPECT_EQ(2u, object->getContainerEntry().binRange.minColumn);
   EXPECT_TRUE(find(RectF(20, 20, 20, 20)).empty());
   EXPECT_TRUE(holds(find(RectF(45, 25, 10, 10)), object));

   // A whole tick of an object moving inside its bin relocates nothing. (The
   // first tick closes the counters of the moves above.)
   scene->processTick();
   object->getPhysics().setLinearVelocity(Point2F(10, 0));
   scene->processTick();
   EXPECT_EQ(0u, scene->getPreviousDebugStats().binRelocations);
   object->getPhysics().setLinearVelocity(Point2F(400, 0));
   scene->processTick();
   EXPECT_EQ(1u, scene->getPreviousDebugStats().binRelocations);
   EXPECT_EQ(1u, scene->getPeakBinRelocations());
}

TEST_F(K2DSceneContainer, AnObjectMovedFromAnotherSceneIsFiledThereAsItStands)
{
   k2dSceneObject* object = place(Point2F(30, 30));
   auto* other = make<k2dSceneGraph>();
   // Its body has not changed since the first scene filed it.
   other->addToScene(object, false);
   std::vector<k2dSceneObject*> found;
   EXPECT_EQ(1u, other->getContainer().findObjects(RectF(25, 25, 10, 10), ~0u, ~0u, false, false, collect, &found));
   EXPECT_TRUE(holds(found, object));
   EXPECT_FALSE(holds(find(RectF(25, 25, 10, 10)), object));
}

TEST_F(K2DSceneContainer, RefusedBinSettingsChangeNothing)
{
   k2dSceneObject* object = place(Point2F(30, 30));
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const F32 infinity = std::numeric_limits<F32>::infinity();
   struct Case
   {
      F32 size;
      S32 count;
      const char* printed;
   } cases[] = {
      {0, 256, "0.000000, 256"},    {-5, 256, "-5.000000, 256"}, {nan, 256, "nan, 256"},
      {infinity, 256, "inf, 256"},  {2e36f, 1024, "1999999923380632490730831200416432128.000000, 1024"},
      {20, 0, "20.000000, 0"},      {20, -3, "20.000000, -3"},   {20, 1025, "20.000000, 1025"},
   };
   for (const Case& c : cases)
   {
      OutputCapture capture;
      EXPECT_FALSE(scene->resizeContainerBins(c.size, c.count));
      EXPECT_FALSE(scene->initialise(c.size, c.count, true, true));
      const std::vector<std::string> expected = {
         std::string("k2dSceneGraph::resizeContainerBins() - Invalid container bins (") + c.printed + ")!",
         std::string("k2dSceneGraph::initialise() - Invalid container bins (") + c.printed + ")!"};
      EXPECT_EQ(expected, capture.texts());
   }
   EXPECT_EQ(20.0f, scene->getBinSize());
   EXPECT_EQ(256u, scene->getBinCount());
   EXPECT_EQ(scene, object->getSceneGraph());
   EXPECT_TRUE(holds(find(RectF(25, 25, 10, 10)), object));

   // Accepted bins refile every object, a disabled one too.
   k2dSceneObject* disabled = place(Point2F(130, 30));
   disabled->setEnabled(false);
   EXPECT_TRUE(scene->resizeContainerBins(50, 1024));
   EXPECT_EQ(50.0f, scene->getBinSize());
   EXPECT_EQ(1024u, scene->getBinCount());
   EXPECT_EQ(0u, object->getContainerEntry().binRange.minColumn) << "25 .. 35 lies in the first 50-wide bin";
   EXPECT_TRUE(holds(find(RectF(25, 25, 10, 10)), object));
   EXPECT_EQ(2u, disabled->getContainerEntry().binRange.minColumn);
   disabled->setEnabled(true);
   EXPECT_TRUE(holds(find(RectF(125, 25, 10, 10)), disabled));
}

TEST_F(K2DSceneContainer, ObjectsAtCoordinatesThatAreNotFiniteSitInBinZeroAndOverlapNothing)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   k2dSceneObject* lost = place(Point2F(nan, 10));
   // What a script's 1e39 reads as.
   const F32 infinity = std::numeric_limits<F32>::infinity();
   k2dSceneObject* far = place(Point2F(infinity, -infinity));
   for (k2dSceneObject* object : {lost, far})
   {
      const k2dBinRange& range = object->getContainerEntry().binRange;
      EXPECT_EQ(k2dBinRange(), range);
      EXPECT_EQ(1u, referenceCount(object));
   }
   EXPECT_TRUE(find(RectF(-5, -5, 30, 30)).empty());
   EXPECT_TRUE(find(RectF(nan, 0, 10, 10)).empty());
   EXPECT_TRUE(line(Point2F(0, 10), Point2F(100, 10)).empty());
   EXPECT_TRUE(line(Point2F(nan, 10), Point2F(100, 10)).empty());
   lost->setPosition(Point2F(5, 5));
   lost->updateSpatialConfig(true);
   EXPECT_TRUE(holds(find(RectF(-5, -5, 30, 30)), lost));
}

TEST_F(K2DSceneContainer, LineWalkFindsObjectsAlongColumnsRowsDiagonalsAndTheWrap)
{
   k2dSceneObject* columnA = place(Point2F(10, 100));
   k2dSceneObject* columnB = place(Point2F(10, 300));
   k2dSceneObject* rowA = place(Point2F(100, 500));
   k2dSceneObject* rowB = place(Point2F(400, 500));
   k2dSceneObject* aside = place(Point2F(30, 200));
   k2dSceneObject* wrapped = place(Point2F(5125, 900)); // column 0 a span on
   k2dSceneObject* beforeEdge = place(Point2F(5105, 900));
   k2dSceneObject* huge = place(Point2F(0, 0), Point2F(6000, 6000));

   auto sorted = [](std::vector<k2dSceneObject*> found) {
      std::sort(found.begin(), found.end());
      return found;
   };
   auto expect = [&](const std::vector<k2dSceneObject*>& expected, const Point2F& a, const Point2F& b,
                     const char* what) { EXPECT_EQ(sorted(expected), sorted(line(a, b))) << what; };
   // The overflow object is reported wherever the segment crosses its area.
   expect({columnA, columnB, huge}, Point2F(10, 0), Point2F(10, 400), "one column");
   expect({columnA, columnB, huge}, Point2F(10, 400), Point2F(10, 0), "one column, upwards");
   expect({rowA, rowB, huge}, Point2F(0, 500), Point2F(450, 500), "one row");
   expect({beforeEdge, wrapped}, Point2F(5090, 900), Point2F(5140, 900), "across the edge of the span");
   expect({beforeEdge, wrapped}, Point2F(5140, 900), Point2F(5090, 900), "across the edge, leftwards");

   // A diagonal longer than the span, through the origin's box and, a span
   // on, through the same box repeated: each object once.
   k2dSceneObject* onDiagonal = place(Point2F(2000, 2000));
   k2dSceneObject* offDiagonal = place(Point2F(2000, 2100));
   const std::vector<k2dSceneObject*> diagonal = line(Point2F(-100, -100), Point2F(6000, 6000));
   EXPECT_TRUE(holds(diagonal, onDiagonal));
   EXPECT_FALSE(holds(diagonal, offDiagonal));
   EXPECT_FALSE(holds(diagonal, aside));
   EXPECT_EQ(size_t(std::count(diagonal.begin(), diagonal.end(), onDiagonal)), 1u);

   // A segment many spans long walks the grid once instead of piece by
   // piece (which would take thousands of pieces).
   k2dSceneObject* crossed = place(Point2F(0, 2000));
   const U32 searchesBefore = scene->getDebugStats().binSearches;
   const std::vector<k2dSceneObject*> longWay = line(Point2F(-1e6f, 0), Point2F(1e6f, 4000));
   EXPECT_TRUE(holds(longWay, crossed));
   EXPECT_FALSE(holds(longWay, offDiagonal));
   const U32 everyBinAndTheOverflow = 256 * 256 + 1;
   EXPECT_EQ(everyBinAndTheOverflow, scene->getDebugStats().binSearches - searchesBefore);

   // So far from the origin that a step of one span doesn't change x: the
   // walk still ends, having looked at every bin.
   const U32 farBefore = scene->getDebugStats().binSearches;
   EXPECT_TRUE(line(Point2F(1e12f, 0), Point2F(1e12f + 1e6f, 100)).empty());
   EXPECT_EQ(everyBinAndTheOverflow, scene->getDebugStats().binSearches - farBefore);
}

TEST_F(K2DSceneContainer, LineHitTimesAreMeasuredFromTheStartInBothDirections)
{
   // 10 wide, 40 tall: entered through their left or right sides.
   k2dSceneObject* first = place(Point2F(100, 10), Point2F(10, 40));
   k2dSceneObject* second = place(Point2F(300, 10), Point2F(10, 40));
   struct Case
   {
      const char* what;
      Point2F a, b;
      F32 firstTime, secondTime;
   } cases[] = {
      {"rightwards along a row", {0, 10}, {400, 10}, 95.0f / 400, 295.0f / 400},
      {"leftwards along a row", {400, 10}, {0, 10}, 295.0f / 400, 95.0f / 400},
      // Diagonals walked piece by piece, column by column from the left end.
      {"rightwards, diagonal", {0, 0}, {400, 20}, 95.0f / 400, 295.0f / 400},
      {"leftwards, diagonal", {400, 20}, {0, 0}, 295.0f / 400, 95.0f / 400},
   };
   for (const Case& c : cases)
   {
      const std::vector<k2dSceneObject*> found = line(c.a, c.b);
      ASSERT_EQ(2u, found.size()) << c.what;
      EXPECT_NEAR(c.firstTime, first->getContainerEntry().lineHitTime, 1e-4) << c.what;
      EXPECT_NEAR(c.secondTime, second->getContainerEntry().lineHitTime, 1e-4) << c.what;
      const Point2F hit = first->getContainerEntry().lineHitPoint;
      EXPECT_NEAR(c.firstTime, (hit.x - c.a.x) / (c.b.x - c.a.x), 1e-4) << c.what;
   }
}

TEST_F(K2DSceneContainer, BroadPhaseSweepsThePickAreaByTheStepsMotion)
{
   ProbeObject* mover = place(Point2F(100, 100));
   mover->setCollisionActiveSend(true);
   ProbeObject* ahead = place(Point2F(118, 100));
   ProbeObject* behind = place(Point2F(82, 100));
   ProbeObject* above = place(Point2F(100, 82));

   // Without motion only what overlaps is a candidate: nothing here.
   EXPECT_TRUE(candidates(mover, 0.1f).empty());

   mover->getPhysics().setLinearVelocity(Point2F(100, 0));
   RectF swept;
   std::vector<k2dSceneObject*> found = candidates(mover, 0.1f, &swept);
   EXPECT_EQ(std::vector<k2dSceneObject*>{ahead}, found);
   EXPECT_FLOAT_EQ(95, swept.point.x);
   EXPECT_FLOAT_EQ(20, swept.extent.x);

   mover->getPhysics().setLinearVelocity(Point2F(-100, 0));
   found = candidates(mover, 0.1f, &swept);
   EXPECT_EQ(std::vector<k2dSceneObject*>{behind}, found);
   EXPECT_FLOAT_EQ(85, swept.point.x);
   EXPECT_FLOAT_EQ(20, swept.extent.x);

   // Forward-only motion goes the way the object faces: up at rotation 0,
   // towards +x at 90, whatever the velocity's own direction.
   mover->getPhysics().setForwardMovementOnly(true);
   mover->getPhysics().setLinearVelocity(Point2F(0, 100));
   EXPECT_EQ(std::vector<k2dSceneObject*>{above}, candidates(mover, 0.1f));
   mover->setRotation(90);
   mover->updateSpatialConfig(true);
   EXPECT_EQ(std::vector<k2dSceneObject*>{ahead}, candidates(mover, 0.1f));
   mover->getPhysics().setForwardMovementOnly(false);
   mover->setRotation(0);
   mover->updateSpatialConfig(true);

   // Collision masks choose by the candidate's graph group and layer.
   mover->getPhysics().setLinearVelocity(Point2F(100, 0));
   ahead->assignGraphGroup(4);
   mover->assignCollisionMasks(~(1u << 4), ~0u);
   EXPECT_TRUE(candidates(mover, 0.1f).empty());
   mover->assignCollisionMasks(~0u, ~0u);
   ahead->assignLayer(7);
   mover->assignCollisionMasks(~0u, 1u << 6);
   EXPECT_TRUE(candidates(mover, 0.1f).empty());
   mover->assignCollisionMasks(~0u, 1u << 7);
   EXPECT_EQ(std::vector<k2dSceneObject*>{ahead}, candidates(mover, 0.1f));

   // A mover that does not send collisions asks nothing; an object waiting
   // for its safe delete is no candidate.
   mover->setCollisionActiveSend(false);
   EXPECT_TRUE(candidates(mover, 0.1f).empty());
   mover->setCollisionActiveSend(true);
   ahead->safeDelete();
   EXPECT_TRUE(candidates(mover, 0.1f).empty());
   EXPECT_GT(scene->getDebugStats().binCollisions, 0u);
}

// Objects stacked at one spot fill the same bins: the broad phase asked again
// by the same object over the same bins walks them only once another object
// has entered or left a bin, and reports what a fresh walk would.
TEST_F(K2DSceneContainer, BroadPhaseWalksItsBinsAgainOnlyWhenAnotherObjectEnteredOrLeftThem)
{
   // Each filed in the four bins around the origin.
   ProbeObject* mover = place(Point2F(0, 0));
   mover->setCollisionActiveSend(true);
   std::vector<k2dSceneObject*> stack;
   for (int i = 0; i < 6; ++i)
      stack.push_back(place(Point2F(0, 0)));
   ProbeObject* other = place(Point2F(0, 0));
   other->setCollisionActiveSend(true);
   stack.push_back(other);

   std::vector<k2dSceneObject*> found;
   const auto walked = [&](k2dSceneObject* asking) {
      const U64 before = k2dSceneContainer::getCollisionReferenceWalks();
      const U32 visits = scene->getDebugStats().binCollisions;
      found = candidates(asking, 0.1f);
      // Every query counts the bins it covers, walked or not.
      EXPECT_EQ(4u, scene->getDebugStats().binCollisions - visits);
      return k2dSceneContainer::getCollisionReferenceWalks() - before;
   };
   // The first walk meets every object of the four bins, the mover too.
   EXPECT_EQ(4 * (found.size() + 1), walked(mover));
   const std::vector<k2dSceneObject*> fresh = found;
   for (k2dSceneObject* object : stack)
      EXPECT_TRUE(holds(fresh, object));
   const auto without = [&](std::initializer_list<k2dSceneObject*> gone) {
      std::vector<k2dSceneObject*> left;
      for (k2dSceneObject* object : fresh)
         if (std::find(gone.begin(), gone.end(), object) == gone.end())
            left.push_back(object);
      return left;
   };

   struct Case
   {
      const char* what;
      std::function<void()> change;
      bool walksAgain;
      std::vector<k2dSceneObject*> reported;
   };
   ProbeObject* added = nullptr;
   const Case cases[] = {
      {"nothing changed", [] {}, false, fresh},
      {"a stacked object moved within its bins",
       [&] {
          stack[1]->setPosition(Point2F(1, 1));
          stack[1]->updateSpatialConfig(false);
       },
       false, fresh},
      {"the mover moved within its bins",
       [&] {
          mover->setPosition(Point2F(-1, 1));
          mover->updateSpatialConfig(false);
       },
       false, fresh},
      {"a stacked object waits for its safe delete",
       [&] { stack[2]->safeDelete(); },
       false, without({stack[2]})},
      {"a stacked object moved to other bins",
       [&] {
          stack[3]->setPosition(Point2F(100, 100));
          stack[3]->updateSpatialConfig(false);
       },
       true, without({stack[2], stack[3]})},
      {"an object joined the stack",
       [&] { added = place(Point2F(0, 0)); },
       true, {}},
   };
   for (const Case& c : cases)
   {
      c.change();
      const U64 references = walked(mover);
      if (c.walksAgain)
         EXPECT_GT(references, 0u) << c.what;
      else
         EXPECT_EQ(0u, references) << c.what;
      if (added)
         EXPECT_TRUE(holds(found, added)) << c.what;
      else
         EXPECT_EQ(c.reported, found) << c.what;
   }

   // Another object's query walks its own way; the mover then walks again.
   EXPECT_GT(walked(other), 0u);
   EXPECT_FALSE(holds(found, other));
   EXPECT_TRUE(holds(found, mover));
   EXPECT_GT(walked(mover), 0u);
   EXPECT_TRUE(holds(found, other));
   EXPECT_FALSE(holds(found, mover));
}

// The broad phase reports what a walk of the bins over the swept area meets,
// in the order it meets it: bins row by row, in each bin the object filed
// there last first, an object filed in several bins where it is met first,
// the asking object left out; then only those whose area overlaps the swept
// area and that are enabled, not waiting for deletion and within the masks.
// A model of that order follows a crowd of objects being moved within and
// between bins, added, taken out, disabled and deleted, and every answer,
// from a walk kept from the last query or a fresh one, must be the model's.
TEST_F(K2DSceneContainer, BroadPhaseReportsWhatAFreshWalkMeetsInItsOrder)
{
   // Bins are 20 units: the objects keep to the 3 x 3 bins from (100, 100),
   // some 2 units wide (one bin, or two or four on a boundary), some 12.
   ProbeObject* mover = place(Point2F(130, 130), Point2F(30, 30));
   mover->setCollisionActiveSend(true);
   std::mt19937 random(89);
   const auto coordinate = [&] { return 102.0f + F32(random() % 5600) / 100.0f; };
   const auto size = [&] { return random() % 3 == 0 ? Point2F(12, 12) : Point2F(2, 2); };

   std::vector<ProbeObject*> crowd;
   std::map<const k2dSceneObject*, U64> filedAt;
   U64 filings = 0;
   const auto noteFiling = [&](ProbeObject* object, const k2dBinRange& before, bool wasFiled) {
      if (!wasFiled || object->getContainerEntry().binRange != before)
         filedAt[object] = ++filings;
   };
   const auto join = [&] {
      ProbeObject* object = place(Point2F(coordinate(), coordinate()), size());
      filedAt[object] = ++filings;
      crowd.push_back(object);
   };
   for (int i = 0; i < 40; ++i)
      join();

   const auto expected = [&](const RectF& swept) {
      const k2dBinRange range = container().getBinRange(swept);
      std::vector<k2dSceneObject*> met;
      for (U32 row = range.minRow; row <= range.maxRow; ++row)
         for (U32 column = range.minColumn; column <= range.maxColumn; ++column)
         {
            std::vector<ProbeObject*> bin;
            for (ProbeObject* object : crowd)
            {
               const k2dBinRange& own = object->getContainerEntry().binRange;
               if (own.minColumn <= column && column <= own.maxColumn && own.minRow <= row && row <= own.maxRow)
                  bin.push_back(object);
            }
            std::sort(bin.begin(), bin.end(),
                      [&](ProbeObject* a, ProbeObject* b) { return filedAt[a] > filedAt[b]; });
            for (ProbeObject* object : bin)
               if (!holds(met, object))
                  met.push_back(object);
         }
      std::vector<k2dSceneObject*> reported;
      for (k2dSceneObject* object : met)
         if (object->isEnabled() && !object->getSafeDeletePending() && (object->getLayerMask() & (1u << 2)) == 0 &&
             k2dRectsOverlap(swept, object->getPickArea()))
            reported.push_back(object);
      return reported;
   };
   // Layer 2 is outside the mover's collision layers.
   mover->assignCollisionMasks(~0u, ~(1u << 2));

   ProbeObject* other = place(Point2F(500, 500));
   other->setCollisionActiveSend(true);
   const auto check = [&](int step) {
      mover->getPhysics().setLinearVelocity(Point2F(F32(int(random() % 41) - 20), F32(int(random() % 41) - 20)));
      RectF swept;
      const std::vector<k2dSceneObject*> asked = candidates(mover, 0.5f, &swept);
      EXPECT_EQ(expected(swept), asked) << "step " << step;
      // Another object's query in between: the mover's next walks afresh.
      candidates(other, 0.5f);
      EXPECT_EQ(asked, candidates(mover, 0.5f)) << "step " << step << ", walked afresh";
   };

   for (int step = 0; step < 400; ++step)
   {
      ProbeObject* object = crowd[random() % crowd.size()];
      const k2dBinRange before = object->getContainerEntry().binRange;
      switch (random() % 8)
      {
      case 0:
      case 1:
      case 2:
         object->setPosition(Point2F(coordinate(), coordinate()));
         object->updateSpatialConfig(false);
         noteFiling(object, before, true);
         break;
      case 3:
         // A small move, mostly within the same bins.
         object->setPosition(object->getPhysics().getPosition() + Point2F(0.5f, -0.5f));
         object->updateSpatialConfig(false);
         noteFiling(object, before, true);
         break;
      case 4:
         if (crowd.size() > 10)
         {
            scene->removeFromScene(object);
            crowd.erase(std::find(crowd.begin(), crowd.end(), object));
            filedAt.erase(object);
            object->deleteSelf();
         }
         break;
      case 5:
         join();
         break;
      case 6:
         object->setEnabled(!object->isEnabled());
         object->updateSpatialConfig(false);
         noteFiling(object, before, true);
         break;
      case 7:
         if (random() % 4 == 0)
            object->assignLayer(2);
         else if (random() % 4 == 0)
            object->safeDelete();
         break;
      }
      check(step);
   }
}

// A callback that moves a candidate the broad phase has yet to report,
// disables it or takes it out of the scene is answered as if each candidate
// were read after the callbacks before it.
TEST_F(K2DSceneContainer, BroadPhaseReadsEachCandidateAfterTheCallbacksBeforeIt)
{
   ProbeObject* mover = place(Point2F(100, 100), Point2F(4, 4));
   mover->setCollisionActiveSend(true);
   // Filed in the same bin, the later first.
   ProbeObject* second = place(Point2F(104, 100), Point2F(4, 4));
   ProbeObject* first = place(Point2F(105, 100), Point2F(4, 4));
   mover->getPhysics().setLinearVelocity(Point2F(20, 0));
   ASSERT_EQ((std::vector<k2dSceneObject*>{first, second}), candidates(mover, 0.1f));

   struct Probe
   {
      ProbeObject* second;
      std::function<void(ProbeObject*)> change;
      std::vector<k2dSceneObject*> found;
   };
   const auto report = [](k2dSceneObject* object, void* data) {
      auto* probe = static_cast<Probe*>(data);
      probe->found.push_back(object);
      if (probe->found.size() == 1)
         probe->change(probe->second);
   };
   struct Case
   {
      const char* what;
      std::function<void(ProbeObject*)> change;
      std::vector<k2dSceneObject*> reported;
   } cases[] = {
      {"moved within its bin out of the way",
       [](ProbeObject* object) {
          object->setPosition(Point2F(115, 100));
          object->updateSpatialConfig(false);
       },
       {first}},
      {"moved to another bin", [](ProbeObject* object) {
          object->setPosition(Point2F(300, 300));
          object->updateSpatialConfig(false);
       },
       {first}},
      {"disabled", [](ProbeObject* object) { object->setEnabled(false); }, {first}},
      {"taken out of the scene", [this](ProbeObject* object) { scene->removeFromScene(object); }, {first}},
      {"changed nothing", [](ProbeObject*) {}, {first, second}},
   };
   for (const Case& c : cases)
   {
      if (second->getSceneGraph() != scene)
         scene->addToScene(second, false);
      second->setEnabled(true);
      second->setPosition(Point2F(104, 100));
      second->updateSpatialConfig(false);
      // Filed again in its bin: once more the later.
      first->setPosition(Point2F(300, 300));
      first->updateSpatialConfig(false);
      first->setPosition(Point2F(105, 100));
      first->updateSpatialConfig(false);
      Probe probe{second, c.change, {}};
      RectF swept;
      container().findPotentialCollisions(mover, 0.1f, report, &probe, swept);
      EXPECT_EQ(c.reported, probe.found) << c.what;
   }
}

// The broad phase tests whether a candidate is met at all (enabled, its
// graph group and layer, waiting for deletion) from the container's copy:
// every way a script changes them is seen by the very next query.
TEST_F(K2DSceneContainer, BroadPhaseSeesAScriptsChangeOfWhatDecidesWhetherAnObjectIsMetAtOnce)
{
   ProbeObject* mover = place(Point2F(100, 100), Point2F(4, 4));
   mover->setCollisionActiveSend(true);
   mover->getPhysics().setLinearVelocity(Point2F(20, 0));
   // Graph group 3 and layers 5 and 31 lie outside what the mover collides
   // with.
   mover->assignCollisionMasks(~(1u << 3), ~((1u << 5) | (1u << 31)));
   ProbeObject* other = place(Point2F(104, 100), Point2F(4, 4));
   const std::vector<k2dSceneObject*> met{other};
   ASSERT_EQ(met, candidates(mover, 0.1f));
   const U32 id = U32(other->getId());
   struct Case
   {
      const char* off;
      const char* on;
   } cases[] = {
      {"%u.setEnabled(false);", "%u.setEnabled(true);"},
      {"%u.enabled = false;", "%u.enabled = true;"},
      {"%u.setFieldValue(\"enabled\", 0);", "%u.setFieldValue(\"enabled\", 1);"},
      {"%u.setLayer(5);", "%u.setLayer(0);"},
      {"%u.Layer = 5;", "%u.Layer = 0;"},
      {"%u.setGraphGroup(3);", "%u.setGraphGroup(0);"},
      {"%u.GraphGroup = 3;", "%u.GraphGroup = 0;"},
      // To the back of the draw order: the last layer.
      {"%1$u.getSceneGraph().setSceneDrawOrder(%1$u, \"BACK\");", "%u.setLayer(0);"},
   };
   for (const Case& c : cases)
   {
      Con::evaluateFormatted(c.off, id);
      EXPECT_TRUE(candidates(mover, 0.1f).empty()) << c.off;
      Con::evaluateFormatted(c.on, id);
      EXPECT_EQ(met, candidates(mover, 0.1f)) << c.on;
   }
   Con::evaluateFormatted("%u.safeDelete();", id);
   EXPECT_TRUE(candidates(mover, 0.1f).empty());
}

// The container's copy of each object's pick area follows every way the
// area can change: moves within and across bins, a disabled object moved
// and enabled again, new bin settings and another scene.
TEST_F(K2DSceneContainer, TheFiledAreaFollowsTheObjectsPickArea)
{
   const auto filedAsItStands = [&](k2dSceneContainer& where, k2dSceneObject* object) {
      const k2dRectBounds* bounds = where.getFiledBounds(object);
      if (!bounds)
         return false;
      const RectF& area = object->getPickArea();
      return bounds->minX == area.point.x && bounds->minY == area.point.y &&
             bounds->maxX == area.point.x + area.extent.x && bounds->maxY == area.point.y + area.extent.y;
   };
   ProbeObject* object = place(Point2F(30, 30), Point2F(4, 4));
   EXPECT_TRUE(filedAsItStands(container(), object));
   object->setPosition(Point2F(31, 32));
   object->updateSpatialConfig(false);
   EXPECT_TRUE(filedAsItStands(container(), object)) << "within its bin";
   object->setPosition(Point2F(95, 32));
   object->updateSpatialConfig(false);
   EXPECT_TRUE(filedAsItStands(container(), object)) << "in other bins";
   object->setSize(Point2F(7, 3));
   object->updateSpatialConfig(false);
   EXPECT_TRUE(filedAsItStands(container(), object)) << "resized";
   object->setEnabled(false);
   object->setPosition(Point2F(97, 32));
   object->updateSpatialConfig(false);
   object->setEnabled(true);
   object->updateSpatialConfig(false);
   EXPECT_TRUE(filedAsItStands(container(), object)) << "moved while disabled";
   ASSERT_TRUE(scene->resizeContainerBins(50, 64));
   EXPECT_TRUE(filedAsItStands(container(), object)) << "new bins";
   auto* other = make<k2dSceneGraph>();
   other->addToScene(object, false);
   EXPECT_EQ(nullptr, container().getFiledBounds(object));
   EXPECT_TRUE(filedAsItStands(other->getContainer(), object)) << "another scene";
}

// Bins are runs of one shared pool: objects filling a bin and leaving it
// again, or moving from bin to bin, reuse the room they left.
TEST_F(K2DSceneContainer, ObjectsMovingFromBinToBinReuseThePoolsRoom)
{
   std::vector<ProbeObject*> crowd;
   for (int i = 0; i < 50; ++i)
      crowd.push_back(place(Point2F(10, 10), Point2F(2, 2)));
   const auto sweep = [&] {
      // The whole crowd walks, one at a time, through five bins of a row and
      // back into the first.
      for (int column = 1; column <= 5; ++column)
         for (ProbeObject* object : crowd)
         {
            object->setPosition(Point2F(F32(10 + 20 * (column % 5)), 10));
            object->updateSpatialConfig(false);
         }
   };
   sweep();
   const size_t room = container().getBinPoolCapacity();
   for (int round = 0; round < 3; ++round)
      sweep();
   EXPECT_EQ(room, container().getBinPoolCapacity());
   for (ProbeObject* object : crowd)
      EXPECT_EQ(1u, container().countFilings(object));
}
} // namespace

// A crowd filed in one bin, then taken out in the order it came or in the
// reverse (a scene's own teardown): each object filed or taken out moves a
// constant share of the bin's other entries, however many the bin holds,
// and the bin keeps the object filed last first throughout.
TEST_F(K2DSceneContainer, ACrowdInOneBinFilesAndLeavesMovingEachEntryAConstantNumberOfTimes)
{
   const U32 count = 3000;
   for (bool oldestFirst : {true, false})
   {
      const U64 before = k2dSceneContainer::getBinEntryMoves();
      std::vector<ProbeObject*> crowd;
      for (U32 i = 0; i < count; ++i)
         crowd.push_back(place(Point2F(10, 10), Point2F(2, 2)));
      const U64 filing = k2dSceneContainer::getBinEntryMoves() - before;
      std::vector<k2dSceneObject*> found = find(RectF(9, 9, 2, 2));
      ASSERT_EQ(count, found.size());
      EXPECT_EQ(crowd.back(), found.front());
      EXPECT_EQ(crowd.front(), found.back());

      if (!oldestFirst)
         std::reverse(crowd.begin(), crowd.end());
      for (U32 i = 0; i < count; ++i)
      {
         scene->removeFromScene(crowd[i]);
         if (i == count / 2)
         {
            found = find(RectF(9, 9, 2, 2));
            ASSERT_EQ(count - i - 1, found.size());
            EXPECT_EQ(oldestFirst ? crowd.back() : crowd[i + 1], found.front());
         }
      }
      const U64 leaving = k2dSceneContainer::getBinEntryMoves() - before - filing;
      EXPECT_LE(filing, U64(2 * count)) << (oldestFirst ? "oldest first" : "newest first");
      EXPECT_LE(leaving, U64(count)) << (oldestFirst ? "oldest first" : "newest first");
      for (ProbeObject* object : crowd)
         object->deleteSelf();
   }
}

// A crowd passing through one bin, one object coming as the oldest leaves,
// moves each entry a constant number of times whatever room the bin's block
// had left (one number short of full is the worst the block can be).
TEST_F(K2DSceneContainer, ACrowdPassingThroughOneBinMovesEachEntryAConstantNumberOfTimes)
{
   F32 x = 10;
   for (const U32 count : {100u, 1023u, 1024u})
   {
      SCOPED_TRACE(count);
      // Bins of their own for each crowd.
      x += 100;
      std::deque<ProbeObject*> crowd;
      std::vector<ProbeObject*> left;
      for (U32 i = 0; i < count; ++i)
         crowd.push_back(place(Point2F(x, 10), Point2F(2, 2)));
      const U64 before = k2dSceneContainer::getBinEntryMoves();
      const U32 passing = 3 * count;
      for (U32 i = 0; i < passing; ++i)
      {
         crowd.push_back(place(Point2F(x, 10), Point2F(2, 2)));
         scene->removeFromScene(crowd.front());
         left.push_back(crowd.front());
         crowd.pop_front();
      }
      EXPECT_LE(k2dSceneContainer::getBinEntryMoves() - before, U64(4 * passing));
      const std::vector<k2dSceneObject*> found = find(RectF(x - 1, 9, 2, 2));
      ASSERT_EQ(count, found.size());
      EXPECT_EQ(crowd.back(), found.front());
      EXPECT_EQ(crowd.front(), found.back());
      for (ProbeObject* object : crowd)
         object->deleteSelf();
      for (ProbeObject* object : left)
         object->deleteSelf();
   }
}

// The broad phase's two entries, a callback's and a list's, each keep their
// own figures in the profiler: once both have run, no two zones share a
// name (which would also print the profiler's complaint in a game).
TEST_F(K2DSceneContainer, TheBroadPhasesEntriesKeepProfilerZonesOfTheirOwn)
{
   ProbeObject* mover = place(Point2F(0, 0));
   mover->setCollisionActiveSend(true);
   place(Point2F(5, 0));
   const std::vector<k2dSceneObject*> called = candidates(mover, 0.1f);
   std::vector<k2dSceneObject*> listed;
   RectF swept;
   EXPECT_EQ(called.size(), container().collectPotentialCollisions(mover, 0.1f, listed, swept));
   EXPECT_FALSE(listed.empty());
   EXPECT_EQ(called, listed);

   std::map<std::string, U32> zonesByName;
   for (ProfilerZone* zone = Profiler::getZoneList(); zone; zone = zone->nextZone)
      ++zonesByName[zone->name];
   for (const auto& [name, count] : zonesByName)
      EXPECT_EQ(1u, count) << name;
   EXPECT_EQ(1u, zonesByName.count("k2dSceneContainer_findPotentialCollisions"));
   EXPECT_EQ(1u, zonesByName.count("k2dSceneContainer_collectPotentialCollisions"));
}
