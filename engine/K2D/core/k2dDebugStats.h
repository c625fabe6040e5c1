// k2dDebugStats: the per-tick counters of one scene, kept for the tick under
// way and the tick before it. The scene fills the render and container
// counters, its objects the collision counters, particle objects the
// particle counters; a scene window's debug banner shows them.
#pragma once

#include "platform/types.h"

struct k2dDebugStats
{
   U32 potentialRenders = 0;
   U32 actualRenders = 0;
   F32 renderHitPercentage = 0;
   U32 sortedObjects = 0;
   U32 spareCounter = 0;
   U32 potentialCollisions = 0;
   U32 actualCollisions = 0;
   F32 collisionHitPercentage = 0;
   U32 contacts = 0;
   U32 freeParticles = 0;
   U32 usedParticles = 0;
   U32 binRelocations = 0;
   U32 binSearches = 0;
   U32 binCollisions = 0;

   void clearCounters() { *this = k2dDebugStats(); }
};
