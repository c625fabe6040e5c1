// k2dCollisionModes: how a 2-D body finds its collisions and how it answers
// them. Body definitions hold them; the physics record takes them as its own
// names (k2dPhysics::DetectPolygon ...).
#pragma once

#include "platform/types.h"

struct k2dCollisionModes
{
   enum CollisionDetectionMode : S32
   {
      DetectFull = 0,
      DetectCircle = 1,
      DetectPolygon = 2,
      DetectCustom = 3,
      DetectModeCount = 4
   };
   enum CollisionResponseMode : S32
   {
      // World-limit walls: no response of their own.
      ResponseNone = 0,
      ResponseRigid = 1,
      ResponseBounce = 2,
      ResponseClamp = 3,
      ResponseSticky = 4,
      ResponseKill = 5,
      ResponseCustom = 6,
      ResponseModeCount = 7
   };
};
