// The device's gamma arithmetic through a GL context holding a ramp.
#include "platform/gammaRamp.h"
#include "platform/glContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Keeps a gamma ramp in three vectors of 256 entries, so the tests can set a ramp and read its
// exponent, or apply an exponent and look at the entries written. Clearing hasRamp makes both
// directions fail without touching any buffer, as for a device with no ramp.
class RampContext : public HeadlessGlContext
{
public:
   std::vector<U16> red = std::vector<U16>(256), green = std::vector<U16>(256), blue = std::vector<U16>(256);
   bool hasRamp = true;

   bool readGammaRamp(U16* r, U16* g, U16* b) override
   {
      if (!hasRamp)
         return false;
      std::copy(red.begin(), red.end(), r);
      std::copy(green.begin(), green.end(), g);
      std::copy(blue.begin(), blue.end(), b);
      return true;
   }
   bool writeGammaRamp(const U16* r, const U16* g, const U16* b) override
   {
      if (!hasRamp)
         return false;
      red.assign(r, r + 256);
      green.assign(g, g + 256);
      blue.assign(b, b + 256);
      return true;
   }
};

TEST(GammaRamp, TheIdentityRampReadsJustBelowOne)
{
   RampContext context;
   // Entry i is 257 * i, from 0 up to 65535 at 255. That lies slightly above the ramp written for
   // exponent 1, so the exponent read is a little below one.
   for (S32 i = 0; i < 256; ++i)
      context.red[i] = U16(257 * i);
   F32 gamma = 0.0f;
   ASSERT_TRUE(GammaRamp::readGammaCorrection(context, gamma));
   EXPECT_NEAR(gamma, 0.98206f, 0.0001f);
}

TEST(GammaRamp, ApplyingOneWritesTheStraightRampToEveryColour)
{
   RampContext context;
   ASSERT_TRUE(GammaRamp::applyGammaCorrection(context, 1.0f));
   // Entry i is 256 * i - 1, held at 0 for the first: 1 gives 255, 2 gives 511, and 255 gives
   // 65279.
   EXPECT_EQ(std::vector<U16>(context.red.begin(), context.red.begin() + 5), (std::vector<U16>{0, 255, 511, 767, 1023}));
   EXPECT_EQ(context.red[255], 65279);
   EXPECT_EQ(context.green, context.red);
   EXPECT_EQ(context.blue, context.red);
}

TEST(GammaRamp, AnAppliedExponentReadsBack)
{
   RampContext context;
   for (F32 gamma : {0.3f, 0.8f, 1.5f})
   {
      ASSERT_TRUE(GammaRamp::applyGammaCorrection(context, gamma));
      F32 read = 0.0f;
      ASSERT_TRUE(GammaRamp::readGammaCorrection(context, read));
      // Entries are whole 16-bit numbers, so the exponent comes back only approximately.
      EXPECT_NEAR(read, gamma, 0.01f);
   }
}

TEST(GammaRamp, ARampOfOnlyBlackAndWhiteOrNoneReadsNothing)
{
   RampContext context;
   // Black and full white stay the same under any positive exponent, so these entries say nothing
   // about gamma.
   std::fill(context.red.begin(), context.red.end(), 65535);
   context.red[0] = 0;
   context.red[7] = 0;
   // A marker value: the failed reads below must leave it unchanged.
   F32 gamma = 42.0f;
   EXPECT_FALSE(GammaRamp::readGammaCorrection(context, gamma));
   context.hasRamp = false;
   EXPECT_FALSE(GammaRamp::readGammaCorrection(context, gamma));
   EXPECT_FALSE(GammaRamp::applyGammaCorrection(context, 1.0f));
   EXPECT_EQ(gamma, 42.0f);
}
} // namespace
