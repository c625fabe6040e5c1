// korval on a desktop, as a person starts it (no KORVAL_HEADLESS, so the
// console window is off): a start that fails says why on stderr, and its
// message box waits on the screen in a process of its own (SDL forks one for
// every box), which ends with korval: a SIGTERM to korval while the box waits
// ends the box and the run, and korval killed outright takes the box along.
#include "displayFixture.h"
#include "support/buildPaths.h"
#include "support/scratchFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// The state letter of a process and its parent's id; false when there is no
// such process.
bool processState(pid_t pid, char& state, pid_t& parent)
{
   std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
   std::string line;
   if (!std::getline(stat, line))
      return false;
   // The command name in parentheses may hold blanks: read after its end.
   const size_t end = line.rfind(')');
   if (end == std::string::npos)
      return false;
   std::istringstream rest(line.substr(end + 1));
   long parentId = 0;
   rest >> state >> parentId;
   parent = pid_t(parentId);
   return true;
}

// Whether the process is gone (a zombie nobody reaped has ended too).
bool processEnded(pid_t pid)
{
   char state = 0;
   pid_t parent = 0;
   return !processState(pid, state, parent) || state == 'Z';
}

// The first living child of the process, or -1.
pid_t childOf(pid_t pid)
{
   DIR* processes = opendir("/proc");
   pid_t found = -1;
   while (dirent* entry = processes ? readdir(processes) : nullptr)
   {
      const pid_t candidate = pid_t(std::atoi(entry->d_name));
      char state = 0;
      pid_t parent = 0;
      if (candidate > 0 && processState(candidate, state, parent) && parent == pid && state != 'Z')
      {
         found = candidate;
         break;
      }
   }
   if (processes)
      closedir(processes);
   return found;
}

class StartUpFailure : public DisplayFixture
{
protected:
   void TearDown() override
   {
      if (mChild > 0)
      {
         kill(mChild, SIGKILL);
         waitpid(mChild, nullptr, 0);
      }
      if (mBox > 0 && !processEnded(mBox))
         kill(mBox, SIGKILL);
      for (int descriptor : {mOut, mErr})
         if (descriptor >= 0)
            close(descriptor);
      DisplayFixture::TearDown();
   }

   // Starts korval in the folder, its stdout and stderr on pipes.
   void start(const ScratchFolder& folder)
   {
      // Made before the fork: the child only calls what is safe there.
      std::vector<char*> environment;
      for (char** variable = environ; *variable; ++variable)
         if (std::strncmp(*variable, "KORVAL_HEADLESS=", 16) != 0)
            environment.push_back(*variable);
      environment.push_back(nullptr);
      const std::string korval = buildPaths::korvalExecutable();
      int out[2];
      int err[2];
      ASSERT_EQ(0, pipe(out));
      ASSERT_EQ(0, pipe(err));
      mChild = fork();
      if (mChild == 0)
      {
         dup2(out[1], STDOUT_FILENO);
         dup2(err[1], STDERR_FILENO);
         for (int descriptor : {out[0], out[1], err[0], err[1]})
            close(descriptor);
         if (chdir(folder.path().c_str()) != 0)
            _exit(127);
         execle(korval.c_str(), korval.c_str(), static_cast<char*>(nullptr), environment.data());
         _exit(127);
      }
      close(out[1]);
      close(err[1]);
      mOut = out[0];
      mErr = err[0];
   }

   // What the pipe brought (kept in `received`) until it holds the text or
   // 30 seconds passed.
   static std::string readUntil(int descriptor, std::string& received, const std::string& text)
   {
      for (int waited = 0; waited < 300 && received.find(text) == std::string::npos; ++waited)
      {
         pollfd ready{descriptor, POLLIN, 0};
         if (poll(&ready, 1, 100) <= 0)
            continue;
         char buffer[4096];
         const ssize_t count = read(descriptor, buffer, sizeof(buffer));
         if (count <= 0)
            break;
         received.append(buffer, size_t(count));
      }
      return received;
   }

   std::string readErrorsUntil(const std::string& text) { return readUntil(mErr, mErrors, text); }
   std::string readOutputUntil(const std::string& text) { return readUntil(mOut, mOutput, text); }

   std::string pendingOutput() const
   {
      std::string received;
      pollfd ready{mOut, POLLIN, 0};
      char buffer[4096];
      ssize_t count;
      while (poll(&ready, 1, 0) > 0 && (count = read(mOut, buffer, sizeof(buffer))) > 0)
         received.append(buffer, size_t(count));
      return received;
   }

   // The box's process once korval has one (within 30 seconds), or -1.
   pid_t waitForBoxProcess()
   {
      for (int waited = 0; waited < 300 && mBox < 0; ++waited)
      {
         mBox = childOf(mChild);
         if (mBox < 0)
            usleep(100 * 1000);
      }
      return mBox;
   }

   // korval's exit code once it ended within 30 seconds; -2 when it was
   // ended by a signal, -1 when it still runs.
   int waitForKorval()
   {
      for (int waited = 0; waited < 300; ++waited)
      {
         int status = 0;
         if (waitpid(mChild, &status, WNOHANG) == mChild)
         {
            mChild = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
         }
         usleep(100 * 1000);
      }
      return -1;
   }

   // Whether the box's process ended within 20 seconds.
   bool boxEnds() const
   {
      for (int waited = 0; waited < 200; ++waited)
      {
         if (processEnded(mBox))
            return true;
         usleep(100 * 1000);
      }
      return false;
   }

   pid_t mChild = -1;
   pid_t mBox = -1;
   int mOut = -1;
   int mErr = -1;
   std::string mErrors;
   std::string mOutput;
};

TEST_F(StartUpFailure, ASyntaxErrorIsReportedOnStderrAndASigtermEndsTheBoxAndTheRun)
{
   ScratchFolder folder;
   folder.writeFile("main.cs", "echo(\"never printed\");\nfunction broken( { }\nquit();\n");
   start(folder);
   const std::string errors = readErrorsUntil("Failed to initialize game, shutting down.\n");
   EXPECT_NE(std::string::npos, errors.find("main.cs Line: 2 - parse error\n")) << errors;
   EXPECT_NE(std::string::npos, errors.find(">>> Some error context, with ## on sides of error halt:\n"
                                            "echo(\"never printed\");\nfunction broken("))
      << errors;
   EXPECT_NE(std::string::npos, errors.find(">>> Error report complete.\n\nError\n"
                                            "Failed to initialize game, shutting down.\n"))
      << errors;

   // The box is up and waits for a person, in a process of its own.
   ASSERT_GT(waitForBoxProcess(), 0) << errors;
   EXPECT_EQ(0, waitpid(mChild, nullptr, WNOHANG));
   ASSERT_EQ(0, kill(mChild, SIGTERM));
   EXPECT_EQ(1, waitForKorval()) << mErrors;
   EXPECT_TRUE(boxEnds());
   EXPECT_EQ("", pendingOutput());
}

TEST_F(StartUpFailure, AMissingEntryScriptIsNamedInItsFolderAndTheBoxEndsWithKorval)
{
   ScratchFolder folder;
   start(folder);
   const std::string missing = "Error\nFailed to open \"" + folder.path() + "/main.cs\".\n";
   const std::string errors = readErrorsUntil(missing);
   EXPECT_NE(std::string::npos, errors.find(missing)) << errors;

   // korval killed outright, which no handler sees, takes its box along.
   ASSERT_GT(waitForBoxProcess(), 0) << errors;
   ASSERT_EQ(0, kill(mChild, SIGKILL));
   EXPECT_EQ(-2, waitForKorval());
   EXPECT_TRUE(boxEnds());
}

// A box a running game shows ends on SIGTERM too: it answers as closed, and
// the run ends as a quit does, through "onExit".
TEST_F(StartUpFailure, AGamesBoxEndsOnSigtermAndTheRunEndsThroughOnExit)
{
   ScratchFolder folder;
   folder.writeFile("main.cs", "enableWinConsole(true);\n"
                               "function onExit() { echo(\"onExit ran.\"); }\n"
                               "echo(\"asking\");\n"
                               "echo(\"answered \" @ messageBox(\"Question\", \"Waits for a person.\", \"OkCancel\"));\n");
   start(folder);
   ASSERT_NE(std::string::npos, readOutputUntil("asking\n").find("asking\n")) << mOutput;
   ASSERT_GT(waitForBoxProcess(), 0) << mOutput;
   ASSERT_EQ(0, kill(mChild, SIGTERM));
   EXPECT_EQ(0, waitForKorval()) << mOutput;
   EXPECT_NE(std::string::npos, readOutputUntil("onExit ran.\n").find("answered 0\nonExit ran.\n")) << mOutput;
   EXPECT_TRUE(boxEnds());
}
} // namespace
