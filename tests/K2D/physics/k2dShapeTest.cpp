// The physics record's shape: size, collision circle, primitive and custom
// polygons, flips, and the mass and inertia derived from them.
#include "K2D/physics/k2dPolygon.h"
#include "K2D/support/k2dTestSupport.h"
#include "support/consoleCapture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Checks the geometry a k2dPhysics record derives from its settings: the clamped size, circle
// radius, local and flipped polygons, mass, inertia and rotation. Bodies are normally bound with
// resetForOwner before a setter is called, and a getter is then read back against a value worked
// out by hand. Polygons go through the two helpers here, one comparing vertices in order and the
// other asking for a convex outline with positive turns. Refused polygons are checked by the exact
// console lines as well as by the shape left on the body.
void expectPolygon(const std::vector<Point2F>& expected, const Vector<Point2F>& actual)
{
   // The counts must match before the loop indexes expected by the actual count. A failed ASSERT
   // leaves only this helper, so the calling test still runs on.
   ASSERT_EQ(expected.size(), actual.count());
   for (U32 i = 0; i < actual.count(); ++i)
   {
      SCOPED_TRACE(i);
      EXPECT_POINT_NEAR(expected[i].x, expected[i].y, actual[i], 1e-5);
   }
}

// Demands a convex outline that also turns the positive way, as (-1,-1), (1,-1), (1,1) does: its
// first cross product is 2 x 2 = 4. The && matters, since isPolygonConvex fills in the direction
// that the right-hand side reads.
bool hasPositiveTurns(const Vector<Point2F>& polygon)
{
   bool positive = false;
   return isPolygonConvex(polygon.count(), polygon.address(), positive) && positive;
}
} // namespace

TEST(K2DShape, SizesAtOrBelowZeroBecomeTheSmallestSize)
{
   k2dPhysics body;
   body.resetForOwner(nullptr, "body");
   body.setSize(Point2F(0, -3));
   // Zero and a negative value end at the same floor, applied to each axis. The half size is then
   // half of the clamped size, not of the size passed in.
   EXPECT_EQ(Point2F(0.0002f, 0.0002f), body.getSize());
   EXPECT_EQ(Point2F(0.0001f, 0.0001f), body.getHalfSize());
}

TEST(K2DShape, CircleRadiusSuperscribedOrFitted)
{
   struct Case
   {
      F32 scale;
      bool superscribed;
      F32 radius;
   };
   // For the 10 by 20 body the superscribed circle reaches the corners, sqrt(5^2 + 10^2) =
   // 11.18034, and the fitted one uses the longer half side, 10. The scale multiplies either
   // radius, so 0.5 gives 5.59017 and 5.
   const Case cases[] = {
      {1, true, 11.18034f},
      {1, false, 10},
      {0.5f, true, 5.59017f},
      {0.5f, false, 5},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "scale " << c.scale << " superscribed " << c.superscribed);
      k2dPhysics body;
      body.resetForOwner(nullptr, "body");
      body.setSize(Point2F(10, 20));
      body.setCollisionCircleScale(c.scale);
      body.setCollisionCircleSuperscribed(c.superscribed);
      EXPECT_NEAR(c.radius, body.getCollisionCircleRadius(), 1e-4);
   }
}

TEST(K2DShape, Primitives)
{
   const F32 s = std::sqrt(3.0f) / 2;
   struct Case
   {
      U32 count;
      std::vector<Point2F> local;
   };
   // The triangle's vertices lie on the unit circle, 120 degrees apart starting at (-1, 0). The
   // quad instead has its corners at plus and minus 1, so that it fills the body's whole box.
   const Case cases[] = {
      {1, {{0, 0}}},
      {3, {{-1, 0}, {0.5f, -s}, {0.5f, s}}},
      {4, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.count);
      k2dPhysics body;
      body.resetForOwner(nullptr, "body");
      ASSERT_TRUE(body.setCollisionPolyPrimitive(c.count));
      expectPolygon(c.local, body.getLocalPolygon());
   }

   k2dPhysics body;
   body.resetForOwner(nullptr, "body");
   // 64 edges is the largest count accepted. The refusal of 65 below must leave this polygon in
   // place, which is why the same body is used for both.
   ASSERT_TRUE(body.setCollisionPolyPrimitive(64));
   EXPECT_EQ(64u, body.getCollisionPolygon().count());
   EXPECT_TRUE(hasPositiveTurns(body.getCollisionPolygon()));

   OutputCapture capture;
   EXPECT_FALSE(body.setCollisionPolyPrimitive(65));
   EXPECT_EQ(std::vector<std::string>{"k2dPhysics::setCollisionPolyPrimitive() - Cannot generate a 65 edged "
                                      "collision polygon.  Maximum is 64!"},
             capture.texts());
   EXPECT_EQ(64u, body.getLocalPolygon().count());
}

TEST(K2DShape, CustomPolygons)
{
   const std::vector<Point2F> box = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
   struct Case
   {
      const char* what;
      std::vector<Point2F> given;
      std::vector<Point2F> stored;
      bool refused;
   };
   const Case cases[] = {
      {"clockwise, stored reversed", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}},
       false},
      {"counter-clockwise with a collinear vertex, refused", {{-1, -1}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}}, box,
       true},
      {"clockwise with a collinear vertex, accepted and reversed",
       {{-1, 1}, {1, 1}, {1, -1}, {0, -1}, {-1, -1}},
       {{-1, -1}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}},
       false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      k2dPhysics body;
      body.resetForOwner(nullptr, "crate");
      // Starts from a triangle, so a box found after a refused polygon must have been put there by
      // the call and cannot be the shape a reset body already has.
      body.setCollisionPolyPrimitive(3);
      OutputCapture capture;
      // The call returns true even when the polygon is not convex, because the body then gets the
      // quad. Only a count above the maximum returns false, as shown below, and that leaves the
      // old shape alone.
      EXPECT_TRUE(body.setCollisionPolyCustom(U32(c.given.size()), c.given.data()));
      expectPolygon(c.stored, body.getLocalPolygon());
      const std::vector<std::string> expectedLines =
         c.refused ? std::vector<std::string>{"k2dPhysics::setCollisionPolyCustom() - Polygon is not convex!  "
                                              "Defaulting to Quad! (crate)"}
                   : std::vector<std::string>{};
      EXPECT_EQ(expectedLines, capture.texts());
   }

   k2dPhysics body;
   body.resetForOwner(nullptr, "body");
   std::vector<Point2F> tooMany(65, Point2F(0, 0));
   OutputCapture capture;
   EXPECT_FALSE(body.setCollisionPolyCustom(65, tooMany.data()));
   EXPECT_EQ(std::vector<std::string>{"k2dPhysics::setCollisionPolyCustom() - Cannot generate a 65 edged collision "
                                      "polygon.  Maximum is 64!"},
             capture.texts());
   expectPolygon(box, body.getLocalPolygon());
}

TEST(K2DShape, AFlipInOneAxisReversesTheVertexOrder)
{
   struct Case
   {
      bool flipX;
      bool flipY;
      std::vector<Point2F> polygon;
   };
   // Mirroring in one axis turns the outline the other way round, so the vertices are reversed to
   // keep the turns positive. With flip x, (-1,-1) becomes (5,-5) and, after the reversal, comes
   // last. With flip y the reversal happens to give the unflipped list again. Two flips amount to
   // a half turn and need no reversal.
   const Case cases[] = {
      {false, false, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      {true, false, {{5, 5}, {-5, 5}, {-5, -5}, {5, -5}}},
      {false, true, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      {true, true, {{5, 5}, {-5, 5}, {-5, -5}, {5, -5}}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "flip x " << c.flipX << " flip y " << c.flipY);
      FakeOwner owner;
      owner.flipX = c.flipX;
      owner.flipY = c.flipY;
      k2dPhysics body;
      body.resetForOwner(&owner, "body");
      expectPolygon(c.polygon, body.getCollisionPolygon());
      EXPECT_TRUE(hasPositiveTurns(body.getCollisionPolygon()));
   }
}

TEST(K2DShape, MassAndInertiaFollowThePolygonAndDensity)
{
   // Before any reset the record holds the definition's mass and inertia as they stand. The reset
   // derives them from the 10 by 10 box instead: a mass of 1 gives 1 x (10^2 + 10^2) / 12 =
   // 16.6667.
   k2dPhysics fresh;
   EXPECT_FLOAT_EQ(k2dBodyDef().material.mass, fresh.getMass());
   EXPECT_FLOAT_EQ(k2dBodyDef().material.inertialMoment, fresh.getInertialMoment());
   fresh.resetForOwner(nullptr, "body");
   EXPECT_NEAR(1, fresh.getMass(), 1e-5);
   EXPECT_NEAR(16.6667, fresh.getInertialMoment(), 1e-3);
   EXPECT_FALSE(fresh.isImmovableOrMassless());

   k2dPhysics massless;
   massless.resetForOwner(nullptr, "body");
   massless.setDensity(0);
   EXPECT_EQ(0, massless.getMass());
   EXPECT_EQ(0, massless.getInertialMoment());
   // The inverse of a zero mass is stored as 0, so an impulse moves the body by nothing instead of
   // dividing by zero.
   EXPECT_EQ(0, massless.getInverseMass());
   EXPECT_TRUE(massless.isImmovableOrMassless());
}

// A segment encloses no area: its inertia is 0, not 0 / 0, and an impulse
// exchange then leaves its spin finite.
TEST(K2DShape, ATwoVertexBodyHasNoInertiaAndStaysFiniteAfterAHit)
{
   k2dPhysics segment;
   segment.resetForOwner(nullptr, "segment");
   segment.setCollisionPolyPrimitive(2);
   EXPECT_FLOAT_EQ(0.05f, segment.getMass());
   EXPECT_EQ(0, segment.getInertialMoment());
   EXPECT_EQ(0, segment.getInverseInertialMoment());

   segment.setCollisionResponse(k2dPhysics::ResponseRigid);
   segment.setLinearVelocity(Point2F(10, 0));
   k2dPhysics wall;
   wall.resetForOwner(nullptr, "wall");
   wall.setImmovable(true);
   wall.setPosition(Point2F(20, 0));
   k2dCollisionStatus status;
   status.collided = true;
   status.solveSource = true;
   status.sourcePhysics = &segment;
   status.destinationPhysics = &wall;
   status.normal = Point2F(-1, 0);
   status.contactCount = 1;
   // The contact lies 3 off the centre line, so the hit would spin a body that had inertia. With
   // an inverse inertia of 0 the whole exchange goes into the linear velocity, and 10 comes back
   // as -10.
   status.sourceContacts[0] = Point2F(5, 3);
   status.destinationContacts[0] = Point2F(5, 3);
   k2dPhysics::resolveForwardCollision(status);
   EXPECT_TRUE(std::isfinite(segment.getAngularVelocity()));
   EXPECT_TRUE(std::isfinite(segment.getRotation()));
   EXPECT_NEAR(-10, segment.getLinearVelocity().x, 1e-4);
}

TEST(K2DShape, RotationKeepsTheSignOfTheAngle)
{
   k2dPhysics body;
   body.resetForOwner(nullptr, "body");
   body.setRotation(-30);
   EXPECT_FLOAT_EQ(-30, body.getRotation());
   // The sign survives in the stored angle only: the matrix is the one for the equivalent 330
   // degrees. Whole turns are dropped, so 750 becomes 750 - 720 = 30.
   EXPECT_EQ(Matrix2F(330), body.getRotationMatrix());
   body.setRotation(750);
   EXPECT_FLOAT_EQ(30, body.getRotation());
}
