// The object model's timed event queue, as the registry uses it: made at
// start-up, emptied of an object's events when the object leaves, and shut
// down last.
#pragma once

class SimObject;

namespace Sim
{
void initEventQueue();
// Drops every queued event aimed at the object.
void cancelPendingEvents(SimObject* object);
void shutDownEventQueue();
} // namespace Sim
