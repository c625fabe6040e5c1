// PlatformEventQueue: the double-buffered queue of platform events. Any thread
// posts into one half under the lock; once per frame the main thread swaps the
// halves and walks the one it took, while new posts land in the other. Records
// are copied whole, one after another, into each half's byte buffer, which
// keeps its storage from frame to frame.
#pragma once

#include "platform/platformEvent.h"
#include "platform/threads/mutex.h"
#include "platform/types.h"

class PlatformEventQueue
{
public:
   PlatformEventQueue();
   ~PlatformEventQueue();

   PlatformEventQueue(const PlatformEventQueue&) = delete;
   PlatformEventQueue& operator=(const PlatformEventQueue&) = delete;

   // Any thread: copies the record (its header's size in bytes).
   void post(const PlatformEvent& event);
   // Any thread: whether anything was posted since the last drain.
   bool hasPosted();

   // Main thread: takes the half posted to so far, hands each of its records
   // in posting order to visit, then empties it. Records posted meanwhile (by
   // visit itself or other threads) wait for the next drain. The lock is held
   // only for the swap.
   template <class Visit>
   void drain(Visit&& visit)
   {
      Half& taken = swapHalves();
      for (U32 at = 0; at < taken.used;)
      {
         const PlatformEvent event(taken.bytes + at);
         at += event.size();
         visit(event);
      }
      taken.used = 0;
   }

private:
   struct Half
   {
      U8* bytes = nullptr;
      U32 used = 0;
      U32 capacity = 0;
   };

   Half& swapHalves();

   Half mHalves[2];
   U32 mPosting;
   Mutex mLock;
};
