// The Park-Miller minimal standard generator, used everywhere in the engine.
#pragma once

#include "math/randomGenerator.h"

class MRandomLCG : public MRandomGenerator
{
public:
   // Seeded from the process's default-seed source.
   MRandomLCG();
   explicit MRandomLCG(S32 seed);

   // Keeps the seed's low 31 bits; 0 and 2^31 - 1, the step's fixed points,
   // become 1. So every state stays in 1 .. 2^31 - 2.
   void setSeedValue(S32 seed) override;
   S32 nextInt() override;

   // An integer in [min, max] (the bounds in either order).
   S32 randomInRange(S32 min, S32 max);

   S32 getState() const { return mState; }

private:
   S32 mState = 1;
};
