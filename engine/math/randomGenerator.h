// The interface of the engine's random generators: seeding, the next integer,
// and the next float in [0, 1).
#pragma once

#include "platform/types.h"

class MRandomGenerator
{
public:
   virtual void setSeedValue(S32 seed) = 0;
   virtual S32 nextInt() = 0;
   // The next integer taken as unsigned, times 2^-31; never 1 or more.
   virtual F32 nextUnitFloat();
   virtual ~MRandomGenerator() = default;
};

// The largest float below 1: what a unit draw that would round up to 1 gives.
constexpr F32 kLargestUnitFloat = 0.99999994f;

// The default seed that follows the given state of the default-seed source.
U32 defaultSeedAfter(U32 source);
