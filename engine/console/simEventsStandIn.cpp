// Stands in for the timed event queue until it is built: there is no queue,
// so nothing is ever pending for an object, and the script method "schedule"
// posts nothing.
#include "console/simEvents.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/simObject.h"

namespace Sim
{
void initEventQueue()
{
}

void cancelPendingEvents(SimObject*)
{
}

void shutDownEventQueue()
{
}
} // namespace Sim

SCRIPT_METHOD(SimObject, schedule, S32, 4, 0, "(time, command, <arg1...argN>) Calls the method later; returns the event's number.")
{
   Con::printError("SimObject::schedule - timed events are not available in this build.");
   return 0;
}
