// Shared by the console tests: start-up and scratch folders.
#include "consoleTestSupport.h"

#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
class ConsoleEnvironment : public ::testing::Environment
{
public:
   void SetUp() override
   {
      if (!StringTable::isStarted())
         StringTable::startUp();
      Con::startUp();
   }
   void TearDown() override { Con::closeDown(); }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);
} // namespace

ScratchFolder::ScratchFolder()
{
   char pattern[] = "/tmp/korvalConsoleTest.XXXXXX";
   mPath = mkdtemp(pattern);
   char previous[4096];
   mPrevious = getcwd(previous, sizeof(previous));
   EXPECT_EQ(0, chdir(mPath.c_str()));
}

ScratchFolder::~ScratchFolder()
{
   EXPECT_EQ(0, chdir(mPrevious.c_str()));
   const std::string command = "rm -rf '" + mPath + "'";
   EXPECT_EQ(0, std::system(command.c_str()));
}

std::string ScratchFolder::read(const std::string& name) const
{
   std::ifstream file(mPath + "/" + name, std::ios::binary);
   std::ostringstream content;
   content << file.rdbuf();
   return content.str();
}

bool ScratchFolder::exists(const std::string& name) const
{
   return access((mPath + "/" + name).c_str(), F_OK) == 0;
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
