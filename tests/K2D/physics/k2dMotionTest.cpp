// The physics record's motion over one step: velocity limits, impulses and
// forces, damping, forward-only motion, and position and rotation targets
// with their callbacks on the owner.
#include "K2D/support/k2dTestSupport.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "support/simTest.h"

namespace
{
// At 100 units a second a body covers 3.2 in one such step, so a target 1 away lies well inside
// the step and not at its end.
const F32 motionTick = 0.032f;

class K2DMotion : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // The callbacks only count their calls in script globals, which the tests read back. Both
      // counters start at zero for each test.
      Con::evaluateText("function K2DTargetOwner::onPositionTarget(%this) { $K2DTest::positionHits++; }\n"
                        "function K2DTargetOwner::onRotationTarget(%this) { $K2DTest::rotationHits++; }\n"
                        "new ScriptObject(TargetOwner) { class = K2DTargetOwner; };\n"
                        "$K2DTest::positionHits = 0; $K2DTest::rotationHits = 0;");
      owner.callbackObject = Sim::lookupObject("TargetOwner");
      ASSERT_NE(nullptr, owner.callbackObject);
      body.resetForOwner(&owner, "body");
   }

   // Declared before the body that is given its address, so the owner is destroyed after it.
   FakeOwner owner;
   k2dPhysics body;
};
} // namespace

TEST_F(K2DMotion, VelocityLimits)
{
   const F32 defaultLimit = k2dBodyDef().maxLinearVelocity;
   body.setLinearVelocity(Point2F(defaultLimit + 2000, 0));
   EXPECT_EQ(Point2F(defaultLimit, 0), body.getLinearVelocity());
   EXPECT_TRUE(body.getLinearMoving());

   // A speed this close to zero is stored as exactly zero, which also turns the moving flag off.
   body.setLinearVelocity(Point2F(0.00005f, 0));
   EXPECT_EQ(Point2F(0, 0), body.getLinearVelocity());
   EXPECT_FALSE(body.getLinearMoving());

   body.setMaxLinearVelocity(-3);
   EXPECT_EQ(0, body.getMaxLinearVelocity());

   body.setMaxAngularVelocity(90);
   // The limit applies to the size of the spin and keeps its sign: -200 becomes -90.
   body.setAngularVelocity(-200);
   EXPECT_EQ(-90, body.getAngularVelocity());
   body.setMinAngularVelocity(5);
   // A spin under the minimum is dropped to zero, not raised to it: 4 is below 5, so the body
   // stops turning.
   body.setAngularVelocity(4);
   EXPECT_EQ(0, body.getAngularVelocity());
   EXPECT_FALSE(body.getAngularMoving());
}

TEST_F(K2DMotion, ImpulsesAreNotDividedByMassButForcesAre)
{
   body.setAutoMassInertia(false);
   body.setMass(5);
   // With mass 5, an impulse of 10 still changes the velocity by 10, not by 2.
   body.addImpulse(Point2F(10, 0));
   EXPECT_EQ(Point2F(10, 0), body.getLinearVelocity());

   body.setForceScale(2);
   body.addNetForce(Point2F(0, 50));
   EXPECT_EQ(Point2F(0, 100), body.getNetForce());
   // The scale was applied when the force was added (50 * 2 = 100). The step then adds 100 / 5 *
   // 0.5 = 10 down the y axis and uses the force up.
   body.updateNetVelocity(0.5f);
   EXPECT_POINT_NEAR(10, 10, body.getLinearVelocity(), 1e-5);
   EXPECT_FALSE(body.getNetForceActive());

   body.setImmovable(true);
   body.addImpulse(Point2F(10, 0));
   body.addNetForce(Point2F(10, 0));
   EXPECT_EQ(Point2F(0, 0), body.getLinearVelocity());
   EXPECT_FALSE(body.getNetForceActive());
}

TEST_F(K2DMotion, DampingSlowsWithoutReversing)
{
   body.setDamping(0.5f);
   body.setLinearVelocity(Point2F(10, 0));
   // 10 loses 10 * 0.5 * 0.5 = 2.5.
   body.updateGrossVelocity(0.5f);
   EXPECT_NEAR(7.5, body.getLinearVelocity().x, 1e-5);

   body.setLinearVelocity(Point2F(0, 10));
   body.updateGrossVelocity(motionTick);
   EXPECT_NEAR(9.84, body.getLinearVelocity().y, 1e-5);
   // Each step scales the current velocity by 1 - 0.5 * 0.032 = 0.984, so 9.84 becomes 9.68256.
   body.updateGrossVelocity(motionTick);
   EXPECT_NEAR(9.68256, body.getLinearVelocity().y, 1e-5);

   body.setDamping(50);
   body.setAngularVelocity(-20);
   // Damping times step is 5 here; unclamped, the factor 1 - 5 would turn -20 into +80.
   body.updateGrossVelocity(0.1f);
   EXPECT_EQ(0, body.getAngularVelocity());
   EXPECT_FALSE(body.getAngularMoving());
}

TEST_F(K2DMotion, ForwardOnlyMotionFollowsTheFacing)
{
   body.setForwardMovementOnly(true);
   body.setLinearVelocity(Point2F(5, 0));
   // The speed of 5 is kept but turned to the facing, which points along negative y as no rotation
   // was set.
   body.updateSpatials(1, false);
   EXPECT_POINT_NEAR(0, -5, body.getLinearVelocity(), 1e-5);
   EXPECT_POINT_NEAR(0, -5, body.getPosition(), 1e-5);
}

TEST_F(K2DMotion, APositionTargetIsReachedInsideAStep)
{
   body.setLinearVelocity(Point2F(100, 0));
   body.setPositionTarget(Point2F(1, 0), true, true, true, 0.1f);
   body.updateSpatials(motionTick, false);
   EXPECT_EQ(Point2F(1, 0), body.getPosition());
   EXPECT_EQ(Point2F(0, 0), body.getLinearVelocity());
   EXPECT_FALSE(body.getPositionTargetActive());
   EXPECT_EQ(1, Con::readIntVariable("$K2DTest::positionHits", -1));

   // Reaching the target switched it off, so moving on from it must not count a second hit.
   body.setLinearVelocity(Point2F(100, 0));
   body.updateSpatials(motionTick, false);
   EXPECT_EQ(1, Con::readIntVariable("$K2DTest::positionHits", -1));
}

TEST_F(K2DMotion, ClippingAStepToThePositionTarget)
{
   body.setLinearVelocity(Point2F(100, 0));
   body.setPositionTarget(Point2F(1, 0), true, false, false, 0.1f);
   // The result is a time, not a distance: 1 unit at 100 a second takes 0.01. The body itself
   // isn't moved.
   EXPECT_NEAR(0.01, body.clipStepToPositionTarget(motionTick), 1e-6);
   EXPECT_EQ(Point2F(0, 0), body.getPosition());
}

TEST_F(K2DMotion, ARotationTargetAcrossZero)
{
   for (bool snap : {true, false})
   {
      SCOPED_TRACE(snap);
      Con::writeIntVariable("$K2DTest::rotationHits", 0);
      body.setRotation(1);
      // This spin turns exactly -12 in one step, from 1 to -11, and so passes 355, which is the
      // same angle as -5. Without the snap the rotation stays at -11 and isn't wrapped to 349.
      body.setAngularVelocity(-12 / motionTick);
      body.setRotationTarget(355, false, true, snap, 0);
      body.updateSpatials(motionTick, true);
      EXPECT_FALSE(body.getRotationTargetActive());
      EXPECT_NEAR(snap ? 355 : -11, body.getRotation(), 1e-4);
      EXPECT_EQ(1, Con::readIntVariable("$K2DTest::rotationHits", -1));
   }
}

TEST_F(K2DMotion, AResponseTurnsTheSourceTargetsOff)
{
   // Both targets are far off and no step is run, so only the response can switch them off.
   body.setPositionTarget(Point2F(100, 0), false, false, false, 0);
   body.setRotationTarget(90, false, false, false, 0);
   k2dPhysics wall;
   wall.resetForOwner(nullptr, "wall");
   k2dCollisionStatus status;
   status.collided = true;
   status.solveSource = true;
   status.sourcePhysics = &body;
   status.destinationPhysics = &wall;
   status.normal = Point2F(-1, 0);
   status.contactCount = 1;
   k2dPhysics::resolveCollision(status);
   EXPECT_FALSE(body.getPositionTargetActive());
   EXPECT_FALSE(body.getRotationTargetActive());
}

TEST_F(K2DMotion, InterpolationBetweenTicks)
{
   body.setPosition(Point2F(10, 0));
   body.advanceInterpolationPosition();
   // The argument is the share of the way back from the current position to the previous one: 10 -
   // 0.25 * 10 = 7.5.
   body.interpolatePosition(0.25f);
   EXPECT_POINT_NEAR(7.5, 0, body.getRenderPosition(), 1e-5);

   body.setRotation(350);
   body.resetInterpolationRotation();
   body.setRotation(10);
   // The previous rotation of 350 is moved to -10, within half a turn of 10, so the halfway angle
   // is 0 and not 180.
   body.advanceInterpolationRotation();
   EXPECT_EQ(-10, body.getPreviousRotation());
   body.interpolateRotation(0.5f);
   EXPECT_NEAR(0, body.getRenderRotation(), 1e-5);
}
