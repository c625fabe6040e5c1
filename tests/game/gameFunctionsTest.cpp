// Script functions of the application whose effects lie outside the console
// output: the compile-time text's form, and a journal that must not be made.
#include "console/console.h"
#include "platform/gameInterface.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <unistd.h>

TEST(GameFunctions, TheCompileTimeReadsLikeDec16_2011At11_07_12)
{
   const char* argv[] = {"getCompileTimeString"};
   const std::string text = Con::executeFunction(1, argv);
   EXPECT_TRUE(std::regex_match(text, std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4} at [0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << text;
}

TEST(GameFunctions, AJournalIsNotRecordedOutsideTheWritableFolders)
{
   ScratchFolder folder;
   char previous[4096];
   const std::string back = getcwd(previous, sizeof(previous));
   ASSERT_EQ(0, chdir(folder.path().c_str()));

   const GameInterface::JournalMode mode = Game->journalMode();
   Con::evaluateText("saveJournal(\"/proc/self/refused.jrn\");");
   EXPECT_EQ(mode, Game->journalMode());

   EXPECT_EQ(0, chdir(back.c_str()));
}
