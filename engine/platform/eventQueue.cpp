// Posting into and swapping the halves of the platform event queue.
#include "platform/eventQueue.h"

#include "platform/threads/mutexGuard.h"

#include <cstring>

PlatformEventQueue::PlatformEventQueue() : mPosting(0)
{
}

PlatformEventQueue::~PlatformEventQueue()
{
   delete[] mHalves[0].bytes;
   delete[] mHalves[1].bytes;
}

void PlatformEventQueue::post(const PlatformEvent& event)
{
   // A record always holds at least its header; a smaller size would stall the walk.
   U32 size = event.size();
   if (size < PlatformEventLayout::HeaderSize)
      return;

   MutexGuard guard(mLock);
   Half& half = mHalves[mPosting];
   if (half.used + size > half.capacity)
   {
      // Doubling: a frame's worth of events settles into one buffer quickly.
      U32 capacity = half.capacity ? half.capacity * 2 : 1024;
      while (capacity < half.used + size)
         capacity *= 2;
      U8* grown = new U8[capacity];
      if (half.used)
         std::memcpy(grown, half.bytes, half.used);
      delete[] half.bytes;
      half.bytes = grown;
      half.capacity = capacity;
   }
   std::memcpy(half.bytes + half.used, event.bytes(), size);
   half.used += size;
}

bool PlatformEventQueue::hasPosted()
{
   MutexGuard guard(mLock);
   return mHalves[mPosting].used > 0;
}

PlatformEventQueue::Half& PlatformEventQueue::swapHalves()
{
   MutexGuard guard(mLock);
   Half& taken = mHalves[mPosting];
   mPosting ^= 1;
   return taken;
}
