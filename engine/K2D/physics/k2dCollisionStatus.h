// k2dCollisionStatus: what one collision test between a source body (the
// mover) and a destination body found, read by the response and by the
// owners' collision callbacks. It is copied whole into candidate lists and
// contact histories, so it holds no owning members.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

class k2dPhysics;
class k2dPhysicsOwner;

struct k2dCollisionStatus
{
   static constexpr U32 MaxContacts = 2;

   // Set by every response step and by overlap resolution.
   bool resolved = false;
   bool collided = false;
   // The shapes already overlapped at the start of the step.
   bool overlapped = false;
   // Which sides the response may change; set by the caller.
   bool solveSource = false;
   bool solveDestination = false;
   // Null for bare records and for world-limit walls.
   k2dPhysicsOwner* sourceObject = nullptr;
   k2dPhysicsOwner* destinationObject = nullptr;
   k2dPhysics* sourcePhysics = nullptr;
   k2dPhysics* destinationPhysics = nullptr;
   // Unit vector from the destination towards the source: the direction the
   // source is pushed out along.
   Point2F normal;
   // time / elapsed; 0 for overlaps the circle tests find.
   F32 timeFraction = 0;
   // Seconds to impact; for an overlap the negative penetration depth.
   F32 time = 0;
   F32 elapsed = 0;
   U32 contactCount = 0;
   // World points on the source and the matching points on the destination.
   Point2F sourceContacts[MaxContacts];
   Point2F destinationContacts[MaxContacts];
};
