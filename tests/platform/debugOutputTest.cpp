// The debugger output: its lines reach stderr only while a debugger (any
// tracer) is attached, so a player's terminal never shows them. A child
// process writes the line, once untraced and once traced by this process.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const int cannotTrace = 3;

// What a child wrote on stderr for one debugger output line, and how it ended.
struct ChildRun
{
   std::string stderrText;
   int exitCode = -1;
};

ChildRun writeDebugLineInChild(bool traced)
{
   int pipeEnds[2];
   ChildRun run;
   if (pipe(pipeEnds) != 0)
      return run;
   const pid_t child = fork();
   if (child == 0)
   {
      dup2(pipeEnds[1], STDERR_FILENO);
      close(pipeEnds[0]);
      if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
         _exit(cannotTrace);
      Platform::debugOutputLine("Theora play thread #1 starts");
      _exit(0);
   }
   close(pipeEnds[1]);
   char chunk[256];
   ssize_t count;
   while ((count = read(pipeEnds[0], chunk, sizeof(chunk))) > 0)
      run.stderrText.append(chunk, size_t(count));
   close(pipeEnds[0]);
   int status = 0;
   if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
      run.exitCode = WEXITSTATUS(status);
   return run;
}
} // namespace

TEST(DebugOutput, ReachesStderrOnlyUnderADebugger)
{
   ASSERT_FALSE(Platform::isDebuggerAttached()) << "run the tests without a debugger";
   const ChildRun untraced = writeDebugLineInChild(false);
   EXPECT_EQ(0, untraced.exitCode);
   EXPECT_EQ("", untraced.stderrText);

   const ChildRun traced = writeDebugLineInChild(true);
   if (traced.exitCode == cannotTrace)
      GTEST_SKIP() << "this machine refuses ptrace";
   EXPECT_EQ(0, traced.exitCode);
   EXPECT_EQ("Theora play thread #1 starts\n", traced.stderrText);
}
