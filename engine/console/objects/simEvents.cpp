// The timed event queue and the simulation clock: a heap ordered by due time
// and sequence number, an index by sequence number for the script queries, and
// each destination's own list of events, so an object that leaves drops its
// events without a walk over the whole queue.
#include "console/objects/simEvents.h"

#include "console/objects/simObject.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/threads/mutex.h"
#include "platform/threads/mutexGuard.h"

#include <atomic>
#include <unordered_map>
#include <vector>

namespace
{
// How many objects have events in the queue, written under the event lock
// and read without it: an object that leaves while nothing at all is queued
// (nearly every one) has nothing to cancel and takes no lock. A post from
// another thread that this misses is one that came just after the cancel.
std::atomic<size_t> gDestinationCount{0};
} // namespace

class SimEventQueue
{
public:
   SimEventQueue() { gDestinationCount.store(0, std::memory_order_release); }
   ~SimEventQueue();

   U32 post(SimObject* destination, SimEvent* event, SimTime time);
   SimEvent* find(U32 sequence) const;
   // Takes the event out of every structure; the caller deletes it.
   void unlink(SimEvent* event);
   void cancelFor(SimObject* object);
   // The first event of the heap when it is due by the target, unlinked.
   SimEvent* takeDue(SimTime target);
   // Events held back during an advance join the heap once it is over.
   void releaseDeferred();
   // The due time of the first event; false when none is queued.
   bool firstTime(SimTime& time) const;

   SimTime mCurrentTime = 0;
   SimTime mTargetTime = 0;
   U32 mAdvanceDepth = 0;

private:
   struct HeapEntry
   {
      SimTime time;
      U32 sequence;
      SimEvent* event;

      bool before(const HeapEntry& other) const
      {
         return time < other.time || (time == other.time && sequence < other.sequence);
      }
   };

   // The slot of an event held back until the end of the advance: its index
   // among the deferred events with this bit set.
   static const U32 DeferredBit = 0x80000000u;

   // Out of the heap (or the deferred events) and the index by sequence number.
   void removeFromStore(SimEvent* event);
   void countDestinations() const { gDestinationCount.store(mByDestination.size(), std::memory_order_release); }
   void pushHeap(SimEvent* event);
   void removeHeapEntry(U32 index);
   void place(U32 index, const HeapEntry& entry);
   void siftUp(U32 index);
   void siftDown(U32 index);

   std::vector<HeapEntry> mHeap;
   std::vector<SimEvent*> mDeferred;
   std::unordered_map<U32, SimEvent*> mBySequence;
   // The first event of each destination's list.
   std::unordered_map<SimObject*, SimEvent*> mByDestination;
   U32 mNextSequence = 1;
};

namespace
{
SimEventQueue* gQueue = nullptr;

// Made once and never destroyed: another thread may still post while the
// simulation shuts down, and finds the queue gone rather than a dead lock.
Mutex& eventLock()
{
   static Mutex* lock = new Mutex;
   return *lock;
}
} // namespace

// ---------------------------------------------------------------------------
// The queue

SimEventQueue::~SimEventQueue()
{
   gDestinationCount.store(0, std::memory_order_release);
   for (const HeapEntry& entry : mHeap)
      delete entry.event;
   for (SimEvent* event : mDeferred)
      delete event;
}

U32 SimEventQueue::post(SimObject* destination, SimEvent* event, SimTime time)
{
   // The clock never goes back: an event due in the past is due now.
   if (time == Sim::AtCurrentTime || time < mCurrentTime)
      time = mCurrentTime;
   event->startTime = mCurrentTime;
   event->time = time;
   event->destination = destination;
   event->sequence = mNextSequence++;
   if (mNextSequence == 0)
      mNextSequence = 1;

   mBySequence[event->sequence] = event;
   SimEvent*& head = mByDestination[destination];
   event->mPreviousForDestination = nullptr;
   event->mNextForDestination = head;
   if (head)
      head->mPreviousForDestination = event;
   head = event;
   countDestinations();

   // Due now while the clock advances: it would run in this same advance,
   // and an event that posts itself again would never let the advance end.
   if (mAdvanceDepth > 0 && time == mCurrentTime)
   {
      event->mSlot = U32(mDeferred.size()) | DeferredBit;
      mDeferred.push_back(event);
   }
   else
      pushHeap(event);
   return event->sequence;
}

bool SimEventQueue::firstTime(SimTime& time) const
{
   if (!mDeferred.empty())
   {
      time = mCurrentTime;
      return true;
   }
   if (mHeap.empty())
      return false;
   time = mHeap.front().time;
   return true;
}

SimEvent* SimEventQueue::find(U32 sequence) const
{
   const auto found = mBySequence.find(sequence);
   return found == mBySequence.end() ? nullptr : found->second;
}

void SimEventQueue::removeFromStore(SimEvent* event)
{
   if (event->mSlot & DeferredBit)
   {
      // Order among deferred events does not matter: the heap sorts them.
      const U32 index = event->mSlot & ~DeferredBit;
      SimEvent* last = mDeferred.back();
      mDeferred[index] = last;
      last->mSlot = index | DeferredBit;
      mDeferred.pop_back();
   }
   else
      removeHeapEntry(event->mSlot);
   mBySequence.erase(event->sequence);
}

void SimEventQueue::unlink(SimEvent* event)
{
   removeFromStore(event);
   if (event->mNextForDestination)
      event->mNextForDestination->mPreviousForDestination = event->mPreviousForDestination;
   if (event->mPreviousForDestination)
      event->mPreviousForDestination->mNextForDestination = event->mNextForDestination;
   else if (event->mNextForDestination)
      mByDestination[event->destination] = event->mNextForDestination;
   else
      mByDestination.erase(event->destination);
   countDestinations();
}

void SimEventQueue::cancelFor(SimObject* object)
{
   const auto found = mByDestination.find(object);
   if (found == mByDestination.end())
      return;
   SimEvent* event = found->second;
   mByDestination.erase(found);
   countDestinations();
   while (event)
   {
      // The whole list goes, so its links need no mending.
      SimEvent* next = event->mNextForDestination;
      removeFromStore(event);
      delete event;
      event = next;
   }
}

SimEvent* SimEventQueue::takeDue(SimTime target)
{
   if (mHeap.empty() || mHeap.front().time > target)
      return nullptr;
   SimEvent* event = mHeap.front().event;
   unlink(event);
   return event;
}

void SimEventQueue::releaseDeferred()
{
   std::vector<SimEvent*> deferred;
   deferred.swap(mDeferred);
   for (SimEvent* event : deferred)
      pushHeap(event);
}

void SimEventQueue::place(U32 index, const HeapEntry& entry)
{
   mHeap[index] = entry;
   entry.event->mSlot = index;
}

void SimEventQueue::pushHeap(SimEvent* event)
{
   mHeap.push_back({event->time, event->sequence, event});
   event->mSlot = U32(mHeap.size() - 1);
   siftUp(event->mSlot);
}

void SimEventQueue::removeHeapEntry(U32 index)
{
   const HeapEntry last = mHeap.back();
   mHeap.pop_back();
   if (index == mHeap.size())
      return;
   place(index, last);
   siftUp(index);
   siftDown(last.event->mSlot);
}

void SimEventQueue::siftUp(U32 index)
{
   const HeapEntry entry = mHeap[index];
   while (index > 0)
   {
      const U32 parent = (index - 1) / 2;
      if (!entry.before(mHeap[parent]))
         break;
      place(index, mHeap[parent]);
      index = parent;
   }
   place(index, entry);
}

void SimEventQueue::siftDown(U32 index)
{
   const HeapEntry entry = mHeap[index];
   const U32 count = U32(mHeap.size());
   for (;;)
   {
      U32 child = index * 2 + 1;
      if (child >= count)
         break;
      if (child + 1 < count && mHeap[child + 1].before(mHeap[child]))
         ++child;
      if (!mHeap[child].before(entry))
         break;
      place(index, mHeap[child]);
      index = child;
   }
   place(index, entry);
}

// ---------------------------------------------------------------------------
// The operations

namespace Sim
{
void initEventQueue()
{
   MutexGuard guard(eventLock());
   delete gQueue;
   gQueue = new SimEventQueue;
}

void shutDownEventQueue()
{
   MutexGuard guard(eventLock());
   // Deleting an event may wake a thread waiting for it; it then finds no queue.
   SimEventQueue* queue = gQueue;
   gQueue = nullptr;
   delete queue;
}

U32 queueEvent(SimObject* destination, SimEvent* event, SimTime time)
{
   U32 sequence;
   {
      MutexGuard guard(eventLock());
      if (!destination || !gQueue)
      {
         delete event;
         return 0;
      }
      sequence = gQueue->post(destination, event, time);
   }
   // Posted from another thread, it may be due before the frame wait ends.
   Platform::wakeWaitingThread();
   return sequence;
}

void withdrawEvent(U32 sequence)
{
   MutexGuard guard(eventLock());
   SimEvent* event = gQueue ? gQueue->find(sequence) : nullptr;
   if (!event)
      return;
   gQueue->unlink(event);
   delete event;
}

void cancelPendingEvents(SimObject* object)
{
   if (gDestinationCount.load(std::memory_order_acquire) == 0)
      return;
   MutexGuard guard(eventLock());
   if (gQueue)
      gQueue->cancelFor(object);
}

bool isEventPending(U32 sequence)
{
   MutexGuard guard(eventLock());
   return gQueue && gQueue->find(sequence);
}

S32 getEventTimeLeft(U32 sequence)
{
   MutexGuard guard(eventLock());
   const SimEvent* event = gQueue ? gQueue->find(sequence) : nullptr;
   return event ? S32(event->time - gQueue->mCurrentTime) : 0;
}

S32 getScheduleDuration(U32 sequence)
{
   MutexGuard guard(eventLock());
   const SimEvent* event = gQueue ? gQueue->find(sequence) : nullptr;
   return event ? S32(event->time - event->startTime) : 0;
}

S32 getTimeSinceStart(U32 sequence)
{
   MutexGuard guard(eventLock());
   const SimEvent* event = gQueue ? gQueue->find(sequence) : nullptr;
   return event ? S32(gQueue->mCurrentTime - event->startTime) : 0;
}

bool timeToNextEvent(U32& ms)
{
   MutexGuard guard(eventLock());
   SimTime next;
   if (!gQueue || !gQueue->firstTime(next))
      return false;
   ms = next > gQueue->mCurrentTime ? next - gQueue->mCurrentTime : 0;
   return true;
}

SimTime currentTime()
{
   MutexGuard guard(eventLock());
   return gQueue ? gQueue->mCurrentTime : 0;
}

SimTime targetTime()
{
   MutexGuard guard(eventLock());
   return gQueue ? gQueue->mTargetTime : 0;
}

void advanceToTime(SimTime target)
{
   // The lock is held while the events run, so calls posted from other
   // threads wait for the end of the advance. Beware: an event that waits
   // for a thread which itself calls Con::executeFunction deadlocks, as that
   // thread cannot post until this advance is over.
   MutexGuard guard(eventLock());
   if (!gQueue)
      return;
   gQueue->mTargetTime = target;
   ++gQueue->mAdvanceDepth;
   // An event may shut the queue down; the loop looks it up again each time.
   while (SimEvent* event = gQueue ? gQueue->takeDue(target) : nullptr)
   {
      if (event->time > gQueue->mCurrentTime)
         gQueue->mCurrentTime = event->time;
      SimObject* destination = event->destination;
      if (!destination->isDeleted())
         event->run(destination);
      delete event;
   }
   if (!gQueue)
      return;
   if (--gQueue->mAdvanceDepth == 0)
      gQueue->releaseDeferred();
   // An event that ran frames of its own (a modal menu) advanced the clock
   // further; the clock never goes back.
   if (target > gQueue->mCurrentTime)
      gQueue->mCurrentTime = target;
}

void advanceBy(U32 ms)
{
   MutexGuard guard(eventLock());
   advanceToTime(currentTime() + ms);
}

S32 delayMilliseconds(const char* delayText)
{
   // Converting a float outside the integer range is undefined: hold it
   // within the signed 32-bit range first.
   const F64 delay = parseDouble(delayText);
   if (delay != delay)
      return 0;
   if (delay <= -2147483648.0)
      return S32(-2147483647 - 1);
   if (delay >= 2147483647.0)
      return 2147483647;
   return S32(delay);
}

SimTime timeAfterDelay(const char* delayText)
{
   return currentTime() + SimTime(delayMilliseconds(delayText));
}
} // namespace Sim
