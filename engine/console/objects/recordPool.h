// RecordPool: small fixed-size records (deletion notes, dynamic-field
// entries) recycled through a free list and carved from a chunk allocator,
// instead of being allocated one by one. Built with the system allocator, each
// record is a heap block of its own, so sanitizers see every use after release.
#pragma once

#include "core/dataChunker.h"
#include "platform/types.h"

#include <new>
#include <type_traits>

template <class T>
class RecordPool
{
   static_assert(std::is_trivially_destructible<T>::value, "records are released without running destructors");

public:
   explicit RecordPool(U32 blockSize) : mChunker(blockSize) {}
   RecordPool(const RecordPool&) = delete;
   RecordPool& operator=(const RecordPool&) = delete;

   T* allocate()
   {
#if KORVAL_SYSTEM_ALLOCATOR
      return new T();
#else
      void* memory = mFree;
      if (memory)
         mFree = mFree->next;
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
      slot->next = mFree;
      mFree = slot;
#endif
   }

private:
   union Slot
   {
      Slot* next;
      alignas(T) unsigned char storage[sizeof(T)];
   };

   DataChunker mChunker;
   Slot* mFree = nullptr;
};
