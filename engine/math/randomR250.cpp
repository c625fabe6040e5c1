// R250 seeding and step.
#include "math/randomR250.h"

#include "math/processRandom.h"
#include "math/randomLCG.h"

MRandomR250::MRandomR250()
{
   setSeedValue(S32(nextDefaultSeed()));
}

MRandomR250::MRandomR250(S32 seed)
{
   setSeedValue(seed);
}

void MRandomR250::setSeedValue(S32 seed)
{
   mSeed = seed;
   MRandomLCG filler(seed);
   for (U32& word : mWords)
      word = U32(filler.nextInt());
   for (U32& word : mWords)
      if (U32(filler.nextInt()) > 0x40000000u)
         word |= 0x80000000u;
   // One word in every seven gets a leading one at a distinct bit, which keeps
   // the 32 bit columns linearly independent.
   for (U32 k = 0; k < 32; ++k)
   {
      U32& word = mWords[3 + 7 * k];
      word = (word & (0xffffffffu >> k)) | (0x80000000u >> k);
   }
   mIndex = 0;
}

S32 MRandomR250::nextInt()
{
   const U32 i = mIndex;
   const U32 j = i < kWordCount - kTap ? i + kTap : i - (kWordCount - kTap);
   mWords[i] ^= mWords[j];
   mIndex = (i + 1) % kWordCount;
   return S32(mWords[i] >> 1);
}
