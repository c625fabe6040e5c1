// The single-instance lock: claims by this process and by another, release
// at shut-down, lock names that can't leave the lock folder, and the folder
// taken when the system gives no run-time folder.
#include "platform/platform.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Points the lock folder at a scratch folder of the test's own, then claims names through
// Platform's static functions, in this process or in a forked child. Claims belong to the process
// and not to the fixture, so TearDown gives them back before the next test starts. Path tests only
// ask where a lock would lie. Tests that read a lock's mode must claim it first, because the claim
// creates the file.
class SingleInstance : public ::testing::Test
{
protected:
   void SetUp() override
   {
      mEnvironment.set("XDG_RUNTIME_DIR", mFolder.path());
   }
   void TearDown() override { Platform::releaseSingleInstance(); }

   // What a claim of the name made by a child process answers.
   static bool claimedByAnotherProcess(const char* name)
   {
      const pid_t child = fork();
      // The child inherits the environment and so the same lock folder. It leaves through _exit,
      // which runs no destructors or exit handlers of the copied test process.
      if (child == 0)
         _exit(Platform::claimSingleInstance(name) ? 0 : 1);
      // If waitpid fails, -1 stays; its low seven bits aren't zero, so WIFEXITED is false and the
      // answer is false.
      int status = -1;
      waitpid(child, &status, 0);
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
   }

   ScratchFolder mFolder;
   // Destroyed before mFolder, which its variables point into.
   ScopedEnvironment mEnvironment;
};

TEST_F(SingleInstance, ANameIsHeldByOneClaimUntilShutDown)
{
   EXPECT_TRUE(Platform::claimSingleInstance("Vespirel"));
   EXPECT_FALSE(Platform::claimSingleInstance("Vespirel"));
   EXPECT_FALSE(claimedByAnotherProcess("Vespirel"));
   EXPECT_TRUE(Platform::claimSingleInstance("Another game"));
   Platform::releaseSingleInstance();
   EXPECT_TRUE(claimedByAnotherProcess("Vespirel"));
   // The child released nothing itself, so this passes only because a claim ends with its process.
   EXPECT_TRUE(Platform::claimSingleInstance("Vespirel"));
}

TEST_F(SingleInstance, LockNamesStayInTheLockFolderAndDistinct)
{
   const std::string folder = mFolder.path() + "/";
   for (const char* name : {"../x", "a/b", "a_b", "", "\xC3\xA9t\xC3\xA9"})
   {
      const std::string path = Platform::singleInstanceLockPath(name);
      SCOPED_TRACE(path);
      ASSERT_EQ(0u, path.find(folder));
      // The search starts behind the folder's own slash, so a hit would mean a sub-folder.
      EXPECT_EQ(std::string::npos, path.find('/', folder.size()));
   }
   EXPECT_NE(Platform::singleInstanceLockPath("a/b"), Platform::singleInstanceLockPath("a_b"));
   EXPECT_EQ(folder + "korval-a%2Fb.lock", Platform::singleInstanceLockPath("a/b"));
   EXPECT_TRUE(Platform::claimSingleInstance("a/b"));
   EXPECT_TRUE(Platform::claimSingleInstance("a_b"));
   struct stat info;
   ASSERT_EQ(0, stat(Platform::singleInstanceLockPath("a/b").c_str(), &info));
   EXPECT_EQ(0600u, info.st_mode & 0777);
}

TEST_F(SingleInstance, NamesLongerThan200BytesOnceEncodedAreRefused)
{
   const std::string plain(200, 'n');
   EXPECT_FALSE(Platform::singleInstanceLockPath(plain.c_str()).empty());
   // 199 bytes as given, but the slash becomes the three bytes %2F: 198 + 3 = 201.
   const std::string encodedTooLong = std::string(198, 'n') + "/";
   EXPECT_TRUE(Platform::singleInstanceLockPath(encodedTooLong.c_str()).empty());
   EXPECT_FALSE(Platform::claimSingleInstance(encodedTooLong.c_str()));
}

TEST_F(SingleInstance, WithoutARunTimeFolderAPrivateFolderInTheTemporaryOneHoldsTheLocks)
{
   mEnvironment.unset("XDG_RUNTIME_DIR");
   mEnvironment.set("TMPDIR", mFolder.path());
   const std::string own = mFolder / ("korval-" + std::to_string(getuid()));
   EXPECT_EQ(own + "/korval-game.lock", Platform::singleInstanceLockPath("game"));
   struct stat info;
   // Nothing has been claimed yet: asking for the path was enough to create the folder.
   ASSERT_EQ(0, stat(own.c_str(), &info));
   EXPECT_EQ(0700u, info.st_mode & 0777);

   // A folder others may write in is not ours to trust.
   ASSERT_EQ(0, chmod(own.c_str(), 0777));
   EXPECT_TRUE(Platform::singleInstanceLockPath("game").empty());
   EXPECT_FALSE(Platform::claimSingleInstance("game"));
}
} // namespace
