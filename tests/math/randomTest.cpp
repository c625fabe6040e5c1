// Random generators: the Park-Miller step against a plain 64-bit reference,
// the seed rules, unit floats staying below 1, integer ranges, R250 against a
// golden list, and the three shared generators of a fresh process.
#include "math/processRandom.h"
#include "math/randomLCG.h"
#include "math/randomR250.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace
{

// The minimal standard step written the obvious way, in 64 bits.
S64 parkMillerStep(S64 state) { return state * 16807 % 2147483647; }

} // namespace

TEST(Random, LcgFollowsTheMinimalStandardStep)
{
   MRandomLCG one(1);
   EXPECT_EQ(one.nextInt(), 16807);
   EXPECT_EQ(one.nextInt(), 282475249);

   const S32 seeds[] = {1, 42, 127773, 127774, 2147483646, 987654321};
   for (S32 seed : seeds)
   {
      MRandomLCG generator(seed);
      S64 reference = seed;
      for (U32 i = 0; i < 1000; ++i)
      {
         reference = parkMillerStep(reference);
         ASSERT_EQ(generator.nextInt(), reference) << "seed " << seed << " draw " << i;
      }
   }
}

TEST(Random, EverySeedGivesUnitFloatsBelowOne)
{
   const struct
   {
      S32 seed;
      S32 state; // what the generator keeps
   } cases[] = {{0, 1},
                {-1, 1},
                {-5, 0x7ffffffb},
                {std::numeric_limits<S32>::max(), 1},
                {std::numeric_limits<S32>::min(), 1},
                {1, 1},
                {42, 42}};
   for (const auto& c : cases)
   {
      MRandomLCG generator(c.seed);
      EXPECT_EQ(generator.getState(), c.state) << c.seed;
      for (U32 i = 0; i < 1000; ++i)
      {
         const F32 value = generator.nextUnitFloat();
         ASSERT_GE(value, 0.0f) << "seed " << c.seed;
         ASSERT_LT(value, 1.0f) << "seed " << c.seed;
      }
   }

   MRandomLCG fortyTwo(42);
   EXPECT_EQ(fortyTwo.nextInt(), 705894);
   EXPECT_EQ(fortyTwo.nextInt(), 1126542223);
   EXPECT_EQ(fortyTwo.nextInt(), 1579310009);
}

TEST(Random, StateNextToTheModulusStaysBelowOne)
{
   MRandomLCG generator(739806647);
   EXPECT_EQ(generator.nextUnitFloat(), kLargestUnitFloat);
   EXPECT_EQ(generator.getState(), 2147483646);

   // Below the states that would round to 1, the plain product is kept.
   MRandomLCG one(1);
   EXPECT_EQ(one.nextUnitFloat(), 16807.0f / 2147483648.0f);
}

TEST(Random, RangedIntegers)
{
   MRandomLCG generator(42);
   EXPECT_EQ(generator.randomInRange(5, 5), 5);
   EXPECT_EQ(generator.getState(), 42); // equal bounds draw nothing
   EXPECT_EQ(generator.randomInRange(0, 5), 0);
   EXPECT_EQ(generator.randomInRange(0, 5), 1);
   EXPECT_EQ(generator.randomInRange(0, 5), 5);

   MRandomLCG swapped(42);
   MRandomLCG ordered(42);
   MRandomLCG full(42);
   for (U32 i = 0; i < 1000; ++i)
   {
      const S32 value = swapped.randomInRange(7, 2);
      ASSERT_EQ(value, ordered.randomInRange(2, 7));
      ASSERT_GE(value, 2);
      ASSERT_LE(value, 7);
      // The whole 32-bit range: min + draw, where the draw is below 2^31.
      const S32 wide = full.randomInRange(std::numeric_limits<S32>::min(), std::numeric_limits<S32>::max());
      ASSERT_EQ(S64(wide), S64(std::numeric_limits<S32>::min()) + full.getState());
   }
}

TEST(Random, R250MatchesItsGoldenSequence)
{
   // Worked out apart from this code, from the seeding and step rules.
   MRandomR250 generator(1);
   const S32 firstSix[] = {1265211465, 1102942504, 1422796899, 771759001, 537220799, 235110527};
   for (S32 expected : firstSix)
      EXPECT_EQ(generator.nextInt(), expected);
   for (U32 i = 6; i < 249; ++i)
      generator.nextInt();
   EXPECT_EQ(generator.nextInt(), 664260393); // the last word of the register
   EXPECT_EQ(generator.nextInt(), 8400);      // the index wrapped to 0
   for (U32 i = 251; i < 299; ++i)
      generator.nextInt();
   EXPECT_EQ(generator.nextInt(), 1441639013);

   MRandomR250 again(1);
   for (U32 i = 0; i < 1000; ++i)
   {
      const F32 value = again.nextUnitFloat();
      ASSERT_GE(value, 0.0f);
      ASSERT_LT(value, 1.0f);
   }
   EXPECT_EQ(again.getSeed(), 1);
}

TEST(Random, DefaultSeedChain)
{
   U32 source = 1376312589u;
   const U32 expected[] = {29377, 15336, 2525};
   for (U32 seed : expected)
   {
      source = defaultSeedAfter(source);
      EXPECT_EQ(source, seed);
   }
}

TEST(Random, ScriptSeedIsKeptAsGiven)
{
   setScriptRandomSeed(-5);
   EXPECT_EQ(getLastScriptRandomSeed(), -5);
   EXPECT_EQ(scriptRandom().getState(), 0x7ffffffb);
   setScriptRandomSeed(42);
   EXPECT_EQ(getLastScriptRandomSeed(), 42);
   EXPECT_EQ(scriptRandom().randomInRange(0, 5), 0);
   EXPECT_EQ(scriptRandom().randomInRange(0, 5), 1);
   EXPECT_EQ(scriptRandom().randomInRange(0, 5), 5);
}

TEST(RandomDeathTest, FreshProcessTakesTheFirstSeedsInOrder)
{
   // The threadsafe style re-runs the binary for this test alone, so the
   // generators are seen as static construction left them.
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(
      {
         const bool inOrder = generalRandom().getState() == 29377 && scriptRandom().getState() == 15336 &&
                              platformRandom().getState() == 2525 && getLastScriptRandomSeed() == 1376312589;
         std::exit(inOrder ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
