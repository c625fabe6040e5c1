// The entry script: which script runs, and the folders it leaves behind.
#include "console/console.h"
#include "game/gameStartUp.h"
#include "platform/platformPaths.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace
{
// Runs the entry script from inside a scratch folder and comes back.
class EntryScriptTest : public testing::Test
{
protected:
   // Saves the working folder and the main script folder, because a run of the entry script
   // changes both for the whole process.
   void SetUp() override
   {
      char previous[4096];
      mPrevious = getcwd(previous, sizeof(previous));
      mPreviousMain = Platform::getMainScriptDirectory();
      ASSERT_EQ(0, chdir(mFolder.path().c_str()));
   }
   void TearDown() override
   {
      Platform::setMainScriptDirectory(mPreviousMain.c_str());
      EXPECT_EQ(0, chdir(mPrevious.c_str()));
   }

   bool run(std::vector<const char*> arguments)
   {
      // Element 0 takes the program's name, so a case lists just what follows it on the command
      // line.
      arguments.insert(arguments.begin(), "korval");
      return runEntryScript(S32(arguments.size()), arguments.data());
   }

   std::string ranScript() { return Con::readVariable("EntryScriptTest::ran"); }

   ScratchFolder mFolder;
   std::string mPrevious;
   std::string mPreviousMain;
};
} // namespace

TEST_F(EntryScriptTest, TheFolderOfTheScriptThatRanBecomesMainAndWorkingFolder)
{
   struct Case
   {
      std::vector<const char*> arguments;
      const char* ran;
      const char* folder;
   };
   mFolder.writeFile("main.cs", "$EntryScriptTest::ran = \"main\";");
   mFolder.writeFile("game/main.cs", "$EntryScriptTest::ran = \"game main\";");
   mFolder.writeFile("game/scripts/start.cs", "$EntryScriptTest::ran = \"start\";");
   // A script that doesn't exist falls back to main.cs. After "-project" the script's path counts
   // from the project folder: "game" with "scripts/start.cs" ends in "/game/scripts".
   const Case cases[] = {
      {{}, "main", ""},
      {{"game/scripts/start.cs"}, "start", "/game/scripts"},
      {{"missing.cs"}, "main", ""},
      {{"-project", "game"}, "game main", "/game"},
      {{"-project", "game", "scripts/start.cs"}, "start", "/game/scripts"},
   };
   for (const Case& test : cases)
   {
      // The run before left the process in its script's folder, where a relative argument such as
      // "game" would no longer be found.
      ASSERT_EQ(0, chdir(mFolder.path().c_str()));
      // Emptied so that a case that ran no script can't pass on the value of the one before.
      Con::writeVariable("EntryScriptTest::ran", "");
      ASSERT_TRUE(run(test.arguments));
      const std::string folder = mFolder.path() + test.folder;
      EXPECT_EQ(test.ran, ranScript());
      EXPECT_EQ(folder, Platform::getMainScriptDirectory());
      EXPECT_EQ(folder, Platform::getWorkingDirectory());
   }
}

TEST_F(EntryScriptTest, AProjectFolderThatCantBeEnteredRunsNothing)
{
   // A main.cs is there to run, so a wrong fallback to it would show in the variable.
   mFolder.writeFile("main.cs", "$EntryScriptTest::ran = \"main\";");
   Con::writeVariable("EntryScriptTest::ran", "");
   EXPECT_FALSE(run({"-project", "missing"}));
   EXPECT_EQ("", ranScript());
   EXPECT_EQ(mFolder.path(), Platform::getWorkingDirectory());
}
