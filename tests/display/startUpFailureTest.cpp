// korval on a desktop, as a person starts it (no KORVAL_HEADLESS, so the
// console window is off): an entry script with a syntax error has its report
// on stderr while the start-up failure's message box waits on the screen.
#include "displayFixture.h"
#include "support/buildPaths.h"
#include "support/scratchFolder.h"

#include <csignal>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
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

   // What stderr brought until it holds the text or 30 seconds passed.
   std::string readErrorsUntil(const std::string& text)
   {
      std::string received;
      for (int waited = 0; waited < 300 && received.find(text) == std::string::npos; ++waited)
      {
         pollfd ready{mErr, POLLIN, 0};
         if (poll(&ready, 1, 100) <= 0)
            continue;
         char buffer[4096];
         const ssize_t count = read(mErr, buffer, sizeof(buffer));
         if (count <= 0)
            break;
         received.append(buffer, size_t(count));
      }
      return received;
   }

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

   pid_t mChild = -1;
   int mOut = -1;
   int mErr = -1;
};

TEST_F(StartUpFailure, ASyntaxErrorInTheEntryScriptIsReportedOnStderrBeforeTheBox)
{
   ScratchFolder folder;
   folder.writeFile("main.cs", "echo(\"never printed\");\nfunction broken( { }\nquit();\n");
   start(folder);
   const std::string errors = readErrorsUntil(">>> Error report complete.");
   EXPECT_NE(std::string::npos, errors.find("main.cs Line: 2 - parse error\n")) << errors;
   EXPECT_NE(std::string::npos, errors.find(">>> Some error context, with ## on sides of error halt:\n"
                                            "echo(\"never printed\");\nfunction broken("))
      << errors;
   // The message box is up and waits for a person: korval still runs, and
   // only the report reached the terminal.
   usleep(500 * 1000);
   EXPECT_EQ(0, waitpid(mChild, nullptr, WNOHANG));
   EXPECT_EQ(std::string::npos, errors.find("Failed to initialize game")) << errors;
   EXPECT_EQ("", pendingOutput());
}
} // namespace
