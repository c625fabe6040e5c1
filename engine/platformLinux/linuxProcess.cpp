// The process on Linux: quit requests (also from SIGINT and SIGTERM), ending
// the process, debugger output and breaks, and relaunching the executable.
#include "platform/platform.h"

#include "platform/gameInterface.h"
#include "platform/childProcess.h"
#include "platform/logSink.h"
#include "platform/winConsole.h"
#include "platformLinux/linuxMessageBoxProcess.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace
{
std::atomic<bool> gQuitRequested{false};
// When the first quit signal came (monotonic nanoseconds), 0 before.
std::atomic<S64> gFirstQuitSignal{0};
const S64 secondSignalDelayNs = 1000000000;

static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
static_assert(std::atomic<S64>::is_always_lock_free, "set from a signal handler");

S64 monotonicNowNs()
{
   timespec now;
   clock_gettime(CLOCK_MONOTONIC, &now);
   // Never 0, which stands for "no signal yet".
   return S64(now.tv_sec) * 1000000000 + now.tv_nsec + 1;
}

void onQuitSignal(int signalNumber)
{
   // The first signal asks the game to end its run (so "onExit" still runs),
   // ending a message box that waits for a person meanwhile; a second one,
   // when that doesn't come, ends the process the usual way. Copies sent
   // together (timeout signals the process, then its group) are one request:
   // only a signal a second or more after the first ends it.
   const S64 now = monotonicNowNs();
   S64 first = 0;
   if (gFirstQuitSignal.compare_exchange_strong(first, now))
   {
      gQuitRequested.store(true);
      MessageBoxProcess::endFromSignal();
      return;
   }
   if (now - first < secondSignalDelayNs)
      return;
   WinConsole::restoreTerminal();
   std::signal(signalNumber, SIG_DFL);
   std::raise(signalNumber);
}
} // namespace

bool MessageBoxProcess::quitSignalled()
{
   return gFirstQuitSignal.load() != 0;
}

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
   WinConsole::restoreTerminal();
   Log::flush();
   std::fflush(nullptr);
   _exit(code);
}

void debugOutputLine(const char* text)
{
   // Like a system debugger's output, the lines are for a developer at a
   // debugger: a player's terminal never shows them.
   if (!isDebuggerAttached())
      return;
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
   ChildStart start;
   start.arguments = {"/proc/self/exe"};
   startChild(start);
}
} // namespace Platform
