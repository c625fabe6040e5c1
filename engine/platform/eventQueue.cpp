// Posting into the platform event queue and handing its buffers between the
// posting side and the walks.
#include "platform/eventQueue.h"

#include "platform/threads/mutexGuard.h"

#include <cstring>
#include <utility>

PlatformEventQueue::PlatformEventQueue() = default;

PlatformEventQueue::~PlatformEventQueue()
{
   delete[] mPosting.bytes;
   delete[] mSpare.bytes;
}

void PlatformEventQueue::post(const PlatformEvent& event)
{
   // A record always holds at least its header; a smaller size would stall the walk.
   U32 size = event.size();
   if (size < PlatformEventLayout::HeaderSize)
      return;

   MutexGuard guard(mLock);
   Buffer& buffer = mPosting;
   if (buffer.used + size > buffer.capacity)
   {
      // Doubling: a frame's worth of events settles into one buffer quickly.
      U32 capacity = buffer.capacity ? buffer.capacity * 2 : 1024;
      while (capacity < buffer.used + size)
         capacity *= 2;
      U8* grown = new U8[capacity];
      if (buffer.used)
         std::memcpy(grown, buffer.bytes, buffer.used);
      delete[] buffer.bytes;
      buffer.bytes = grown;
      buffer.capacity = capacity;
   }
   std::memcpy(buffer.bytes + buffer.used, event.bytes(), size);
   buffer.used += size;
}

bool PlatformEventQueue::hasPosted()
{
   MutexGuard guard(mLock);
   return mPosting.used > 0;
}

PlatformEventQueue::Buffer PlatformEventQueue::takePosted()
{
   MutexGuard guard(mLock);
   Buffer taken = std::exchange(mPosting, std::exchange(mSpare, Buffer{}));
   mPosting.used = 0;
   mPosting.walked = 0;
   taken.walked = 0;
   return taken;
}

void PlatformEventQueue::giveBack(Buffer& buffer)
{
   U8* unused = nullptr;
   {
      MutexGuard guard(mLock);
      if (!mSpare.bytes)
         mSpare = Buffer{buffer.bytes, 0, buffer.capacity, 0};
      else
         unused = buffer.bytes;
   }
   delete[] unused;
   buffer = Buffer{};
}
