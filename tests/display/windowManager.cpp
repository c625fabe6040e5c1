// Starting and ending openbox for one case, and the fixture of cases run on
// each desktop.
#include "windowManager.h"

#include "support/scratchFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; start() passes it on so that openbox inherits
// $DISPLAY.
extern char** environ;

WindowManager::~WindowManager()
{
   stop();
}

bool WindowManager::start()
{
   stop();
   // Openbox runs its start-up command once it manages the screen.
   static ScratchFolder folder;
   const std::string ready = folder / "ready";
   // The folder is static, so a file left by an earlier start would end the wait below at once.
   unlink(ready.c_str());
   const std::string startup = "touch " + ready;
   std::vector<std::string> words = {"openbox", "--sm-disable", "--startup", startup};
   std::vector<char*> arguments;
   // These pointers lead into the strings of words, which must stay unchanged until the spawn.
   for (std::string& word : words)
      arguments.push_back(word.data());
   arguments.push_back(nullptr);
   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
   posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
   const int spawned = posix_spawnp(&mPid, "openbox", &actions, nullptr, arguments.data(), environ);
   posix_spawn_file_actions_destroy(&actions);
   if (spawned != 0)
   {
      mPid = -1;
      mError = "openbox is not installed";
      return false;
   }
   struct stat status;
   for (int attempt = 0; attempt < 500; ++attempt)
   {
      if (stat(ready.c_str(), &status) == 0)
         return true;
      int exitStatus = 0;
      // With WNOHANG this gives 0 while openbox runs; its pid means it has ended and been reaped,
      // so stop() must not signal that pid again.
      if (waitpid(mPid, &exitStatus, WNOHANG) == mPid)
      {
         mPid = -1;
         mError = "openbox ended at its start";
         return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
   stop();
   mError = "openbox did not manage the screen within 5 s";
   return false;
}

void WindowManager::stop()
{
   // kill() takes 0 or a negative pid as a group of processes, -1 as every one it may signal.
   if (mPid <= 0)
      return;
   kill(mPid, SIGTERM);
   // Blocks until openbox has ended, and reaps it.
   waitpid(mPid, nullptr, 0);
   mPid = -1;
}

void EachDesktopFixture::SetUp()
{
   DisplayFixture::SetUp();
   // A skip in the base SetUp() returns only from that function.
   if (IsSkipped())
      return;
   if (GetParam() == Desktop::Openbox && !mWindowManager.start())
      GTEST_SKIP() << mWindowManager.error();
}

void EachDesktopFixture::TearDown()
{
   mWindowManager.stop();
   DisplayFixture::TearDown();
}
