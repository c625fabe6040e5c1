// Stands in for the timed event queue until it is built: a plain clock whose
// only events are global calls posted for the current time (console lines run
// as "eval"), run at the next advance. Nothing is ever aimed at an object, and
// the script method "schedule" posts nothing.
#include "console/simEvents.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/simObject.h"

#include <string>
#include <vector>

namespace
{
SimTime gCurrentTime = 0;
std::vector<std::vector<std::string>> gPendingCalls;
} // namespace

namespace Sim
{
void initEventQueue()
{
   gCurrentTime = 0;
   gPendingCalls.clear();
}

void cancelPendingEvents(SimObject*)
{
}

void shutDownEventQueue()
{
   gPendingCalls.clear();
}

SimTime currentTime()
{
   return gCurrentTime;
}

void advanceBy(U32 ms)
{
   // A call posted while these run waits for the next advance.
   std::vector<std::vector<std::string>> due;
   due.swap(gPendingCalls);
   for (const std::vector<std::string>& call : due)
   {
      std::vector<const char*> argv;
      for (const std::string& text : call)
         argv.push_back(text.c_str());
      Con::executeFunction(S32(argv.size()), argv.data());
   }
   gCurrentTime += ms;
}

void postCurrentCall(S32 argc, const char** argv)
{
   gPendingCalls.emplace_back(argv, argv + argc);
}
} // namespace Sim

SCRIPT_METHOD(SimObject, schedule, S32, 4, 0,
              "(time, command, <arg1...argN>) Calls the method later; returns the event's number.")
{
   Con::printError("SimObject::schedule - timed events are not available in this build.");
   return 0;
}
