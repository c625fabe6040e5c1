// Swept collision detection between two bodies for every pair of detection
// modes, the status seen from the destination, and line casts.
#include "K2D/support/k2dTestSupport.h"
#include "support/consoleCapture.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
// The step in seconds. A body moving at 1000 covers 32 units in it, which decides which rows below
// meet in time.
const F32 detectionTick = 0.032f;
const F32 rootHalf = std::sqrt(0.5f);
const F32 rootThree = std::sqrt(3.0f);

struct BodySpec
{
   S32 mode;
   Point2F size;
   Point2F position;
   Point2F velocity;
   // In degrees: at 45 a 10 x 10 box has a corner 5 * sqrt(2) = 7.07 from its centre along x.
   F32 rotation = 0;
   // Circles in these rows are fitted to the box (radius = the longer half side).
   bool superscribed = false;
};

void build(k2dPhysics& body, FakeOwner& owner, const BodySpec& spec)
{
   setUpBody(body, &owner, spec.size, spec.position, spec.velocity);
   body.setRotation(spec.rotation);
   body.setCollisionCircleSuperscribed(spec.superscribed);
   body.setCollisionDetection(spec.mode);
}

// Two bodies built from their specs, each with an owner.
struct BodyPair
{
   // The owners are declared before the bodies that point to them, so they are destroyed after
   // them. A copied pair would have bodies still pointing at the first pair's owners, so a pair is
   // built in place.
   FakeOwner sourceOwner;
   FakeOwner destinationOwner;
   k2dPhysics source;
   k2dPhysics destination;

   BodyPair(const BodySpec& sourceSpec, const BodySpec& destinationSpec)
   {
      build(source, sourceOwner, sourceSpec);
      build(destination, destinationOwner, destinationSpec);
   }
};

// A row that expects no collision stops at that field: the rest keep their defaults and aren't
// compared.
struct DetectionRow
{
   const char* what;
   BodySpec source;
   BodySpec destination;
   F32 elapsed;
   bool collided;
   bool overlapped = false;
   // For bodies that meet during the step, the seconds until they touch. For bodies that overlap
   // already, minus the depth of the overlap, so a deeper overlap counts as earlier.
   F32 time = 0;
   // The time divided by the step for bodies that meet. Overlapping circles and circle-polygon
   // pairs give 0, while overlapping polygons divide the negative depth by the step too, or give
   // it undivided when the step is 0.
   F32 fraction = 0;
   // Unit length, pointing from the destination towards the source: a source on the left gives
   // (-1, 0).
   Point2F normal = Point2F(0, 0);
   // World positions. Bodies that meet share the same points; in an overlap each list lies on its
   // own body's surface, so the two differ by the depth.
   std::vector<Point2F> sourceContacts = {};
   std::vector<Point2F> destinationContacts = {};
};

const S32 FULL = k2dPhysics::DetectFull;
const S32 CIRCLE = k2dPhysics::DetectCircle;
const S32 POLYGON = k2dPhysics::DetectPolygon;
const S32 CUSTOM = k2dPhysics::DetectCustom;

// The facing sides are 30 - 5 - 5 = 20 apart and close at 1000, so these boxes meet after 0.02 s,
// 0.02 / 0.032 = 0.625 of the step, with the moving box's right side at x = 25.
const BodySpec boxMoving = {POLYGON, {10, 10}, {0, 0}, {1000, 0}, 0, true};
const BodySpec boxWaiting = {POLYGON, {10, 10}, {30, 0}, {0, 0}, 0, true};
const std::vector<Point2F> boxFace = {{25, 5}, {25, -5}};
const BodySpec boxAtOrigin = {POLYGON, {10, 10}, {0, 0}, {0, 0}};
const std::vector<Point2F> touchingFace = {{-5, 5}, {-5, -5}};

BodySpec withMode(BodySpec spec, S32 mode)
{
   spec.mode = mode;
   return spec;
}

// The circle's centre starts sqrt(3^2 + 3^2) = sqrt(18) from the corner at (5, 5) and touches it
// at distance 1. It moves at sqrt(100^2 + 100^2) = sqrt(20000), which gives about 0.0229 s.
const F32 cornerTime = (std::sqrt(18.0f) - 1) / std::sqrt(20000.0f);
// The turned box's leading corner starts at -20 + 7.07 and the face is at -5, so it travels 15 -
// 7.07 = 7.93 at speed 1000, about 0.0079 s.
const F32 cornerFaceTime = (15 - 5 * std::sqrt(2.0f)) / 1000;

// The constants used here are initialised in order of declaration, so they must stay above the
// table. Worked rows: circles of radius 1 with centres 3 apart close a gap of 1 at speed 100 in
// 0.01 s; centres 1.5 apart overlap by 0.5, so the time is -0.5. The off-diagonal circle moves by
// (-2, -2) in 0.02 s, which leaves its centre (0.866, 0.5) from the corner, exactly one radius.
// The grazing circle starts 5 from the corner, its radius, and (3, 4) . (16, -12) = 0, so it never
// comes closer.
const DetectionRow detectionRows[] = {
   {"circles closing", {CIRCLE, {2, 2}, {0, 0}, {100, 0}}, {CIRCLE, {2, 2}, {3, 0}, {0, 0}}, detectionTick, true, false, 0.01f,
    0.3125f, {-1, 0}, {{2, 0}}, {{2, 0}}},
   {"circles overlapping", {CIRCLE, {2, 2}, {0, 0}, {0, 0}}, {CIRCLE, {2, 2}, {1.5f, 0}, {0, 0}}, detectionTick, true, true,
    -0.5f, 0, {-1, 0}, {{1, 0}}, {{0.5f, 0}}},
   {"concentric circles, still source", {CIRCLE, {2, 2}, {4, 4}, {0, 0}}, {CIRCLE, {2, 2}, {4, 4}, {0, 0}}, detectionTick,
    true, true, -2, 0, {0, -1}, {{4, 5}}, {{4, 3}}},
   {"touching circles over a step of no time", {CIRCLE, {2, 2}, {0, 0}, {100, 0}}, {CIRCLE, {2, 2}, {2, 0}, {0, 0}},
    0, false},
   {"circles missing", {CIRCLE, {2, 2}, {0, 0}, {100, 0}}, {CIRCLE, {2, 2}, {0, 5}, {0, 0}}, detectionTick, false},
   {"circle onto a polygon corner", {CIRCLE, {2, 2}, {8, 8}, {-100, -100}}, {POLYGON, {10, 10}, {0, 0}, {0, 0}},
    detectionTick, true, false, cornerTime, cornerTime / detectionTick, {rootHalf, rootHalf}, {{5, 5}}, {{5, 5}}},
   // Past the corner's two edges, off their diagonal: the normal runs from
   // the corner to the centre, not along either edge's normal nor between them.
   {"circle onto a polygon corner off its diagonal", {CIRCLE, {2, 2}, {7 + rootThree / 2, 7.5f}, {-100, -100}},
    {POLYGON, {10, 10}, {0, 0}, {0, 0}}, detectionTick, true, false, 0.02f, 0.625f, {rootThree / 2, 0.5f}, {{5, 5}},
    {{5, 5}}},
   {"circle grazing a polygon corner, moving off along the tangent", {CIRCLE, {10, 10}, {8, 9}, {16, -12}},
    {POLYGON, {10, 10}, {0, 0}, {0, 0}}, 0.25f, false},
   {"circle overlapping a polygon edge", {CIRCLE, {2, 2}, {5.5f, 0}, {0, 0}}, {POLYGON, {10, 10}, {0, 0}, {0, 0}},
    detectionTick, true, true, -0.5f, 0, {1, 0}, {{4.5f, 0}}, {{5, 0}}},
   {"polygon overlapping a circle", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {CIRCLE, {2, 2}, {5.5f, 0}, {0, 0}}, detectionTick,
    true, true, -0.5f, 0, {-1, 0}, {{5, 0}}, {{4.5f, 0}}},
   {"small circle deep inside a large polygon", {CIRCLE, {2, 2}, {0, 0}, {0, 0}},
    {POLYGON, {100, 100}, {0, 0}, {0, 0}}, detectionTick, false},
   {"boxes closing along x", boxMoving, boxWaiting, detectionTick, true, false, 0.02f, 0.625f, {-1, 0}, boxFace, boxFace},
   {"boxes closing, FULL against FULL", withMode(boxMoving, FULL), withMode(boxWaiting, FULL), detectionTick, true, false,
    0.02f, 0.625f, {-1, 0}, boxFace, boxFace},
   {"boxes closing, FULL against POLYGON", withMode(boxMoving, FULL), boxWaiting, detectionTick, true, false, 0.02f, 0.625f,
    {-1, 0}, boxFace, boxFace},
   {"boxes closing, POLYGON against FULL", boxMoving, withMode(boxWaiting, FULL), detectionTick, true, false, 0.02f, 0.625f,
    {-1, 0}, boxFace, boxFace},
   // Within the tolerance of touching: closing, they meet at once; parting
   // or sliding along each other, not at all.
   {"boxes touching, closing", {POLYGON, {10, 10}, {-10.00005f, 0}, {20, 0}}, boxAtOrigin, detectionTick, true, false, 0,
    0, {-1, 0}, touchingFace, touchingFace},
   {"boxes touching, parting", {POLYGON, {10, 10}, {-10.00005f, 0}, {-20, 0}}, boxAtOrigin, detectionTick, false},
   {"boxes touching, sliding along", {POLYGON, {10, 10}, {-10.00005f, 0}, {0, 20}}, boxAtOrigin, detectionTick, false},
   {"boxes too far for the step", boxMoving, {POLYGON, {10, 10}, {50, 0}, {0, 0}}, detectionTick, false},
   {"a corner meeting a face", {POLYGON, {10, 10}, {-20, 0}, {1000, 0}, 45}, {POLYGON, {10, 10}, {0, 0}, {0, 0}},
    detectionTick, true, false, cornerFaceTime, cornerFaceTime / detectionTick, {-1, 0}, {{-5, 0}}, {{-5, 0}}},
   {"overlapping boxes", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {POLYGON, {10, 10}, {8, 0}, {0, 0}}, detectionTick, true, true,
    -2, -2 / detectionTick, {-1, 0}, {{5, 5}, {5, -5}}, {{3, 5}, {3, -5}}},
   {"overlapping boxes over a step of no time", {POLYGON, {10, 10}, {0, 0}, {0, 0}},
    {POLYGON, {10, 10}, {8, 0}, {0, 0}}, 0, true, true, -2, 0, {-1, 0}, {{5, 5}, {5, -5}}, {{3, 5}, {3, -5}}},
   {"a CUSTOM destination", withMode(boxMoving, POLYGON), withMode(boxWaiting, CUSTOM), detectionTick, false},
   {"CIRCLE against a CUSTOM destination", {CIRCLE, {2, 2}, {0, 0}, {0, 0}}, {CUSTOM, {2, 2}, {0, 0}, {0, 0}}, detectionTick,
    false},
};

// The expected list drives the loop, so the caller must first check that the status holds that
// many contacts. The order of the contacts matters as well.
void expectContacts(const std::vector<Point2F>& expected, const Point2F* actual)
{
   for (size_t i = 0; i < expected.size(); ++i)
   {
      SCOPED_TRACE(i);
      EXPECT_POINT_NEAR(expected[i].x, expected[i].y, actual[i], 2e-3);
   }
}
} // namespace

TEST(K2DDetection, Table)
{
   for (const DetectionRow& row : detectionRows)
   {
      SCOPED_TRACE(row.what);
      BodyPair bodies(row.source, row.destination);
      // The names bind to the members of BodyPair by position, so reordering those members would
      // silently swap source and destination here and in the other tests.
      auto& [sourceOwner, destinationOwner, source, destination] = bodies;
      k2dCollisionStatus status;
      // The destination is an input passed in the status: the call is made on the source body and
      // finds the other one here.
      status.destinationPhysics = &destination;
      // A wrong answer ends the whole table, since the fields compared below would mean nothing;
      // the trace names the row. The later EXPECT checks let the remaining rows run.
      ASSERT_EQ(row.collided, source.calculateCollision(row.elapsed, status));
      EXPECT_EQ(row.collided, status.collided);
      if (!row.collided)
         continue;
      EXPECT_EQ(row.elapsed, status.elapsed);
      EXPECT_EQ(&source, status.sourcePhysics);
      EXPECT_EQ(&sourceOwner, status.sourceObject);
      EXPECT_EQ(&destinationOwner, status.destinationObject);
      EXPECT_EQ(row.overlapped, status.overlapped);
      EXPECT_NEAR(row.time, status.time, 1e-4);
      // The fraction is the time over the step, so an error in the time shows up 1 / 0.032 = 31.25
      // times as large here.
      EXPECT_NEAR(row.fraction, status.timeFraction, 2e-3);
      EXPECT_POINT_NEAR(row.normal.x, row.normal.y, status.normal, 1e-4);
      ASSERT_EQ(row.sourceContacts.size(), status.contactCount);
      expectContacts(row.sourceContacts, status.sourceContacts);
      expectContacts(row.destinationContacts, status.destinationContacts);
   }
}

namespace
{
// A pair asked for a collision earlier than a bound, and how many polygon
// tests the bodies' turned boxes settled on the way.
struct BoundedAnswer
{
   bool hit;
   U64 boxedOut;
};

BoundedAnswer askBounded(k2dPhysics& source, k2dPhysics& destination, F32 earlierThan)
{
   k2dCollisionStatus status;
   status.destinationPhysics = &destination;
   // The count is shared by all bodies and keeps growing, so only the difference across this one
   // call belongs to the pair.
   const U64 before = k2dPhysics::getBoxedOutCount();
   const bool hit = source.calculateCollision(detectionTick, status, false, earlierThan);
   return {hit, k2dPhysics::getBoxedOutCount() - before};
}

// The polygon pairs of the bound's table: still and moving, turned, other
// shapes, shallow and deep overlaps along either axis, apart.
struct BoundPair
{
   const char* what;
   BodySpec source;
   BodySpec destination;
   // 0: the 4-vertex box; else that many vertices, or the triangle (3).
   U32 sourceVertices = 0;
   U32 destinationVertices = 0;
};

// No expected answers are listed: each pair's own unbounded test supplies the reference. In
// "apart, closing" a gap of 2 closes at 600, a positive time of about 0.0033 s, while the pairs
// that overlap give negative times.
const BoundPair boundPairs[] = {
   {"shallow along x", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {POLYGON, {10, 10}, {9, 0.5f}, {0, 0}}},
   {"shallow along y", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {POLYGON, {10, 10}, {0.5f, 9.5f}, {0, 0}}},
   {"at one spot", {POLYGON, {10, 10}, {3, 4}, {0, 0}}, {POLYGON, {10, 10}, {3, 4}, {0, 0}}},
   {"a long box across a short one", {POLYGON, {40, 2}, {0, 0}, {0, 0}}, {POLYGON, {4, 4}, {1, 2.5f}, {0, 0}}},
   {"turned a quarter", {POLYGON, {10, 10}, {0, 0}, {0, 0}, 45}, {POLYGON, {10, 10}, {10, 1}, {0, 0}}},
   {"both turned", {POLYGON, {12, 6}, {0, 0}, {0, 0}, 30}, {POLYGON, {8, 8}, {7, 3}, {0, 0}, 200}},
   {"turned the other way", {POLYGON, {12, 6}, {100, -50}, {0, 0}, -75}, {POLYGON, {8, 8}, {105, -47}, {0, 0}, 10}},
   {"moving into each other", {POLYGON, {10, 10}, {0, 0}, {300, 0}}, {POLYGON, {10, 10}, {9, 0}, {-100, 20}}},
   {"moving apart, turned", {POLYGON, {10, 10}, {0, 0}, {-300, 50}, 20}, {POLYGON, {10, 10}, {6, 6}, {0, 0}}},
   {"apart, closing", {POLYGON, {10, 10}, {0, 0}, {600, 0}}, {POLYGON, {10, 10}, {12, 1}, {0, 0}}},
   {"apart", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {POLYGON, {10, 10}, {30, 0}, {0, 0}}},
   {"hexagon on a triangle", {POLYGON, {10, 10}, {0, 0}, {0, 0}, 15}, {POLYGON, {10, 10}, {4, -6}, {0, 0}, 95}, 6, 3},
   {"full mode bodies", {FULL, {10, 10}, {0, 0}, {0, 0}, 60, true}, {FULL, {10, 10}, {7, 2}, {0, 0}, 0, true}},
   {"a full body against a polygon", {FULL, {10, 10}, {0, 0}, {0, 0}, 0, true}, {POLYGON, {6, 6}, {1, 7}, {0, 0}, 33}},
   {"far from the origin", {POLYGON, {10, 10}, {5000, 7000}, {0, 0}, 12}, {POLYGON, {10, 10}, {5008, 7001}, {0, 0}, 3}},
};

// A count of 0 leaves the body's polygon as it is, and 3 gives a custom triangle rather than the
// primitive of three vertices. A failed ASSERT here returns only from this helper; the calling
// test goes on.
void shape(k2dPhysics& body, U32 vertices)
{
   if (vertices == 3)
   {
      const Point2F triangle[] = {{-1, -1}, {1, -1}, {0, 1}};
      ASSERT_TRUE(body.setCollisionPolyCustom(3, triangle));
   }
   else if (vertices != 0)
   {
      ASSERT_TRUE(body.setCollisionPolyPrimitive(vertices));
   }
}
} // namespace

// A test asked for a collision earlier than a bound answers as the whole
// test would (a collision, and earlier than the bound), whether or not the
// turned boxes settle it first; the boxes settle only pairs that can't come
// before a kept overlap by more than the rounding allowance, never a tie,
// and they do settle a pair that plainly can't.
TEST(K2DDetection, TheTurnedBoxesSettleOnlyPairsThatCantComeBeforeTheBound)
{
   U64 boxedOut = 0;
   for (const BoundPair& pair : boundPairs)
   {
      SCOPED_TRACE(pair.what);
      BodyPair bodies(pair.source, pair.destination);
      auto& [sourceOwner, destinationOwner, source, destination] = bodies;
      // A shape given after the rotation, as a script may.
      shape(source, pair.sourceVertices);
      shape(destination, pair.destinationVertices);

      k2dCollisionStatus whole;
      whole.destinationPhysics = &destination;
      const bool hit = source.calculateCollision(detectionTick, whole);
      const F32 time = whole.time;
      // Fixed bounds on both sides of zero, so that pairs that don't collide are asked too. A pair
      // that does collide also gets bounds around its own time, including the exact tie and the
      // nearest float on each side of it.
      std::vector<F32> bounds = {-50, -8, -1, -0.01f, 0.001f, 1};
      if (hit)
      {
         for (F32 offset : {-3.0f, -1.0f, -0.1f, 0.0f, 0.1f})
            bounds.push_back(time + offset);
         bounds.push_back(std::nextafter(time, -INFINITY));
         bounds.push_back(std::nextafter(time, INFINITY));
      }
      for (F32 bound : bounds)
      {
         SCOPED_TRACE(bound);
         const BoundedAnswer answer = askBounded(source, destination, bound);
         // Earlier means strictly earlier: a pair whose time equals the bound is not reported.
         EXPECT_EQ(hit && time < bound, answer.hit);
         if (answer.boxedOut != 0)
         {
            // The boxes may settle a colliding pair only when its time is later than the bound. A
            // pair that doesn't collide is compared as 0, so it may be settled only against a
            // negative bound, that is against an overlap already kept.
            EXPECT_GT(F32(hit ? time : 0), bound) << "a pair that may tie the bound was settled";
         }
         boxedOut += answer.boxedOut;
      }
   }
   // Without this the checks above would also pass if the boxes never settled a pair.
   EXPECT_GT(boxedOut, 0u);

   // Two boxes overlapping by 1 along x, 10 along y: no earlier than -1.
   BodyPair bodies({POLYGON, {10, 10}, {0, 0}, {0, 0}}, {POLYGON, {10, 10}, {9, 0}, {0, 0}});
   auto& [sourceOwner, destinationOwner, source, destination] = bodies;
   // A bound of -3 stands for a kept overlap 3 deep, which an overlap of 1 can't beat, so the
   // boxes settle it. At -1 the full polygon test has to refuse the tie itself, and at -0.5 it
   // finds the collision.
   const BoundedAnswer deeperKept = askBounded(source, destination, -3);
   EXPECT_FALSE(deeperKept.hit);
   EXPECT_EQ(1u, deeperKept.boxedOut);
   const BoundedAnswer tie = askBounded(source, destination, -1);
   EXPECT_FALSE(tie.hit);
   EXPECT_EQ(0u, tie.boxedOut);
   const BoundedAnswer earlier = askBounded(source, destination, -0.5f);
   EXPECT_TRUE(earlier.hit);
   EXPECT_EQ(0u, earlier.boxedOut);

   // Turned a quarter, the destination's box reaches past its unturned one.
   destination.setPosition(Point2F(11.5f, 0));
   destination.setRotation(45);
   const BoundedAnswer turned = askBounded(source, destination, -0.5f);
   EXPECT_TRUE(turned.hit);
   EXPECT_EQ(0u, turned.boxedOut);

   // A polygon scaled after a test read its box: half size, the boxes stand
   // 2 apart and settle the pair; full size again, they overlap by 0.5.
   destination.setRotation(0);
   destination.setPosition(Point2F(9.5f, 0));
   destination.setCollisionPolyScale(Point2F(0.5f, 0.5f));
   const BoundedAnswer shrunk = askBounded(source, destination, -0.3f);
   EXPECT_FALSE(shrunk.hit);
   EXPECT_EQ(1u, shrunk.boxedOut);
   // Only the scale changes between the two calls, not the position or rotation, so the scale
   // alone must bring the box up to date. The overlap of 0.5 is then earlier than the bound of
   // -0.3.
   destination.setCollisionPolyScale(Point2F(1, 1));
   const BoundedAnswer grown = askBounded(source, destination, -0.3f);
   EXPECT_TRUE(grown.hit);
   EXPECT_EQ(0u, grown.boxedOut);
}

// Two circles at rest overlap exactly when the distance between their
// centres, measured as every length is (the rounded root of the summed
// squares), falls below the sum of their radii: at the boundary and up to
// sixteen floats either side of it on each axis, in every direction, for
// circles of many sizes. Apart, circles at rest don't collide.
TEST(K2DDetection, CirclesOverlapExactlyWhenTheirMeasuredDistanceFallsBelowTheirRadii)
{
   // The fixed seed makes a failing size and offset come up again on the next run.
   std::mt19937 random(17);
   // Moves a value by a number of neighbouring floats, down for a negative count and up for a
   // positive one, so the nudge scales with the size of the value.
   const auto nudged = [](F32 value, int floats) {
      const F32 towards = floats < 0 ? -INFINITY : INFINITY;
      for (int i = 0; i < std::abs(floats); ++i)
         value = std::nextafter(value, towards);
      return value;
   };
   U32 overlapping = 0;
   U32 apart = 0;
   for (int sizes = 0; sizes < 300; ++sizes)
   {
      // A factor from 1 up to just under 2 times a power of two from 2^-8 to 2^11, so sizes run
      // from about 0.004 to just under 4096 and each magnitude is equally likely.
      const F32 size = std::ldexp(1 + F32(random() % 1000000) / 1e6f, int(random() % 20) - 8);
      BodyPair bodies({CIRCLE, {size, size}, {0, 0}, {0, 0}}, {CIRCLE, {size, size}, {0, 0}, {0, 0}});
      auto& [sourceOwner, destinationOwner, source, destination] = bodies;
      // The radii are read from the bodies rather than worked out from the size, so the boundary
      // is the sum of the very values the bodies hold.
      const F32 radii = source.getCollisionCircleRadius() + destination.getCollisionCircleRadius();
      for (int i = 0; i < 100; ++i)
      {
         const F32 angle = F32(random() % 36000) * 3.14159265f / 18000;
         // The angle picks a point on the boundary in steps of a hundredth of a degree, then each
         // axis is nudged by -16 to 16 floats on its own, which lands the centre just inside, just
         // outside or on the boundary.
         const Point2F offset(nudged(std::cos(angle) * radii, int(random() % 33) - 16),
                              nudged(std::sin(angle) * radii, int(random() % 33) - 16));
         destination.setPosition(offset);
         k2dCollisionStatus status;
         status.destinationPhysics = &destination;
         const bool collided = source.calculateCollision(detectionTick, status);
         const F32 gap = offset.length() - radii;
         if (gap < 0)
         {
            ++overlapping;
            ASSERT_TRUE(collided && status.overlapped) << size << " at " << offset.x << ", " << offset.y;
            // Compared exactly, without a tolerance: the time of an overlap has to be the same
            // float as the measured distance less the radii.
            EXPECT_EQ(gap, status.time);
         }
         else
         {
            // A gap of exactly 0 lands here, so circles at rest that only touch don't collide.
            ++apart;
            ASSERT_FALSE(collided) << size << " at " << offset.x << ", " << offset.y;
         }
      }
   }
   // Both sides of the boundary were met.
   EXPECT_GT(overlapping, 10000u);
   EXPECT_GT(apart, 10000u);
}

TEST(K2DDetection, ACircleOverlapsAOneVertexPolygonAtItsVertex)
{
   BodyPair bodies({CIRCLE, {2, 2}, {0, 0}, {0, 0}}, {POLYGON, {10, 10}, {0.5f, 0}, {0, 0}});
   auto& [sourceOwner, destinationOwner, source, destination] = bodies;
   // The single vertex sits at the body's position, 0.5 from the circle's centre and within its
   // radius of 1. Such a polygon has no edge with a length to take a normal from, so the checks
   // below also require finite results.
   ASSERT_TRUE(destination.setCollisionPolyPrimitive(1));
   k2dCollisionStatus status;
   status.destinationPhysics = &destination;
   ASSERT_TRUE(source.calculateCollision(detectionTick, status));
   EXPECT_TRUE(status.overlapped);
   ASSERT_EQ(1u, status.contactCount);
   EXPECT_EQ(Point2F(0.5f, 0), status.destinationContacts[0]);
   EXPECT_TRUE(std::isfinite(status.time));
   EXPECT_TRUE(std::isfinite(status.sourceContacts[0].x) && std::isfinite(status.sourceContacts[0].y));
}

TEST(K2DDetection, ACustomSourceAsksItsOwner)
{
   FakeOwner owner;
   owner.customHit = true;
   k2dPhysics source;
   k2dPhysics destination;
   build(source, owner, {CUSTOM, {2, 2}, {0, 0}, {0, 0}});
   // The destination has no owner, so the collision reported below can only come from the source's
   // owner, which is asked once.
   destination.resetForOwner(nullptr, "wall");
   k2dCollisionStatus status;
   status.destinationPhysics = &destination;
   EXPECT_TRUE(source.calculateCollision(detectionTick, status));
   EXPECT_EQ(1, owner.customDetections);

   // With no owner to ask, a custom source reports no collision, even though the status still
   // holds the earlier hit.
   source.resetForOwner(nullptr, "bare");
   source.setCollisionDetection(CUSTOM);
   EXPECT_FALSE(source.calculateCollision(detectionTick, status));
}

TEST(K2DDetection, RefusedRequests)
{
   k2dPhysics source;
   // Left without a reset for an owner, so it counts as not initialised, while the source is
   // ready.
   k2dPhysics destination;
   source.resetForOwner(nullptr, "source");
   k2dCollisionStatus status;
   status.destinationPhysics = &destination;
   // Set beforehand to show that refused requests still clear it.
   status.resolved = true;

   OutputCapture capture;
   // Both faults are present in this call, yet only the negative time is reported: that check
   // comes first, and a refusal gives a single message.
   EXPECT_FALSE(source.calculateCollision(-0.5f, status));
   EXPECT_FALSE(source.calculateCollision(detectionTick, status));
   EXPECT_FALSE(status.resolved);
   EXPECT_EQ((std::vector<std::string>{
                "k2dPhysics::calculateCollision() - Cannot process negative elapsed time! (-0.500000)",
                "k2dPhysics::calculateCollision() - Cannot proceed without initialisation!"}),
             capture.texts());
}

TEST(K2DDetection, TheMirroredStatusReadsFromTheDestination)
{
   BodyPair bodies(boxMoving, {POLYGON, {10, 10}, {30, 2}, {0, 0}});
   auto& [sourceOwner, destinationOwner, source, destination] = bodies;
   k2dCollisionStatus status;
   status.destinationPhysics = &destination;
   ASSERT_TRUE(source.calculateCollision(detectionTick, status));
   k2dCollisionStatus mirrored;
   k2dPhysics::mirrorCollisionStatus(status, mirrored);
   EXPECT_TRUE(mirrored.collided);
   EXPECT_EQ(&destinationOwner, mirrored.sourceObject);
   EXPECT_EQ(&sourceOwner, mirrored.destinationObject);
   EXPECT_EQ(&destination, mirrored.sourcePhysics);
   EXPECT_EQ(&source, mirrored.destinationPhysics);
   // Only the two sides change places; the normal and time are carried over as they are. The
   // mirrored normal therefore points from its source towards its destination, the opposite of a
   // status filled by calculateCollision.
   EXPECT_EQ(status.normal, mirrored.normal);
   EXPECT_EQ(status.time, mirrored.time);
   EXPECT_EQ(status.contactCount, mirrored.contactCount);
   for (U32 i = 0; i < status.contactCount; ++i)
   {
      EXPECT_EQ(status.sourceContacts[i], mirrored.destinationContacts[i]);
      EXPECT_EQ(status.destinationContacts[i], mirrored.sourceContacts[i]);
   }
}

TEST(K2DDetection, LineCasts)
{
   struct Row
   {
      const char* what;
      BodySpec body;
      Point2F start;
      Point2F end;
      bool hit;
      // The fraction of the way from start to end, not seconds and not a distance.
      F32 time = 0;
      Point2F normal = Point2F(0, 0);
   };
   // Worked rows: from x = -10 to 10 the box's side at -5 is met after 5 / 20 = 0.25. The 20 x 10
   // box turned by 90 reaches y = -10, which is 10 / 40 = 0.25 of the way from -20 to 20. Touching
   // a circle counts as a hit. A start inside a box gives time 0, and a segment of no length there
   // has a zero normal. The FULL miss starts 6.8 from the centre, within the circle's 7.07 but
   // left of the polygon's side at -5.
   const Row rows[] = {
      {"a circle passed at exactly its radius", {CIRCLE, {2, 2}, {0, 0}, {0, 0}}, {-5, 1}, {5, 1}, true, 0.5f, {0, 1}},
      {"a circle missed", {CIRCLE, {2, 2}, {0, 0}, {0, 0}}, {-5, 1.5f}, {5, 1.5f}, false},
      {"a box entered from the left", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {-10, 0}, {10, 0}, true, 0.25f, {-1, 0}},
      {"a turned box entered from above", {POLYGON, {20, 10}, {0, 0}, {0, 0}, 90}, {0, -20}, {0, 20}, true, 0.25f,
       {0, -1}},
      {"a box missed", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {-10, 20}, {10, 20}, false},
      {"a box ending short", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {-10, 0}, {-6, 0}, false},
      {"a segment starting inside a box", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {0, 0}, {10, 0}, true, 0, {0, 1}},
      {"a point inside a box", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {1, 1}, {1, 1}, true, 0, {0, 0}},
      {"a point outside a box", {POLYGON, {10, 10}, {0, 0}, {0, 0}}, {6, 1}, {6, 1}, false},
      {"FULL: the polygon decides", {FULL, {10, 10}, {0, 0}, {0, 0}, 0, true}, {-10, 0}, {10, 0}, true, 0.25f,
       {-1, 0}},
      {"FULL: inside the circle, outside the polygon", {FULL, {10, 10}, {0, 0}, {0, 0}, 0, true}, {-5.5f, 4},
       {-5.5f, 6}, false},
      {"CUSTOM: never", {CUSTOM, {10, 10}, {0, 0}, {0, 0}}, {-10, 0}, {10, 0}, false},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.what);
      FakeOwner owner;
      k2dPhysics body;
      build(body, owner, row.body);
      // No row expects a 7, so a cast that reports a hit without writing its results fails below.
      // After a miss neither value is checked.
      Point2F normal(7, 7);
      F32 time = 7;
      ASSERT_EQ(row.hit, body.castLine(row.start, row.end, normal, time));
      if (!row.hit)
         continue;
      EXPECT_NEAR(row.time, time, 1e-5);
      EXPECT_POINT_NEAR(row.normal.x, row.normal.y, normal, 1e-5);
   }
}
