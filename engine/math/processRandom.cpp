// The default-seed source, the three shared generators and the script seed.
#include "math/processRandom.h"

#include "math/randomSeedJournal.h"

namespace
{
   constexpr U32 kInitialSeedSource = 1376312589u;

   U32 gDefaultSeedSource = kInitialSeedSource;
   S32 gLastScriptSeed = S32(kInitialSeedSource);

   U32 takeDefaultSeed()
   {
      gDefaultSeedSource = defaultSeedAfter(gDefaultSeedSource);
      return gDefaultSeedSource;
   }

   // Members are constructed in declaration order, each taking the next seed
   // of the chain: 29377, 15336, 2525 on every run.
   struct SharedGenerators
   {
      MRandomLCG general{S32(takeDefaultSeed())};
      MRandomLCG script{S32(takeDefaultSeed())};
      MRandomLCG platform{S32(takeDefaultSeed())};
   };

   SharedGenerators& sharedGenerators()
   {
      static SharedGenerators generators;
      return generators;
   }

   // Made during static construction like every other static, but first of
   // all generators whatever the link order, because nextDefaultSeed makes them.
   [[maybe_unused]] const SharedGenerators& gMadeAtStart = sharedGenerators();
}

U32 nextDefaultSeed()
{
   sharedGenerators();
   return takeDefaultSeed();
}

MRandomLCG& generalRandom() { return sharedGenerators().general; }
MRandomLCG& scriptRandom() { return sharedGenerators().script; }
MRandomLCG& platformRandom() { return sharedGenerators().platform; }

void setScriptRandomSeed(S32 seed)
{
   gLastScriptSeed = journalRandomSeed(seed);
   scriptRandom().setSeedValue(gLastScriptSeed);
}

S32 getLastScriptRandomSeed() { return gLastScriptSeed; }
