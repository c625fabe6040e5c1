// Bodies under gravity that pile up, press into one another or fall on thin
// walls: a pile ends inside its box and at rest, no body ends a tick inside
// or beyond a fixed body it fell on, and a steady tick asks the heap for
// nothing.
#include "K2D/support/k2dSceneTest.h"

#include "platform/platformMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
enum class Shape
{
   Circle,
   Box
};

class K2DPile : public K2DSceneTest
{
protected:
   void SetUp() override
   {
      K2DSceneTest::SetUp();
      // Bins of two bodies across, gravity 10 on every body alike.
      scene->initialise(4, 256, true, true);
      scene->setConstantForce(Point2F(0, 10), true);
   }

   // A fixed box that only receives collisions, as a game sets its walls.
   k2dSceneObject* wall(const Point2F& centre, const Point2F& size)
   {
      auto* object = join<k2dSceneObject>(centre, size);
      object->getPhysics().setImmovable(true);
      object->setCollisionActive(false, true);
      object->updateSpatialConfig(true);
      return object;
   }

   // A body of side (or diameter) 2 with the RIGID response.
   k2dSceneObject* body(Shape shape, const Point2F& position)
   {
      auto* object = join<k2dSceneObject>(position, Point2F(2, 2));
      k2dPhysics& physics = object->getPhysics();
      if (shape == Shape::Circle)
      {
         physics.setCollisionCircleSuperscribed(false);
         physics.setCollisionDetection(k2dPhysics::DetectCircle);
      }
      physics.setCollisionResponse(k2dPhysics::ResponseRigid);
      physics.setRestitution(0.2f);
      physics.setFriction(0.3f);
      object->setCollisionActive(true, true);
      object->updateSpatialConfig(true);
      bodies.push_back(object);
      return object;
   }

   // A circle in rows of columns the spacing apart, centred on x = 0, the
   // first row 2 above the floor; shifted sideways by that much.
   k2dSceneObject* circleInColumns(U32 column, U32 columns, U32 row, F32 spacing, F32 shift)
   {
      return body(Shape::Circle, Point2F(spacing * (F32(column) - F32(columns - 1) / 2) + shift, -(2 + spacing * F32(row))));
   }

   // The floor's top at y = 0 between walls at x = -half and +half (y
   // grows downwards).
   void box(F32 half, F32 height, F32 thickness)
   {
      wall(Point2F(0, thickness / 2), Point2F(2 * half + 2 * thickness, thickness));
      wall(Point2F(-half - thickness / 2, -height / 2), Point2F(thickness, height));
      wall(Point2F(half + thickness / 2, -height / 2), Point2F(thickness, height));
   }

   // Ticks, and after each tick every body's centre must lie within the
   // box (between its walls, above its floor).
   void tickInsideBox(U32 ticks, F32 half)
   {
      for (U32 tick = 0; tick < ticks; ++tick)
      {
         scene->processTick();
         for (const k2dSceneObject* object : bodies)
         {
            const Point2F& at = object->getPhysics().getPosition();
            ASSERT_LT(at.y, 0.0f) << "below the floor at tick " << tick;
            ASSERT_GT(at.x, -half) << "through the left wall at tick " << tick;
            ASSERT_LT(at.x, half) << "through the right wall at tick " << tick;
         }
      }
   }

   U32 movingBodies() const
   {
      U32 moving = 0;
      for (const k2dSceneObject* object : bodies)
         moving += object->getPhysics().getLinearVelocity().length() >= 0.5f ? 1 : 0;
      return moving;
   }

   // Over every pair of bodies, from their centres: the deepest overlap and
   // the mean over the bodies of each one's deepest.
   void measureOverlaps(F32& deepest, F32& meanDeepest) const
   {
      deepest = 0;
      F32 sum = 0;
      for (const k2dSceneObject* object : bodies)
      {
         F32 own = 0;
         for (const k2dSceneObject* other : bodies)
            if (other != object)
               own = std::max(own, 2 - (other->getPhysics().getPosition() - object->getPhysics().getPosition()).length());
         deepest = std::max(deepest, own);
         sum += own;
      }
      meanDeepest = sum / F32(bodies.size());
   }

   std::vector<k2dSceneObject*> bodies;
};

struct PileCase
{
   const char* name;
   Shape shape;
   U32 count;
   U32 columns;
};

class K2DPileCases : public K2DPile, public ::testing::WithParamInterface<PileCase>
{
};

// A loose grid of bodies falls into an open box of thin walls; every tick
// each body's centre must lie within the box, and at the end the pile must
// have come to rest.
TEST_P(K2DPileCases, APileEndsInsideItsBoxAndAtRest)
{
   const PileCase& c = GetParam();
   const F32 spacing = 2.5f;
   const F32 half = F32(c.columns) * spacing / 2 + 0.5f;
   const U32 rows = (c.count + c.columns - 1) / c.columns;
   box(half, F32(rows) * spacing + 10, 0.5f);
   for (U32 i = 0; i < c.count; ++i)
   {
      const F32 jitter = F32((i * 7919) % 5) * 0.05f - 0.1f;
      body(c.shape, Point2F(-half + spacing * (F32(i % c.columns) + 0.5f) + 0.5f + jitter,
                            -(spacing * (F32(i / c.columns) + 0.5f) + 2)));
   }

   ASSERT_NO_FATAL_FAILURE(tickInsideBox(400, half));
   EXPECT_LE(movingBodies() * 20, c.count) << "more than one body in twenty still moves";
}

const PileCase pileCases[] = {
   {"circles", Shape::Circle, 200, 10},
   {"boxes", Shape::Box, 100, 10},
};

INSTANTIATE_TEST_SUITE_P(Bodies, K2DPileCases, ::testing::ValuesIn(pileCases),
                         [](const ::testing::TestParamInfo<PileCase>& info) { return info.param.name; });

struct DeepPileCase
{
   const char* name;
   U32 perRow;
   U32 rows;
   // Every other row shifted by a quarter of the spacing each way, so that
   // the rows don't stack in columns.
   bool offsetRows;
   // The pull of 10 down is each body's own constant force, not the
   // scene's.
   bool ownForce;
};

class K2DDeepPileCases : public K2DPile, public ::testing::WithParamInterface<DeepPileCase>
{
};

// Rows of circles 2.5 apart fall into a box far deeper than the pile they
// make, 50 rows deep: the bodies below take the weight of all those above.
// Counted from their positions at the end, they lie no deeper in one
// another than a shallow pile's, all inside the box and at rest, and long
// after they came to rest none moves faster than a fall from the box's
// top would make it (a body held where it stands gains no speed).
TEST_P(K2DDeepPileCases, ADeepPileHoldsItsBodiesApartAndComesToRest)
{
   const DeepPileCase& c = GetParam();
   const F32 spacing = 2.5f;
   const F32 half = F32(c.perRow) * spacing / 2 + 1;
   const F32 height = F32(c.rows) * spacing + 10;
   box(half, height, 0.5f);
   if (c.ownForce)
      scene->setConstantForce(Point2F(0, 0), true);
   for (U32 row = 0; row < c.rows; ++row)
      for (U32 i = 0; i < c.perRow; ++i)
      {
         const F32 shift = c.offsetRows ? (row % 2 ? 0.25f : -0.25f) * spacing : 0;
         k2dSceneObject* object = circleInColumns(i, c.perRow, row, spacing, shift);
         if (c.ownForce)
            object->getPhysics().setConstantForce(Point2F(0, 10), true);
      }

   ASSERT_NO_FATAL_FAILURE(tickInsideBox(400, half));
   F32 deepest = 0;
   F32 meanDeepest = 0;
   measureOverlaps(deepest, meanDeepest);
   EXPECT_LE(deepest, 0.1f);
   EXPECT_LE(meanDeepest, 0.01f);
   EXPECT_LE(movingBodies() * 20, U32(bodies.size())) << "more than one body in twenty still moves";

   for (U32 tick = 0; tick < 1200; ++tick)
      scene->processTick();
   const F32 fallSpeed = std::sqrt(2 * 10 * height);
   for (const k2dSceneObject* object : bodies)
   {
      const k2dPhysics& physics = object->getPhysics();
      EXPECT_LE(physics.getLinearVelocity().length(), fallSpeed)
         << "at (" << physics.getPosition().x << ", " << physics.getPosition().y << ")";
   }
}

const DeepPileCase deepPileCases[] = {
   {"columns", 3, 50, false, false},
   {"offsetRows", 4, 50, true, false},
   {"columnsOwnForce", 3, 50, false, true},
   {"offsetRowsOwnForce", 4, 50, true, true},
};

INSTANTIATE_TEST_SUITE_P(Piles, K2DDeepPileCases, ::testing::ValuesIn(deepPileCases),
                         [](const ::testing::TestParamInfo<DeepPileCase>& info) { return info.param.name; });

struct SlopeCase
{
   const char* name;
   U32 columns;
   U32 rows;
   F32 spacing;
   // Circles of nine sizes, from 1.2 to 2.8 across, in place of one size.
   bool mixedSizes;
   Point2F pull;
};

class K2DSlopeCases : public K2DPile, public ::testing::WithParamInterface<SlopeCase>
{
};

// Columns of circles, each shifted sideways by up to 0.1, fall into a
// narrow box and topple: bodies come to rest on shoulders steeper than
// their friction holds, and slide along them rather than staying perched.
// Each tick they all lie inside the box; by tick 1,200 they are at rest,
// none moves faster than a fall from the box's top would make it, and over
// one more tick a body that stays where it stands keeps no more speed than
// a tick's pull gives it (a body held where it stands gathers no slide).
TEST_P(K2DSlopeCases, ABodyOnASteepShoulderSlidesOffItAndThePileComesToRest)
{
   const SlopeCase& c = GetParam();
   const F32 half = F32(c.columns) * c.spacing / 2 + 1;
   const F32 height = F32(c.rows) * c.spacing + 10;
   box(half, height, 0.5f);
   scene->setConstantForce(c.pull, true);
   for (U32 row = 0; row < c.rows; ++row)
      for (U32 i = 0; i < c.columns; ++i)
      {
         const U32 n = U32(bodies.size());
         const F32 jitter = F32((n * 7919) % 5) * 0.05f - 0.1f;
         k2dSceneObject* object = circleInColumns(i, c.columns, row, c.spacing, jitter);
         if (c.mixedSizes)
         {
            const F32 across = 1.2f + F32((n * 37) % 9) * 0.2f;
            object->setSize(Point2F(across, across));
            object->updateSpatialConfig(true);
         }
      }

   ASSERT_NO_FATAL_FAILURE(tickInsideBox(1200, half));
   EXPECT_LE(movingBodies() * 20, U32(bodies.size())) << "more than one body in twenty still moves";
   std::vector<Point2F> before;
   for (const k2dSceneObject* object : bodies)
      before.push_back(object->getPhysics().getPosition());
   scene->processTick();
   const F32 fallSpeed = std::sqrt(2 * c.pull.length() * height);
   const F32 tickPull = c.pull.length() * k2dSceneGraph::TickSeconds;
   for (size_t i = 0; i < bodies.size(); ++i)
   {
      const k2dPhysics& physics = bodies[i]->getPhysics();
      const F32 speed = physics.getLinearVelocity().length();
      EXPECT_LE(speed, fallSpeed) << "at (" << physics.getPosition().x << ", " << physics.getPosition().y << ")";
      if ((physics.getPosition() - before[i]).length() < 0.001f)
      {
         EXPECT_LE(speed, tickPull) << "held at (" << physics.getPosition().x << ", " << physics.getPosition().y << ")";
      }
   }
}

const SlopeCase slopeCases[] = {
   {"jitteredColumns", 3, 50, 2.5f, false, Point2F(0, 10)},
   {"mixedSizes", 4, 50, 3, true, Point2F(0, 10)},
   {"slantedPull", 6, 80, 3, false, Point2F(3, 10)},
};

INSTANTIATE_TEST_SUITE_P(Piles, K2DSlopeCases, ::testing::ValuesIn(slopeCases),
                         [](const ::testing::TestParamInfo<SlopeCase>& info) { return info.param.name; });

// Bodies each pulled by a force of its own towards one point from every
// side, no two pulled quite the same way, crowd round it: each is lifted
// out of those nearer the point, in whatever order their pulls give them,
// and the crowd ends apart and at rest.
TEST_F(K2DPile, BodiesPulledEveryWayCrowdApartRoundAPoint)
{
   scene->setConstantForce(Point2F(0, 0), true);
   const F32 spacing = 2.5f;
   for (S32 row = -6; row <= 6; ++row)
      for (S32 column = -6; column <= 6; ++column)
      {
         const Point2F at(spacing * F32(column), spacing * F32(row));
         if (at.length() < 1)
            continue;
         Point2F pull = at * -1.0f;
         pull.normalizeToUnitIfNonZero();
         body(Shape::Circle, at)->getPhysics().setConstantForce(pull * 10, true);
      }

   for (U32 tick = 0; tick < 400; ++tick)
      scene->processTick();
   F32 deepest = 0;
   F32 meanDeepest = 0;
   measureOverlaps(deepest, meanDeepest);
   EXPECT_LE(deepest, 0.1f);
   EXPECT_LE(meanDeepest, 0.01f);
   EXPECT_LE(movingBodies() * 20, U32(bodies.size())) << "more than one body in twenty still moves";
}

struct EdgeCase
{
   const char* name;
   Shape shape;
   // Downward, as the fall from a height would give it.
   F32 speed;
   F32 thickness;
   // Bodies dropped one above the other, the lower pressed by the upper.
   U32 column;
};

class K2DEdgeCases : public K2DPile, public ::testing::WithParamInterface<EdgeCase>
{
};

// Bodies thrown down onto a fixed edge thinner than themselves, between
// two walls that keep them over it: at the end of every tick each lies
// above the edge, not in it or beyond it, and the lowest comes to lie on
// it.
TEST_P(K2DEdgeCases, ABodyDroppedOnAThinEdgeNeverPassesIt)
{
   const EdgeCase& c = GetParam();
   wall(Point2F(0, c.thickness / 2), Point2F(12, c.thickness));
   wall(Point2F(-6.5f, -20), Point2F(1, 40));
   wall(Point2F(6.5f, -20), Point2F(1, 40));
   for (U32 i = 0; i < c.column; ++i)
      body(c.shape, Point2F(0.1f * F32(i % 2), -5 - 2.5f * F32(i)))
         ->getPhysics()
         .setLinearVelocity(Point2F(0, c.speed));

   for (U32 tick = 0; tick < 400; ++tick)
   {
      scene->processTick();
      for (const k2dSceneObject* object : bodies)
      {
         // A body of half size 1 lies with its centre 1 above the top; one
         // that touches the edge and closes on it meets it at once, so it
         // never sinks into it, not even for a step.
         ASSERT_LT(object->getPhysics().getPosition().y, -0.999f)
            << "in or through the edge at tick " << tick;
      }
   }
   // On its side, or on a corner against another body (a tilted box's
   // centre lies up to its half diagonal above).
   F32 lowest = -1000;
   for (const k2dSceneObject* object : bodies)
      lowest = std::max(lowest, object->getPhysics().getPosition().y);
   EXPECT_GT(lowest, -1.42f);
}

const EdgeCase edgeCases[] = {
   {"circleFromLow", Shape::Circle, 10, 0.1f, 1},
   {"circleFromHigh", Shape::Circle, 150, 0.1f, 1},
   {"boxFromHigh", Shape::Box, 150, 0.1f, 1},
   {"columnOfCircles", Shape::Circle, 30, 0.2f, 6},
   {"columnOfBoxes", Shape::Box, 30, 0.2f, 6},
};

INSTANTIATE_TEST_SUITE_P(Drops, K2DEdgeCases, ::testing::ValuesIn(edgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

// A row of circles a script places each overlapping the next, feeling no
// constant force (the scene has none, or each body's own cancels the
// scene's): pushed apart, the row widens about its centre whichever end's
// bodies take their turns first, as a pile's pressed bodies must for the
// pile not to creep towards one wall.
TEST_F(K2DPile, OverlappingBodiesMoveApartAboutTheirCentre)
{
   for (const F32 sceneForce : {0.0f, 10.0f})
      for (const U32 count : {3u, 5u})
      {
         SCOPED_TRACE(testing::Message() << count << " bodies, scene force " << sceneForce);
         scene->clearScene(true);
         bodies.clear();
         scene->setConstantForce(Point2F(0, sceneForce), true);
         const F32 y = 20;
         for (U32 i = 0; i < count; ++i)
            body(Shape::Circle, Point2F(1.2f * F32(i), y))
               ->getPhysics()
               .setConstantForce(Point2F(0, -sceneForce), true);
         const F32 centre = 0.6f * F32(count - 1);
         for (U32 tick = 0; tick < 12; ++tick)
            scene->processTick();

         F32 sumX = 0;
         for (U32 i = 0; i < count; ++i)
         {
            const Point2F& at = bodies[i]->getPhysics().getPosition();
            sumX += at.x;
            EXPECT_NEAR(at.y, y, 0.001f) << "body " << i;
            if (i > 0)
            {
               EXPECT_GT(at.x - bodies[i - 1]->getPhysics().getPosition().x, 1.99f)
                  << "body " << i << " still overlaps";
            }
         }
         // The bodies' first overlaps are 0.8 deep.
         EXPECT_NEAR(sumX / F32(count), centre, 0.1f);
      }
}

// A circle drawn round its box reaches past the box's clip: the world limit
// holds the circle, not the box, so it does not sink into the limit.
TEST_F(K2DPile, TheWorldLimitHoldsACircleWhereItReaches)
{
   scene->setConstantForce(Point2F(0, 0), true);
   k2dSceneObject* object = body(Shape::Circle, Point2F(0, 10 - std::sqrt(2.0f) + 0.2f));
   object->getPhysics().setCollisionCircleSuperscribed(true);
   object->updateSpatialConfig(true);
   ASSERT_TRUE(object->setWorldLimit(k2dSceneObject::LimitRigid, Point2F(-50, -50), Point2F(50, 10), false));
   scene->processTick();
   const F32 bottom = object->getPhysics().getPosition().y + object->getPhysics().getCollisionCircleRadius();
   EXPECT_LE(bottom, 10.01f);
}

// A circle that meets a box's corner on its way past it, beside the corner's
// diagonal, moving away from the box along that diagonal while it still
// closes on the corner itself: the contact turns it off the corner and it
// goes on its way, rather than being stopped at the corner tick after tick.
TEST_F(K2DPile, ACirclePassingACornerIsNotHeldThere)
{
   scene->setConstantForce(Point2F(0, 0), true);
   wall(Point2F(0, 0), Point2F(10, 10));
   // It would reach the corner (5, 5) a third of the way into the first
   // tick, its centre then at 30 degrees from the corner.
   k2dSceneObject* object = body(Shape::Circle, Point2F(5 + std::sqrt(3.0f) / 2 + 0.5f, 4.9f));
   object->getPhysics().setLinearVelocity(Point2F(-50, 60));
   for (U32 tick = 0; tick < 10; ++tick)
      scene->processTick();
   const k2dPhysics& physics = object->getPhysics();
   EXPECT_GT(physics.getPosition().y, 15.0f);
   EXPECT_GT(physics.getLinearVelocity().y, 30.0f);
}

// Once a small pile has settled, with a body that handles every collision
// of its step without a response resting among the others, ticks ask the
// heap for nothing.
TEST_F(K2DPile, ASteadyTickAsksTheHeapForNothing)
{
   box(10.5f, 40, 0.5f);
   for (U32 i = 0; i < 60; ++i)
      body(i % 2 ? Shape::Circle : Shape::Box,
           Point2F(-10 + 2.5f * F32(i % 8) + 1.5f, -(2.5f * F32(i / 8) + 2)));
   bodies.back()->setCollisionPhysics(false, true);
   for (U32 tick = 0; tick < 300; ++tick)
      scene->processTick();

   const U64 before = heapRequestCount();
   for (U32 tick = 0; tick < 30; ++tick)
      scene->processTick();
   EXPECT_EQ(before, heapRequestCount());
}

// Bodies that came into the scene far apart and then crowd together, a
// neighbourhood far denser than any a tick met before, ask the heap for
// nothing on the way either: the broad phase's lists have room for every
// body from the start.
TEST_F(K2DPile, ACrowdGatheringAsksTheHeapForNothing)
{
   scene->setConstantForce(Point2F(0, 0), true);
   for (U32 i = 0; i < 200; ++i)
      body(Shape::Circle, Point2F(-1000 + 10 * F32(i), 0));
   for (U32 tick = 0; tick < 2; ++tick)
      scene->processTick();

   const U64 before = heapRequestCount();
   for (U32 i = 0; i < bodies.size(); ++i)
   {
      k2dPhysics& physics = bodies[i]->getPhysics();
      physics.setLinearVelocity(Point2F(0, 0));
      physics.setPosition(Point2F(F32(i % 20), F32(i / 20)));
      bodies[i]->updateSpatialConfig(false);
   }
   for (U32 tick = 0; tick < 5; ++tick)
      scene->processTick();
   EXPECT_EQ(before, heapRequestCount());
}

} // namespace
