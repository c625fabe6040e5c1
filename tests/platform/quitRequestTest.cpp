// Quit requests: reported once, and from SIGINT or SIGTERM too, where a
// second signal ends the process at once.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

TEST(QuitRequest, IsReportedOnce)
{
   EXPECT_FALSE(Platform::takeQuitRequest());
   Platform::requestQuit(0);
   EXPECT_TRUE(Platform::takeQuitRequest());
   EXPECT_FALSE(Platform::takeQuitRequest());
}

TEST(QuitRequestDeathTest, AFirstSignalAsksToQuitAndASecondEndsTheProcess)
{
   EXPECT_EXIT(
      {
         Platform::installQuitSignals();
         std::raise(SIGTERM);
         if (!Platform::takeQuitRequest())
            _exit(2);
         std::raise(SIGINT);
         _exit(3);
      },
      testing::KilledBySignal(SIGINT), "");
}
