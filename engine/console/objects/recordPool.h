// RecordPool: small fixed-size records (deletion notes, dynamic-field
// entries) recycled through a list of free records and carved from a chunk
// allocator, instead of being allocated one by one. Built with the system allocator, each
// record is a heap block of its own, so sanitizers see every use after release.
#pragma once

#include "core/dataChunker.h"
#include "platform/types.h"

#include <cstdlib>
#include <new>
#include <type_traits>

template <class T>
class RecordPool
{
   static_assert(std::is_trivially_destructible<T>::value, "records are released without running destructors");

public:
   explicit RecordPool(U32 blockSize) : mChunker(blockSize) {}
   ~RecordPool() { std::free(mFreeSlots); }
   RecordPool(const RecordPool&) = delete;
   RecordPool& operator=(const RecordPool&) = delete;

   T* allocate()
   {
#if KORVAL_SYSTEM_ALLOCATOR
      return new T();
#else
      void* memory;
      if (mFreeCount)
      {
         memory = mFreeSlots[--mFreeCount];
         // Released records lie scattered, so the ones handed out next are
         // rarely in the cache: their lines are fetched a few allocations
         // ahead, while the callers work, instead of each allocation
         // stalling on its record (notes come in pairs, back to back).
         if (mFreeCount >= prefetchDistance)
            __builtin_prefetch(mFreeSlots[mFreeCount - prefetchDistance], 1);
      }
      else if (mOverflow)
      {
         memory = mOverflow;
         mOverflow = mOverflow->next;
      }
      else
         memory = mChunker.allocate(sizeof(Slot));
      return new (memory) T();
#endif
   }

   void release(T* record)
   {
#if KORVAL_SYSTEM_ALLOCATOR
      delete record;
#else
      Slot* slot = reinterpret_cast<Slot*>(record);
      if (mFreeCount == mFreeCapacity && !growFreeSlots())
      {
         // No room for the list of free records: the record waits in a
         // chain of its own, so a release never fails.
         slot->next = mOverflow;
         mOverflow = slot;
         return;
      }
      mFreeSlots[mFreeCount++] = slot;
#endif
   }

private:
   union Slot
   {
      Slot* next;
      alignas(T) unsigned char storage[sizeof(T)];
   };

   static const U32 prefetchDistance = 4;

   // The list of free records is kept apart from the records (from the C
   // heap, which outlives the engine's allocator at exit, when safe pointers
   // in static storage still give their notes back).
   bool growFreeSlots()
   {
      const U32 capacity = mFreeCapacity ? mFreeCapacity * 2 : 1024;
      void* grown = std::realloc(mFreeSlots, size_t(capacity) * sizeof(Slot*));
      if (!grown)
         return false;
      mFreeSlots = static_cast<Slot**>(grown);
      mFreeCapacity = capacity;
      return true;
   }

   DataChunker mChunker;
   Slot** mFreeSlots = nullptr;
   U32 mFreeCount = 0;
   U32 mFreeCapacity = 0;
   Slot* mOverflow = nullptr;
};
