// k2dPhysicsOwner: what a physics record and a collision status need of the
// body that owns them. The physics layer declares it and never sees the scene
// (it names the scene object only to hand it back): scene objects implement
// it, and so will tile bodies; world-limit walls and the scene's pick bodies
// have no owner at all (null).
#pragma once

#include "platform/types.h"

class SimObject;
class k2dSceneObject;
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
   // The owner when it is a scene object, else null: the scene's collision
   // processing asks it of every collision it handles, where a cast would
   // search the class hierarchy each time.
   virtual k2dSceneObject* getOwnerSceneObject() { return nullptr; }

protected:
   ~k2dPhysicsOwner() = default;
};
