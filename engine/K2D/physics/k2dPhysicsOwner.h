// k2dPhysicsOwner: what a physics record and a collision status need of the
// body that owns them. The physics layer declares it and never sees the scene:
// scene objects implement it, and so will tile bodies; world-limit walls and
// the scene's pick bodies have no owner at all (null).
#pragma once

#include "platform/types.h"

class SimObject;
struct k2dCollisionStatus;

class k2dPhysicsOwner
{
public:
   // The object "onPositionTarget" and "onRotationTarget" are raised on.
   virtual SimObject* getPhysicsCallbackObject() = 0;
   // The owner's flips: the collision polygon is mirrored with them.
   virtual bool getFlipX() const = 0;
   virtual bool getFlipY() const = 0;
   // A no-response owner (a trigger) is never pushed out of an overlap.
   virtual bool getNoCollisionResponse() const = 0;
   // The KILL response: the owner leaves its scene at the next tick.
   virtual void safeDelete() = 0;
   // The CUSTOM detection mode and the CUSTOM response.
   virtual bool detectCustomCollision(F32 elapsed, k2dCollisionStatus& status) = 0;
   virtual void resolveCustomCollision(k2dCollisionStatus& status) = 0;

protected:
   ~k2dPhysicsOwner() = default;
};
