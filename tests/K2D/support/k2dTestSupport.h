// What the 2-D physics tests share: an owner that records what the physics
// asked of it, bodies set up in one call, and point comparisons.
#pragma once

#include "K2D/physics/k2dPhysics.h"
#include "K2D/physics/k2dPhysicsOwner.h"

#include <gtest/gtest.h>

// Lets a physics body be tested without a real scene object behind it: the getters return plain
// members that a test sets beforehand, and the other calls count themselves so that the test can
// check them afterwards. setUpBody() ties an owner to a body and gives it its starting state, and
// the macro compares a resulting point one coordinate at a time.
class FakeOwner : public k2dPhysicsOwner
{
public:
   SimObject* getPhysicsCallbackObject() override { return callbackObject; }
   bool getFlipX() const override { return flipX; }
   bool getFlipY() const override { return flipY; }
   bool getNoCollisionResponse() const override { return noResponse; }
   // Only counts and frees nothing, so the owner can be a local variable and still be read after
   // the call.
   void safeDelete() override { ++safeDeletes; }
   bool detectCustomCollision(F32 elapsed, k2dCollisionStatus& status) override
   {
      ++customDetections;
      // The hit is reported twice, in the status and as the return value, and both come from
      // customHit.
      status.collided = customHit;
      status.elapsed = elapsed;
      return customHit;
   }
   void resolveCustomCollision(k2dCollisionStatus& status) override
   {
      ++customResolutions;
      // A copy, so it can be read after the caller's status is gone.
      lastCustomStatus = status;
   }

   SimObject* callbackObject = nullptr;
   bool flipX = false;
   bool flipY = false;
   bool noResponse = false;
   bool customHit = false;
   int safeDeletes = 0;
   int customDetections = 0;
   int customResolutions = 0;
   k2dCollisionStatus lastCustomStatus;
};

// A body reset for the owner with the given size, position and velocity.
inline void setUpBody(k2dPhysics& body, k2dPhysicsOwner* owner, const Point2F& size, const Point2F& position,
                      const Point2F& velocity = Point2F(0, 0))
{
   // The reset comes first, so that the size, position and velocity are set on the reset body.
   body.resetForOwner(owner, "body");
   body.setSize(size);
   body.setPosition(position);
   body.setLinearVelocity(velocity);
}

// The point is evaluated once, and the do-while makes the macro a single statement after an if.
#define EXPECT_POINT_NEAR(expectedX, expectedY, actual, tolerance)                                                   \
   do                                                                                                                \
   {                                                                                                                 \
      const Point2F pointNearActual = (actual);                                                                      \
      EXPECT_NEAR(expectedX, pointNearActual.x, tolerance);                                                          \
      EXPECT_NEAR(expectedY, pointNearActual.y, tolerance);                                                          \
   } while (0)
