// The R250 shift-register generator (x[n] = x[n-250] ^ x[n-147]), available
// beside the Park-Miller one.
#pragma once

#include "math/randomGenerator.h"

class MRandomR250 : public MRandomGenerator
{
public:
   // Seeded from the process's default-seed source.
   MRandomR250();
   explicit MRandomR250(S32 seed);

   // Fills the register from a Park-Miller generator with that seed.
   void setSeedValue(S32 seed) override;
   // 31 bits.
   S32 nextInt() override;

   S32 getSeed() const { return mSeed; }

private:
   static constexpr U32 kWordCount = 250;
   static constexpr U32 kTap = 103;

   S32 mSeed = 0;
   U32 mWords[kWordCount] = {};
   U32 mIndex = 0;
};
