// The profiler's script functions, called through the console's call entry as
// scripts call them: each reaches the profiler, and its requests take effect
// when the outermost zone is left.
#include "console/console.h"
#include "platform/platformPaths.h"
#include "platform/profiler.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The first entry is the function's own name and the rest are its arguments, as text, the way a
// script passes them.
void call(std::vector<const char*> argv)
{
   Con::executeFunction(S32(argv.size()), argv.data());
}

// Leaving an outermost zone applies what was requested.
void settle()
{
   PROFILE_SCOPE(ProfilerFunctionsSettle);
}

// This zone and the next share the prefix "ProfilerFunctions" and part at the letter after it, so
// "ProfilerFunctionsM*" matches only this one.
void marked()
{
   PROFILE_SCOPE(ProfilerFunctionsMarked);
}

void other()
{
   PROFILE_SCOPE(ProfilerFunctionsOther);
}

// Looks at the root's direct children only, so it finds zones that were entered as the outermost
// one.
ProfilerNode* topNode(const char* name)
{
   for (ProfilerNode* node = Profiler::get()->getRoot()->firstChild; node; node = node->nextSibling)
      if (std::string(node->zone->name) == name)
         return node;
   return nullptr;
}

// Compares the end of each line, since a dump line has figures before the zone's name. The length
// is checked first because the subtraction would wrap on a shorter line.
bool contains(const std::vector<std::string>& lines, const std::string& ending)
{
   return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0;
   });
}

class ProfilerFunctions : public testing::Test
{
protected:
   void SetUp() override
   {
      ASSERT_NE(Profiler::get(), nullptr);
      call({"profilerEnable", "1"});
      // Recording starts only once this zone is left, so the two zones must be entered after it to
      // be recorded.
      settle();
      ASSERT_TRUE(Profiler::get()->isEnabled());
      marked();
      other();
   }
   void TearDown() override
   {
      // A silenced marker stays silenced after its test, so the whole prefix is switched on again.
      call({"profilerMarkerEnable", "ProfilerFunctions*", "1"});
      call({"profilerEnable", "0"});
      settle();
      EXPECT_FALSE(Profiler::get()->isEnabled());
   }
};
} // namespace

TEST_F(ProfilerFunctions, EnableRecordsAndResetForgets)
{
   ASSERT_NE(topNode("ProfilerFunctionsMarked"), nullptr);
   ASSERT_NE(topNode("ProfilerFunctionsOther"), nullptr);

   // No zone is open here, so the nodes are gone at once, without a settle.
   call({"profilerReset"});
   EXPECT_EQ(topNode("ProfilerFunctionsMarked"), nullptr);
   EXPECT_EQ(topNode("ProfilerFunctionsOther"), nullptr);
   // The request to record still stands.
   settle();
   EXPECT_TRUE(Profiler::get()->isEnabled());
}

TEST_F(ProfilerFunctions, MarkerEnableSilencesZonesByPrefix)
{
   call({"profilerMarkerEnable", "ProfilerFunctionsM*", "false"});
   // Changing a marker also drops what was recorded so far, so the zones have to run again before
   // the check.
   EXPECT_EQ(Profiler::get()->getRoot()->firstChild, nullptr);
   settle();
   marked();
   other();
   EXPECT_EQ(topNode("ProfilerFunctionsMarked"), nullptr);
   EXPECT_NE(topNode("ProfilerFunctionsOther"), nullptr);
}

TEST_F(ProfilerFunctions, DumpPrintsToTheConsole)
{
   OutputCapture capture;
   call({"profilerDump"});
   // The dump is printed when this zone ends; the capture has to be listening by then.
   settle();
   const std::vector<std::string> lines = capture.texts();
   ASSERT_FALSE(lines.empty());
   EXPECT_EQ(lines.front(), "Profiler Data Dump:");
   EXPECT_TRUE(contains(lines, " ProfilerFunctionsOther")) << lines.size();
}

TEST_F(ProfilerFunctions, DumpToFileWritesTheFileInsteadOfTheConsole)
{
   ScratchFolder folder;
   StringEntry working = Platform::getWorkingDirectory();
   ASSERT_TRUE(Platform::setWorkingDirectory(folder.path().c_str()));
   OutputCapture capture;
   {
      // As in a frame: both requests wait for the outermost zone to end, and
      // the later one wins.
      PROFILE_SCOPE(ProfilerFunctionsFrame);
      call({"profilerDump"});
      call({"profilerDumpToFile", "./dump.txt"});
   }
   // Only after the block: "./dump.txt" is written as the zone ends and must still land in the
   // scratch folder.
   Platform::setWorkingDirectory(working);

   EXPECT_EQ(capture.texts(), std::vector<std::string>());
   const std::string text = folder.readFile("dump.txt");
   // rfind from position 0 can match only at the very start, so the file must begin with the
   // heading.
   EXPECT_EQ(text.rfind("Profiler Data Dump:\n", 0), 0u) << text;
   EXPECT_NE(text.find(" ProfilerFunctionsOther\n"), std::string::npos) << text;
}
