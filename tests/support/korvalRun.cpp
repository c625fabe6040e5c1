// Whole korval runs for the tests.
#include "support/korvalRun.h"
#include "support/buildPaths.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// korval in the folder with the arguments. A sanitized korval reads the
// suppressions of the outside libraries' blocks itself: ctest hands a
// discovered case only the first variable of its environment list.
std::string korvalCommand(const ScratchFolder& folder, const std::string& arguments,
                          const std::string& executable = buildPaths::korvalExecutable())
{
   // exec puts korval in the shell's place, so a signal sent to the shell's process id reaches
   // korval itself. The paths are quoted, but the arguments are left bare for the shell to split.
   // If cd fails, korval is not started.
   return "cd '" + folder.path() + "' && KORVAL_HEADLESS=1 LSAN_OPTIONS=suppressions='" + buildPaths::sourceDir() +
          "/tests/support/lsan.supp' exec '" + executable + "' " + arguments;
}

// The port stays 0 in the zeroed address, which makes bind() pick a free one, and getsockname()
// reads it back. Closing the socket gives the port up, so the number is not reserved for the
// caller.
int freePort(int type)
{
   const int socketHandle = socket(AF_INET, type | SOCK_CLOEXEC, 0);
   sockaddr_in address{};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   socklen_t length = sizeof(address);
   bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length);
   close(socketHandle);
   return ntohs(address.sin_port);
}
} // namespace

int freeDatagramPort()
{
   return freePort(SOCK_DGRAM);
}

int freeStreamPort()
{
   return freePort(SOCK_STREAM);
}

KorvalRun runKorval(const ScratchFolder& folder, const std::string& arguments, const std::string& input)
{
   folder.writeFile("input.txt", input);
   const std::string command = korvalCommand(folder, arguments) + " < input.txt 2> stderr.txt";
   KorvalRun run{"", -1};
   FILE* pipe = popen(command.c_str(), "r");
   if (!pipe)
      return run;
   char buffer[4096];
   size_t count;
   // Read to the end before pclose(), which waits for korval: with nobody emptying the pipe,
   // korval could block on a full one.
   while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
      run.out.append(buffer, count);
   const int status = pclose(pipe);
   run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   return run;
}

KorvalProcess::KorvalProcess(const ScratchFolder& folder, const std::string& arguments, const std::string& executable)
   : mFolder(folder)
{
   // Made before the fork, so that output() finds an empty file even if the shell has not yet
   // opened its redirection.
   folder.writeFile("stdout.txt", "");
   const std::string command =
      (executable.empty() ? korvalCommand(folder, arguments) : korvalCommand(folder, arguments, executable)) +
      " < /dev/null > stdout.txt 2> stderr.txt";
   mPid = fork();
   if (mPid == 0)
   {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl() fails. _exit() keeps the child from running the test process's
      // exit handlers and flushing its copied stdio buffers.
      _exit(127);
   }
}

KorvalProcess::~KorvalProcess()
{
   if (!running())
      return;
   kill(mPid, SIGTERM);
   // waitForExit() gives -1 for a timeout and also for a death by signal, so running() is asked
   // again before SIGKILL is sent.
   if (waitForExit(5000) == -1 && running())
   {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
   }
}

// Polls without blocking, and collects the child when it has ended, storing its exit code for
// waitForExit().
bool KorvalProcess::running()
{
   if (mPid <= 0)
      return false;
   int status = 0;
   if (waitpid(mPid, &status, WNOHANG) != mPid)
      return true;
   mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   // The id is dropped once the child is collected, as the system may give it to another process;
   // pid() answers -1 from then on.
   mPid = -1;
   return false;
}

bool KorvalProcess::waitForOutput(const std::string& text, int timeoutMs)
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   for (;;)
   {
      // Whatever korval wrote before it ended counts too.
      const bool alive = running();
      // The state is taken before the output is read, so text written just before the end is still
      // found in this last round.
      const size_t found = output().find(text, mSeen);
      if (found != std::string::npos)
      {
         // The next wait starts behind this match; a wait that fails leaves the position where it
         // was.
         mSeen = found + text.size();
         return true;
      }
      if (!alive || std::chrono::steady_clock::now() > end)
         return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }
}

int KorvalProcess::waitForExit(int timeoutMs)
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   while (running())
   {
      if (std::chrono::steady_clock::now() > end)
         return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }
   return mExitCode;
}

std::string KorvalProcess::output() const
{
   return mFolder.readFile("stdout.txt");
}
