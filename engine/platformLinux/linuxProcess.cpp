// Ending the process and stopping in a debugger on Linux.
#include "platform/platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Platform
{
void terminateProcess(S32 code)
{
   std::fflush(nullptr);
   _exit(code);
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
} // namespace Platform
