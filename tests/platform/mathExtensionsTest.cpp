// Which matrix multiply the math initialisation chooses for processor
// properties and mathInit's words.
#include "platform/mathExtensions.h"
#include "platform/processor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Sets the detected processor properties by hand, passes mathInit a list of words and checks which
// multiply it returns. This makes the choice independent of the machine the test runs on. The
// properties are a global, so they are saved before each test and restored after it, and what is
// printed to standard error is captured.
class MathExtensionsTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      saved = gProcessorInfo;
      ::testing::internal::CaptureStderr();
   }
   void TearDown() override
   {
      // Fetching the text also ends the capture, which must happen before another one can start.
      printed = ::testing::internal::GetCapturedStderr();
      gProcessorInfo = saved;
   }

   MatrixMultiplyVariant run(U32 detected, std::vector<const char*> words)
   {
      gProcessorInfo.properties = detected;
      // An empty list passes a count of 0, and the choice then follows the detected properties
      // alone.
      return mathInit(S32(words.size()), words.data());
   }

   ProcessorInfo saved;
   std::string printed;
};

const U32 amdWith3DNow = ProcessorPortable | ProcessorFPU | ProcessorMMX | Processor3DNow;
const U32 everything = amdWith3DNow | ProcessorSSE;

TEST_F(MathExtensionsTest, ChoosesTheMultiplyFromRequestedAndDetectedProperties)
{
   using V = MatrixMultiplyVariant;
   const struct
   {
      U32 detected;
      std::vector<const char*> words;
      V expected;
   } cases[] = {
      {amdWith3DNow, {}, V::ThreeDNow},
      {amdWith3DNow, {"MMX", "3DNOW"}, V::ThreeDNow},
      {amdWith3DNow, {"mmx", "3dnow"}, V::ThreeDNow},
      {amdWith3DNow, {"3DNOW"}, V::Portable},           // 3DNow only counts on top of MMX
      {amdWith3DNow, {"SSE"}, V::Portable},             // not detected, so not installed
      {amdWith3DNow, {"detect", "SSE"}, V::ThreeDNow},  // words after DETECT are ignored
      {amdWith3DNow, {"bogus", "MMX", "3DNOW"}, V::ThreeDNow},
      {everything, {}, V::Sse},                         // SSE replaces 3DNow
      {everything, {"MMX", "3DNOW", "SSE"}, V::Sse},
      {everything, {"C", "FPU"}, V::Portable},
      {ProcessorPortable, {"SSE", "MMX", "3DNOW"}, V::Portable},
   };
   // A multiply needs its property both requested and detected: C and FPU on a processor with
   // everything still give the portable one, and unknown words are skipped.
   for (const auto& c : cases)
      EXPECT_EQ(run(c.detected, c.words), c.expected) << c.words.size() << " words, detected " << c.detected;
}

} // namespace
