// Waiting between frames ends early when a registered descriptor has input.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(InputWait, InputOnARegisteredDescriptorEndsTheWait)
{
   int ends[2];
   ASSERT_EQ(0, pipe(ends));
   ASSERT_EQ(1, write(ends[1], "x", 1));
   Platform::addWaitDescriptor(ends[0]);
   const U32 before = Platform::getRealMilliseconds();
   // Asked for a minute, it must come back long before.
   Platform::waitForInput(60000);
   EXPECT_LT(Platform::getRealMilliseconds() - before, 30000u);
   Platform::removeWaitDescriptor(ends[0]);
   close(ends[0]);
   close(ends[1]);
}
