// Waiting between frames ends early when a registered descriptor has input,
// or when another thread wakes it; the waiting thread doesn't wake itself.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace
{
// Milliseconds a wait asked for ms took.
U32 timedWait(U32 ms)
{
   const U32 before = Platform::getRealMilliseconds();
   Platform::waitForInput(ms);
   return Platform::getRealMilliseconds() - before;
}
} // namespace

TEST(InputWait, InputOnARegisteredDescriptorEndsTheWait)
{
   int ends[2];
   ASSERT_EQ(0, pipe(ends));
   ASSERT_EQ(1, write(ends[1], "x", 1));
   Platform::addWaitDescriptor(ends[0]);
   // Asked for a minute, it must come back long before.
   EXPECT_LT(timedWait(60000), 30000u);
   Platform::removeWaitDescriptor(ends[0]);
   close(ends[0]);
   close(ends[1]);
}

TEST(InputWait, AnotherThreadWakesTheWaitButTheWaitingThreadDoesNot)
{
   // This thread becomes the one that waits.
   Platform::waitForInput(1);
   Platform::wakeWaitingThread();
   EXPECT_GE(timedWait(200), 150u);

   std::thread other([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Platform::wakeWaitingThread();
   });
   EXPECT_LT(timedWait(60000), 30000u);
   other.join();

   // A wake that comes before the wait ends the next one.
   std::thread early([] { Platform::wakeWaitingThread(); });
   early.join();
   EXPECT_LT(timedWait(60000), 30000u);
}
