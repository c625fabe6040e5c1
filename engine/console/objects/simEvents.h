// The object model's clock and its queue of timed events: each event is aimed
// at an object, runs when the clock reaches its time (in time order, posting
// order among equal times), and is dropped when its object leaves the
// simulation. Scripts cancel and inspect events by their sequence numbers.
#pragma once

#include "platform/types.h"

class SimObject;

// Milliseconds of simulation time since start-up, compared unsigned (it wraps
// after 49.7 days).
typedef U32 SimTime;

class SimEvent
{
public:
   SimEvent() = default;
   virtual ~SimEvent() = default;
   SimEvent(const SimEvent&) = delete;
   SimEvent& operator=(const SimEvent&) = delete;

   // Runs on the main thread while the clock advances; the destination is
   // registered and not waiting for its deletion.
   virtual void run(SimObject* destination) = 0;

   // Set when the event is posted.
   SimTime startTime = 0;
   SimTime time = 0;
   U32 sequence = 0;
   SimObject* destination = nullptr;

private:
   friend class SimEventQueue;

   // Where the queue keeps the event (its own bookkeeping).
   U32 mSlot = 0;
   SimEvent* mPreviousForDestination = nullptr;
   SimEvent* mNextForDestination = nullptr;
};

namespace Sim
{
// Every operation below takes the event lock, a re-entrant Mutex: any thread
// may post, withdraw and query; only the main thread advances the clock.
void initEventQueue();
// Deletes every queued event without running it.
void shutDownEventQueue();

// Posts the event for the time (AtCurrentTime: now) and gives its
// sequence number. The queue owns the event from here on; a null destination,
// or no queue, deletes it and gives 0. A time before the current one means
// now. While the clock advances, an event due now or earlier waits for the
// next advance, so an event that keeps posting itself cannot hold the clock.
const SimTime AtCurrentTime = ~SimTime(0);
U32 queueEvent(SimObject* destination, SimEvent* event, SimTime time);
// Removes and deletes the queued event; nothing when it is not queued.
void withdrawEvent(U32 sequence);
// Removes and deletes every queued event aimed at the object.
void cancelPendingEvents(SimObject* object);

bool isEventPending(U32 sequence);
// Due time minus current time, due time minus posting time, current time
// minus posting time; 0 for an event that is not queued.
S32 getEventTimeLeft(U32 sequence);
S32 getScheduleDuration(U32 sequence);
S32 getTimeSinceStart(U32 sequence);

// The simulation milliseconds until the first queued event is due (0 when
// it is due now); false when no event is queued.
bool timeToNextEvent(U32& ms);

SimTime currentTime();
SimTime targetTime();
// Runs every event due by the target, then sets the clock to it.
void advanceToTime(SimTime target);
void advanceBy(U32 ms);

// A script delay in milliseconds: a number text, truncated toward zero and
// held within the signed 32-bit range.
S32 delayMilliseconds(const char* delayText);
// That delay added to the current time.
SimTime timeAfterDelay(const char* delayText);
} // namespace Sim
