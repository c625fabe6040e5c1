// FrameAllocator: the process-wide arena for short-lived scratch memory, a
// block with a top offset that moves up on each reservation and back down when
// the reserving scope ends; ScratchFrame is that scope. Main thread only.
#pragma once

#include "platform/types.h"

#include <new>
#include <type_traits>

class FrameAllocator
{
public:
   static constexpr U32 Alignment = 16;

   // Takes the arena from the memory manager; the top starts at 0. An arena
   // made before is released first.
   static void init(U32 size);
   // Releases the arena and everything reserved from it; the size reads 0.
   static void destroy();

   // Aligns the top to 16 bytes and reserves byteCount bytes there. A
   // reservation that does not fit the room left takes a heap block instead;
   // it is still given back by the setTop that gives back the top it was made
   // at, so a reservation never runs past the arena and scopes stay exact.
   static void* allocate(size_t byteCount);

   static U32 getTop() { return smTop; }
   // Gives back every reservation made since the top read this value.
   static void setTop(U32 top);
   static U32 getSize() { return smSize; }

private:
   struct HeapReservation;

   static U8* smBlock;
   static U32 smTop;
   static U32 smSize;
   // Heap reservations, newest first.
   static HeapReservation* smHeapReservations;
};

// Reserves count elements of T from the frame allocator for the lifetime of
// the scope; scopes nest strictly (last made, first ended). The elements are
// default-constructed in place.
template <typename T = U8>
class ScratchFrame
{
   static_assert(std::is_trivially_destructible<T>::value, "scratch elements are never destroyed");
   static_assert(alignof(T) <= FrameAllocator::Alignment, "scratch elements are 16-byte aligned at most");

public:
   explicit ScratchFrame(U32 count)
      : mSavedTop(FrameAllocator::getTop()),
        mData(static_cast<T*>(FrameAllocator::allocate(sizeof(T) * size_t(count)))),
        mCount(count)
   {
      for (U32 i = 0; i < count; ++i)
         new (mData + i) T;
   }

   ~ScratchFrame() { FrameAllocator::setTop(mSavedTop); }

   ScratchFrame(const ScratchFrame&) = delete;
   ScratchFrame& operator=(const ScratchFrame&) = delete;

   T* data() const { return mData; }
   operator T*() const { return mData; }
   T& operator[](U32 index) const { return mData[index]; }
   U32 getCount() const { return mCount; }

private:
   U32 mSavedTop;
   T* mData;
   U32 mCount;
};
