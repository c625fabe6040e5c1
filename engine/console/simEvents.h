// The object model's timed event queue and simulation clock, as the rest of
// the engine uses them so far: made at start-up, emptied of an object's events
// when the object leaves, advanced by the frame loop, and shut down last.
#pragma once

#include "platform/types.h"

class SimObject;

// Milliseconds of simulation time since start-up.
typedef U32 SimTime;

namespace Sim
{
void initEventQueue();
// Drops every queued event aimed at the object.
void cancelPendingEvents(SimObject* object);
void shutDownEventQueue();

SimTime currentTime();
// Runs the calls posted before this advance, then moves the clock on.
void advanceBy(U32 ms);
// Calls the global function argv[0] with the whole vector at the next
// advance; the texts are copied.
void postCurrentCall(S32 argc, const char** argv);
} // namespace Sim
