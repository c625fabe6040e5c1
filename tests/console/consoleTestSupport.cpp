// Shared by the console tests: start-up and scratch folders.
#include "consoleTestSupport.h"

#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace

WorkingFolder::WorkingFolder()
{
   char previous[4096];
   mPrevious = getcwd(previous, sizeof(previous));
   EXPECT_EQ(0, chdir(mFolder.path().c_str()));
}

WorkingFolder::~WorkingFolder()
{
   EXPECT_EQ(0, chdir(mPrevious.c_str()));
}

bool WorkingFolder::exists(const std::string& name) const
{
   return access((mFolder / name).c_str(), F_OK) == 0;
}

std::vector<std::string> logBufferLinesFrom(unsigned first)
{
   const ConsoleLogLine* lines;
   U32 count;
   Con::lockLogBuffer(lines, count);
   std::vector<std::string> result;
   for (U32 i = first; i < count; ++i)
      result.push_back(lines[i].text);
   Con::unlockLogBuffer();
   return result;
}

unsigned logBufferCount()
{
   const ConsoleLogLine* lines;
   U32 count;
   Con::lockLogBuffer(lines, count);
   Con::unlockLogBuffer();
   return count;
}
