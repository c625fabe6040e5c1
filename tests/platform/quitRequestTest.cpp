// Quit requests: reported once, and from SIGINT or SIGTERM too, where a
// second signal ends the process at once when it comes a second or more after
// the first; copies sent together count once.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

TEST(QuitRequest, IsReportedOnce)
{
   EXPECT_FALSE(Platform::takeQuitRequest());
   Platform::requestQuit(0);
   EXPECT_TRUE(Platform::takeQuitRequest());
   EXPECT_FALSE(Platform::takeQuitRequest());
}

TEST(QuitRequestDeathTest, AFirstSignalAsksToQuitAndASecondASecondLaterEndsTheProcess)
{
   EXPECT_EXIT(
      {
         Platform::installQuitSignals();
         // As timeout sends them: to the process, then to its group.
         std::raise(SIGTERM);
         std::raise(SIGTERM);
         std::raise(SIGINT);
         if (!Platform::takeQuitRequest())
            _exit(2);
         if (Platform::takeQuitRequest())
            _exit(3);
         std::this_thread::sleep_for(std::chrono::milliseconds(1100));
         std::raise(SIGINT);
         _exit(4);
      },
      testing::KilledBySignal(SIGINT), "");
}
