// Shared by the console tests: start-up and scratch folders.
#include "consoleTestSupport.h"

#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
::testing::Environment* const gConsoleTestSupportEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace

WorkingFolder::WorkingFolder()
{
   // Read before chdir below, because afterwards the process no longer knows where it came from.
   char previous[4096];
   mPrevious = getcwd(previous, sizeof(previous));
   EXPECT_EQ(0, chdir(mFolder.path().c_str()));
}

WorkingFolder::~WorkingFolder()
{
   // The body runs before the members are destroyed, so the process has left the folder by the
   // time mFolder goes.
   EXPECT_EQ(0, chdir(mPrevious.c_str()));
}

bool WorkingFolder::exists(const std::string& name) const
{
   return access((mFolder / name).c_str(), F_OK) == 0;
}

U64 logLineMark()
{
   return Con::logLinesAdded();
}

std::vector<std::string> logBufferLinesFrom(U64 mark)
{
   const ConsoleLogLine* lines;
   U32 count;
   Con::lockLogBuffer(lines, count);
   const U64 oldest = Con::oldestLogLineNumber();
   std::vector<std::string> result;
   // Index 0 holds the line numbered oldest: with oldest 10, mark 12 starts at index 2, and mark 5
   // starts at 0. The texts are copied while the lock is held.
   for (U64 i = mark > oldest ? mark - oldest : 0; i < count; ++i)
      result.push_back(lines[i].text);
   Con::unlockLogBuffer();
   return result;
}

const ConsoleLogLine* logBufferLine(U64 mark)
{
   const ConsoleLogLine* lines;
   U32 count;
   Con::lockLogBuffer(lines, count);
   Con::unlockLogBuffer();
   const U64 oldest = Con::oldestLogLineNumber();
   // The first test must stay in front: both numbers are unsigned, so mark - oldest would wrap for
   // a dropped line.
   return mark >= oldest && mark - oldest < count ? &lines[mark - oldest] : nullptr;
}

unsigned logBufferCount()
{
   const ConsoleLogLine* lines;
   U32 count;
   Con::lockLogBuffer(lines, count);
   Con::unlockLogBuffer();
   return count;
}
