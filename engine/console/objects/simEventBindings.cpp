// The script face of the event queue: scheduling function and method calls,
// cancelling them and asking about them by their sequence numbers.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/objects/simConsoleEvents.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

// Gives scripts access to the simulation's event queue. Both forms of schedule work out a due
// time, wrap the call in a SimConsoleEvent and pass it to Sim::queueEvent, which owns it from then
// on. The number that comes back is the only handle a script holds; the other functions look the
// event up by it, and a number no longer queued is harmless.
SCRIPT_GROUP_BEGIN(SimFunctions, "Functions relating to Sim.");

SCRIPT_FUNCTION(schedule, S32, 4, 0,
                "( t , objID || 0 , functionName, arg0, ... , argN ) Use the schedule function to schedule "
                "functionName to be executed with optional arguments at time t (specified in milliseconds) in "
                "the future. When objID names an object the event belongs to it, and deleting the object first "
                "cancels the event; 0 ties it to no object. Returns the event's number, which cancel and the "
                "other event queries take.")
{
   const SimTime time = Sim::timeAfterDelay(args.text(0));
   SimObject* destination = args.findObject<SimObject>(1);
   if (!destination)
   {
      // An unknown object ends here with 0 and nothing queued; only text starting with '0' goes
      // on.
      if (args.text(1)[0] != '0')
         return 0;
      // The queue deletes an event without a destination, so an untied one is aimed at the root
      // group.
      destination = Sim::rootGroup();
   }
   return S32(Sim::queueEvent(destination, new SimConsoleEvent(args.count() - 2, args.texts() + 2, false), time));
}

SCRIPT_FUNCTION(cancel, void, 2, 2, "( eventID ) Cancels the scheduled event with that number, if it is pending.")
{
   // The cast undoes the S32 of schedule, where numbers above 2147483647 turn negative.
   Sim::withdrawEvent(U32(args.getInt(0)));
}

SCRIPT_FUNCTION(isEventPending, bool, 2, 2, "( eventID ) Whether the scheduled event with that number is pending.")
{
   // An event leaves the queue before it runs, so one asking about itself gets false.
   return Sim::isEventPending(U32(args.getInt(0)));
}

SCRIPT_FUNCTION(getEventTimeLeft, S32, 2, 2,
                "( eventID ) Milliseconds until the scheduled event runs; 0 when it is not pending.")
{
   return Sim::getEventTimeLeft(U32(args.getInt(0)));
}

SCRIPT_FUNCTION(getScheduleDuration, S32, 2, 2,
                "( eventID ) Milliseconds the scheduled event was posted for; 0 when it is not pending.")
{
   return Sim::getScheduleDuration(U32(args.getInt(0)));
}

SCRIPT_FUNCTION(getTimeSinceStart, S32, 2, 2,
                "( eventID ) Milliseconds since the scheduled event was posted; 0 when it is not pending.")
{
   return Sim::getTimeSinceStart(U32(args.getInt(0)));
}

SCRIPT_GROUP_END(SimFunctions);

SCRIPT_METHOD(SimObject, schedule, S32, 4, 0,
              "( time , command , [arg1 ... argN] ) Calls the method command on this object after time "
              "milliseconds; returns the event's number. The event dies with the object.")
{
   const SimTime time = Sim::timeAfterDelay(args.text(0));
   // The vector of a method call: the method, the object slot, the arguments.
   const S32 count = args.count();
   // For a delay of 500, method "fire" and argument "a", count is 3 and call becomes "fire", the
   // object slot, "a"; the delay is dropped.
   const char** call = new const char*[size_t(count)];
   call[0] = args.text(1);
   call[1] = args.callVector()[1];
   for (S32 i = 2; i < count; ++i)
      call[i] = args.text(i);
   SimConsoleEvent* event = new SimConsoleEvent(count, call, true);
   delete[] call;
   return S32(Sim::queueEvent(object, event, time));
}
