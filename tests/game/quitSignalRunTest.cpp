// Whole korval runs ended by signals: a signal sent to the process and then
// to its group (as timeout sends it) is one quit request, so the run still
// ends through "onExit" with exit code 0.
#include "support/scratchFolder.h"
#include "support/buildPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
struct SignalledRun
{
   std::string out;
   int status = 0;
};

// Starts korval on the script in its own process group, waits for the line
// "ready", then sends each signal to the process and to its group.
SignalledRun runAndSignal(const ScratchFolder& folder, const char* script, int signalNumber)
{
   SignalledRun run;
   // Made before the fork: the child only calls what is safe there.
   std::string headless = "KORVAL_HEADLESS=1";
   std::vector<char*> environment = {&headless[0]};
   for (char** variable = environ; *variable; ++variable)
      environment.push_back(*variable);
   environment.push_back(nullptr);
   int output[2];
   if (pipe(output) != 0)
      return run;
   const pid_t child = fork();
   if (child == 0)
   {
      setpgid(0, 0);
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      close(output[1]);
      if (chdir(folder.path().c_str()) != 0)
         _exit(127);
      execle(buildPaths::korvalExecutable().c_str(), buildPaths::korvalExecutable().c_str(), script, static_cast<char*>(nullptr), environment.data());
      _exit(127);
   }
   close(output[1]);
   bool signalled = false;
   char buffer[4096];
   ssize_t count;
   while ((count = read(output[0], buffer, sizeof(buffer))) > 0)
   {
      run.out.append(buffer, size_t(count));
      if (!signalled && run.out.find("ready\n") != std::string::npos)
      {
         kill(child, signalNumber);
         kill(-child, signalNumber);
         signalled = true;
      }
   }
   close(output[0]);
   waitpid(child, &run.status, 0);
   return run;
}
} // namespace

TEST(QuitSignalRun, ASignalToTheProcessAndItsGroupEndsTheRunThroughOnExit)
{
   ScratchFolder folder;
   folder.writeFile("idle.cs", "function onExit() { echo(\"onExit ran\"); }\necho(\"ready\");\n");
   for (int signalNumber : {SIGTERM, SIGINT})
   {
      SCOPED_TRACE(signalNumber);
      const SignalledRun run = runAndSignal(folder, "idle.cs", signalNumber);
      ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
      EXPECT_EQ(0, WEXITSTATUS(run.status));
      EXPECT_NE(std::string::npos, run.out.find("ready\nonExit ran\n")) << run.out;
   }
}
