// Collision response: the response modes on each side, overlap push-out,
// the advance to impact, merged contacts and the contact history.
#include "K2D/support/k2dTestSupport.h"
#include "console/console.h"
#include "math/mathScalar.h"

namespace
{
const S32 RIGID = k2dPhysics::ResponseRigid;
const S32 BOUNCE = k2dPhysics::ResponseBounce;
const S32 CLAMP = k2dPhysics::ResponseClamp;
const S32 STICKY = k2dPhysics::ResponseSticky;
const S32 KILL = k2dPhysics::ResponseKill;
const S32 RESPONSE_CUSTOM = k2dPhysics::ResponseCustom;

class K2DResponse : public ::testing::Test
{
protected:
   // The source at the origin, the destination 10 to its right, touching at
   // (5, 0) with the normal pointing back at the source.
   void SetUp() override
   {
      sourceOwner = FakeOwner();
      destinationOwner = FakeOwner();
      status = k2dCollisionStatus();
      setUpBody(source, &sourceOwner, Point2F(10, 10), Point2F(0, 0));
      setUpBody(destination, &destinationOwner, Point2F(10, 10), Point2F(10, 0));
      status.collided = true;
      status.solveSource = true;
      status.solveDestination = true;
      status.sourceObject = &sourceOwner;
      status.destinationObject = &destinationOwner;
      status.sourcePhysics = &source;
      status.destinationPhysics = &destination;
      status.normal = Point2F(-1, 0);
      status.contactCount = 1;
      status.sourceContacts[0] = status.destinationContacts[0] = Point2F(5, 0);
   }

   void modes(S32 sourceMode, S32 destinationMode)
   {
      source.setCollisionResponse(sourceMode);
      destination.setCollisionResponse(destinationMode);
   }

   FakeOwner sourceOwner;
   FakeOwner destinationOwner;
   k2dPhysics source;
   k2dPhysics destination;
   k2dCollisionStatus status;
};
} // namespace

TEST_F(K2DResponse, ModesTable)
{
   struct Row
   {
      const char* what;
      S32 sourceMode;
      S32 destinationMode;
      Point2F sourceVelocity;
      Point2F destinationVelocity;
      F32 restitution;
      bool destinationImmovable;
      Point2F sourceAfter;
      Point2F destinationAfter;
   };
   const Row rows[] = {
      {"head-on RIGID of equal free bodies", RIGID, RIGID, {50, 0}, {-50, 0}, 1, false, {-50, 0}, {50, 0}},
      {"RIGID against an immovable body", RIGID, RIGID, {10, 5}, {0, 0}, 0.5f, true, {-5, 5}, {0, 0}},
      {"RIGID already separating", RIGID, RIGID, {-10, 0}, {20, 0}, 1, false, {-10, 0}, {20, 0}},
      {"BOUNCE with restitution 0.5", BOUNCE, BOUNCE, {10, 0}, {0, 0}, 0.5f, true, {-5, 0}, {0, 0}},
      {"CLAMP sliding along a wall", CLAMP, CLAMP, {10, 5}, {0, 0}, 1, true, {0, 5}, {0, 0}},
      {"source BOUNCE, destination STICKY", BOUNCE, STICKY, {10, 0}, {-3, 4}, 1, false, {-10, 0}, {0, 0}},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.what);
      SetUp();
      modes(row.sourceMode, row.destinationMode);
      source.setFriction(0);
      source.setRestitution(row.restitution);
      destination.setImmovable(row.destinationImmovable);
      source.setLinearVelocity(row.sourceVelocity);
      destination.setLinearVelocity(row.destinationVelocity);
      k2dPhysics::resolveForwardCollision(status);
      EXPECT_TRUE(status.resolved);
      EXPECT_POINT_NEAR(row.sourceAfter.x, row.sourceAfter.y, source.getLinearVelocity(), 1e-4);
      EXPECT_POINT_NEAR(row.destinationAfter.x, row.destinationAfter.y, destination.getLinearVelocity(), 1e-4);
      EXPECT_NEAR(0, source.getAngularVelocity(), 1e-4);
   }
}

TEST_F(K2DResponse, RigidOffCentreSetsBothSpinning)
{
   modes(RIGID, RIGID);
   source.setFriction(0);
   status.sourceContacts[0] = status.destinationContacts[0] = Point2F(5, 3);
   source.setLinearVelocity(Point2F(10, 0));
   k2dPhysics::resolveForwardCollision(status);
   // K = 2 + 2 x 3^2 / 16.6667, j = -10 / K, the spin 3 x 2 |j| / 16.6667 rad/s.
   EXPECT_NEAR(66.969, source.getAngularVelocity(), 1e-2);
   EXPECT_NEAR(-66.969, destination.getAngularVelocity(), 1e-2);
}

// The source's contact point at (5, 3) spins away from the destination at 5
// radians per second (it moves by (-15, 25) on the spin alone) while the
// source's centre may still close on it. The sweep stops the body at the
// contact, so a body that kept that closing speed would be held there tick
// after tick with it: it gives up the part along the normal, and keeps the
// rest and its spin.
TEST_F(K2DResponse, AContactPointTurningAwayGivesUpTheBodysClosingSpeed)
{
   struct Row
   {
      const char* what;
      Point2F sourceVelocity;
      Point2F destinationVelocity;
      bool solveSource;
      Point2F sourceAfter;
   };
   const Row rows[] = {
      {"the body closing on a still one", {10, 4}, {0, 0}, true, {0, 4}},
      {"the body closing on one that moves off slower", {10, 0}, {6, 0}, true, {6, 0}},
      {"the body moving off", {-2, 4}, {0, 0}, true, {-2, 4}},
      {"the other moving off faster", {10, 0}, {12, 0}, true, {10, 0}},
      {"the source not solved", {10, 4}, {0, 0}, false, {10, 4}},
   };
   const F32 spin = 5 * 180 / kPiF32;
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.what);
      SetUp();
      modes(RIGID, RIGID);
      status.sourceContacts[0] = status.destinationContacts[0] = Point2F(5, 3);
      status.solveSource = row.solveSource;
      source.setLinearVelocity(row.sourceVelocity);
      source.setAngularVelocity(spin);
      destination.setLinearVelocity(row.destinationVelocity);
      k2dPhysics::resolveForwardCollision(status);
      EXPECT_POINT_NEAR(row.sourceAfter.x, row.sourceAfter.y, source.getLinearVelocity(), 1e-4);
      EXPECT_NEAR(spin, source.getAngularVelocity(), 1e-3);
      // The destination is not the one held: it takes nothing.
      EXPECT_EQ(row.destinationVelocity, destination.getLinearVelocity());
      EXPECT_EQ(0, destination.getAngularVelocity());
   }
}

// A RIGID hit against an immovable body with restitution 0 and friction
// 0.3 at the contact (5, 0): the hit's impulse is 10, so friction may take
// up to 3 from the sliding, which at the contact point costs 2.5 of its
// speed for each unit (the body's mass and its turn about its centre).
// Friction slows the sliding at most to a stop.
TEST_F(K2DResponse, FrictionSlowsTheSlidingAtMostToAStop)
{
   struct Row
   {
      const char* what;
      F32 sliding;
      F32 slidingAfter;
   };
   const Row rows[] = {
      {"head-on, with a rounding's worth of sliding", 1e-5f, 0},
      {"sliding slowly", 0.5f, 0},
      {"sliding fast", 20, 12.5f},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.what);
      SetUp();
      modes(RIGID, RIGID);
      source.setFriction(0.3f);
      source.setRestitution(0);
      destination.setImmovable(true);
      source.setLinearVelocity(Point2F(10, row.sliding));
      k2dPhysics::resolveForwardCollision(status);
      EXPECT_NEAR(0, source.getLinearVelocity().x, 1e-4);
      // The contact point's speed along the face: the centre's plus the
      // turn's, 5 from the centre.
      const F32 contactSliding = source.getLinearVelocity().y + 5 * source.getAngularVelocity() * kPiF32 / 180;
      EXPECT_NEAR(row.slidingAfter, contactSliding, 1e-4);
   }
}

TEST_F(K2DResponse, RigidBetweenTwoFixedBodiesChangesNeither)
{
   struct Row
   {
      const char* what;
      bool immovable;
      Point2F sourceVelocity;
      Point2F destinationVelocity;
   };
   const Row rows[] = {
      {"two immovable bodies", true, {0, 0}, {0, 0}},
      {"two massless bodies closing", false, {10, 2}, {-5, 0}},
   };
   for (const Row& row : rows)
   {
      SCOPED_TRACE(row.what);
      SetUp();
      modes(RIGID, RIGID);
      for (k2dPhysics* body : {&source, &destination})
      {
         body->setAutoMassInertia(false);
         body->setMass(0);
         body->setImmovable(row.immovable);
      }
      source.setLinearVelocity(row.sourceVelocity);
      destination.setLinearVelocity(row.destinationVelocity);
      k2dPhysics::resolveForwardCollision(status);
      EXPECT_EQ(row.sourceVelocity, source.getLinearVelocity());
      EXPECT_EQ(row.destinationVelocity, destination.getLinearVelocity());
      EXPECT_EQ(0, source.getAngularVelocity());
      EXPECT_EQ(0, destination.getAngularVelocity());
   }
}

TEST_F(K2DResponse, OnlyTheSolvedSideChanges)
{
   modes(RIGID, RIGID);
   status.solveDestination = false;
   source.setLinearVelocity(Point2F(50, 0));
   destination.setLinearVelocity(Point2F(-50, 0));
   k2dPhysics::resolveForwardCollision(status);
   EXPECT_POINT_NEAR(-50, 0, source.getLinearVelocity(), 1e-4);
   EXPECT_EQ(Point2F(-50, 0), destination.getLinearVelocity());
}

TEST_F(K2DResponse, KillAndCustomReachTheOwners)
{
   modes(KILL, RESPONSE_CUSTOM);
   k2dPhysics::resolveForwardCollision(status);
   EXPECT_EQ(1, sourceOwner.safeDeletes);
   EXPECT_EQ(0, sourceOwner.customResolutions);
   EXPECT_EQ(0, destinationOwner.safeDeletes);
   EXPECT_EQ(1, destinationOwner.customResolutions);
   EXPECT_EQ(&source, destinationOwner.lastCustomStatus.sourcePhysics);

   SetUp();
   modes(RESPONSE_CUSTOM, RESPONSE_CUSTOM);
   status.solveDestination = false;
   k2dPhysics::resolveForwardCollision(status);
   EXPECT_EQ(1, sourceOwner.customResolutions);
   EXPECT_EQ(0, destinationOwner.customResolutions);
}

TEST_F(K2DResponse, TwoContactsAreMergedIntoOne)
{
   modes(STICKY, STICKY);
   status.contactCount = 2;
   status.sourceContacts[0] = Point2F(5, 5);
   status.sourceContacts[1] = Point2F(5, -3);
   status.destinationContacts[0] = Point2F(6, 5);
   status.destinationContacts[1] = Point2F(6, -3);
   status.time = -1;
   k2dPhysics::resolveForwardCollision(status);
   EXPECT_EQ(1u, status.contactCount);
   EXPECT_EQ(Point2F(5, 1), status.sourceContacts[0]);
   EXPECT_EQ(Point2F(6, 1), status.destinationContacts[0]);
   EXPECT_EQ(0, status.time);
}

TEST_F(K2DResponse, OverlapsArePushedApartOnlyWhenTheSourceIsSolved)
{
   modes(STICKY, STICKY);
   status.overlapped = true;
   status.time = -2;
   status.sourceContacts[0] = Point2F(5, 0);
   status.destinationContacts[0] = Point2F(3, 0);
   status.solveSource = false;
   status.solveDestination = false;
   k2dPhysics::resolveCollision(status);
   EXPECT_TRUE(status.resolved);
   EXPECT_EQ(Point2F(0, 0), source.getPosition());
   EXPECT_EQ(Point2F(10, 0), destination.getPosition());

   status.resolved = false;
   status.solveSource = true;
   k2dPhysics::resolveCollision(status);
   EXPECT_TRUE(status.resolved);
   EXPECT_POINT_NEAR(-2.01, 0, source.getPosition(), 1e-5);
   EXPECT_EQ(Point2F(10, 0), destination.getPosition());

   // A trigger is never pushed.
   SetUp();
   sourceOwner.noResponse = true;
   status.overlapped = true;
   status.destinationContacts[0] = Point2F(3, 0);
   k2dPhysics::resolveCollision(status);
   EXPECT_FALSE(status.resolved);
   EXPECT_EQ(Point2F(0, 0), source.getPosition());
}

TEST_F(K2DResponse, TheSourceAdvancesToJustShortOfTheImpact)
{
   modes(STICKY, STICKY);
   source.setLinearVelocity(Point2F(100, 0));
   status.time = 0.01f;
   status.solveSource = false;
   status.solveDestination = false;
   k2dPhysics::resolveCollision(status);
   EXPECT_POINT_NEAR(0.998, 0, source.getPosition(), 1e-5);
   EXPECT_FALSE(status.resolved);
}

TEST_F(K2DResponse, ContactHistoryKeepsTheNewest)
{
   Con::writeIntVariable("$pref::K2D::contactHistoryMax", 3);
   modes(STICKY, STICKY);
   k2dCollisionStatus record = status;
   k2dPhysics::resolveCollision(record);
   EXPECT_TRUE(source.getContactHistory().isEmpty());

   source.setContactHistoryEnabled(true);
   for (int i = 1; i <= 4; ++i)
   {
      record = status;
      record.time = F32(i) / 1000;
      k2dPhysics::resolveCollision(record);
   }
   const Vector<k2dCollisionStatus>& history = source.getContactHistory();
   ASSERT_EQ(3u, history.count());
   EXPECT_FLOAT_EQ(0.002f, history[0].time);
   EXPECT_FLOAT_EQ(0.004f, history[2].time);

   // With every collision recorded by the owner, the response records none.
   Con::writeBoolVariable("$pref::K2D::contactHistorySolvedOnly", false);
   record = status;
   k2dPhysics::resolveCollision(record);
   EXPECT_FLOAT_EQ(0.002f, source.getContactHistory()[0].time);
   Con::writeVariable("$pref::K2D::contactHistorySolvedOnly", "");
   Con::writeVariable("$pref::K2D::contactHistoryMax", "");
}
