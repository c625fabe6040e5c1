// The process on Linux: quit requests (also from SIGINT and SIGTERM), ending
// the process, debugger output and breaks, and relaunching the executable.
#include "platform/platform.h"

#include "console/console.h"
#include "platform/gameInterface.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace
{
std::atomic<bool> gQuitRequested{false};
volatile sig_atomic_t gQuitSignals = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onQuitSignal(int signalNumber)
{
   // The first signal asks the game to end its run (so "onExit" still runs);
   // a second one, when that doesn't come, ends the process the usual way.
   if (gQuitSignals++ > 0)
   {
      std::signal(signalNumber, SIG_DFL);
      std::raise(signalNumber);
      return;
   }
   gQuitRequested.store(true);
}
} // namespace

namespace Platform
{
void requestQuit(S32)
{
   gQuitRequested.store(true);
}

bool takeQuitRequest()
{
   return gQuitRequested.exchange(false);
}

void installQuitSignals()
{
   struct sigaction action;
   std::memset(&action, 0, sizeof(action));
   action.sa_handler = onQuitSignal;
   sigemptyset(&action.sa_mask);
   action.sa_flags = SA_RESTART;
   sigaction(SIGINT, &action, nullptr);
   sigaction(SIGTERM, &action, nullptr);
}

void terminateProcess(S32 code)
{
   Con::flushLog();
   std::fflush(nullptr);
   _exit(code);
}

void debugOutputLine(const char* text)
{
   std::fprintf(stderr, "%s\n", text ? text : "");
   std::fflush(stderr);
}

bool isDebuggerAttached()
{
   FILE* status = std::fopen("/proc/self/status", "re");
   if (!status)
      return false;
   bool attached = false;
   char line[256];
   while (std::fgets(line, sizeof(line), status))
   {
      static const char tracerTag[] = "TracerPid:";
      if (std::strncmp(line, tracerTag, sizeof(tracerTag) - 1) == 0)
      {
         attached = std::atoi(line + sizeof(tracerTag) - 1) != 0;
         break;
      }
   }
   std::fclose(status);
   return attached;
}

void debugBreak()
{
   // SIGTRAP without a tracer would kill the process, so only raise it for one.
   if (isDebuggerAttached())
      std::raise(SIGTRAP);
   else
      std::fputs("Debug break requested, but no debugger is attached.\n", stderr);
}

void restartInstance()
{
   if (Game && Game->isRunning())
      return;
   char executable[] = "/proc/self/exe";
   char* const arguments[] = {executable, nullptr};
   pid_t child;
   posix_spawn(&child, executable, nullptr, nullptr, arguments, environ);
}
} // namespace Platform
