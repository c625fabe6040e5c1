// PlatformEventQueue: the queue of platform events. Any thread posts into the
// posting buffer under the lock; once per frame the main thread takes that
// buffer whole and walks it, while new posts land in a spare one. Records are
// copied whole, one after another, into a byte buffer; the two buffers take
// turns, so each keeps its storage from frame to frame. A walk may run a
// nested one (a modal loop inside a handler): the nested walk first hands out
// the records the outer one has not reached, so every record is handled once,
// in posting order.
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

   // Main thread: takes what was posted so far and hands each record in
   // posting order to visit. Records posted meanwhile (by visit itself or
   // other threads) wait for the next drain. The lock is held only while the
   // buffers change hands.
   template <class Visit>
   void drain(Visit&& visit)
   {
      // Nested inside a visit: the outer walk's rest comes first.
      if (mWalk)
         walkRest(*mWalk, visit);
      Buffer taken = takePosted();
      Buffer* outer = mWalk;
      mWalk = &taken;
      walkRest(taken, visit);
      mWalk = outer;
      giveBack(taken);
   }

private:
   struct Buffer
   {
      U8* bytes = nullptr;
      U32 used = 0;
      U32 capacity = 0;
      // How far a walk has handed out its records.
      U32 walked = 0;
   };

   template <class Visit>
   static void walkRest(Buffer& buffer, Visit& visit)
   {
      // The walk owns the buffer: nothing else writes into it meanwhile.
      while (buffer.walked < buffer.used)
      {
         const PlatformEvent event(buffer.bytes + buffer.walked);
         buffer.walked += event.size();
         visit(event);
      }
   }

   Buffer takePosted();
   // Keeps the walked buffer's storage as the spare, or frees it when a
   // spare is already kept.
   void giveBack(Buffer& buffer);

   Buffer mPosting;
   Buffer mSpare;
   // The innermost walk in progress, null outside drain.
   Buffer* mWalk = nullptr;
   Mutex mLock;
};
