// The frame allocator's arena and its heap fallback for reservations that
// do not fit.
#include "platform/frameAllocator.h"

#include <cstdint>

// A heap reservation is keyed by the top it was made at. Making one also moves
// the top on by one alignment step, so every later scope saves a larger top
// and only the scope that was open when the reservation was made gives it back.
struct FrameAllocator::HeapReservation
{
   HeapReservation* older;
   U64 madeAtTop;
};

static_assert(sizeof(void*) + sizeof(U64) <= FrameAllocator::Alignment,
              "the heap reservation header keeps the data 16-byte aligned");

U8* FrameAllocator::smBlock = nullptr;
U32 FrameAllocator::smTop = 0;
U32 FrameAllocator::smSize = 0;
FrameAllocator::HeapReservation* FrameAllocator::smHeapReservations = nullptr;

void FrameAllocator::init(U32 size)
{
   destroy();
   smBlock = new U8[size];
   smSize = size;
}

void FrameAllocator::destroy()
{
   setTop(0);
   delete[] smBlock;
   smBlock = nullptr;
   smSize = 0;
}

void* FrameAllocator::allocate(size_t byteCount)
{
   const U64 start = (U64(smTop) + Alignment - 1) & ~U64(Alignment - 1);
   if (byteCount <= smSize && start + byteCount <= smSize)
   {
      smTop = U32(start + byteCount);
      return smBlock + start;
   }

   // Sizes too large for any block go to the manager as such, which refuses
   // them, rather than wrapping round to a small block here.
   const size_t total = byteCount > SIZE_MAX - Alignment ? SIZE_MAX : byteCount + Alignment;
   U8* block = new U8[total];
   HeapReservation* reservation = reinterpret_cast<HeapReservation*>(block);
   reservation->older = smHeapReservations;
   reservation->madeAtTop = start;
   smHeapReservations = reservation;
   smTop = U32(start + Alignment);
   return block + Alignment;
}

void FrameAllocator::setTop(U32 top)
{
   while (smHeapReservations && smHeapReservations->madeAtTop >= top)
   {
      HeapReservation* reservation = smHeapReservations;
      smHeapReservations = reservation->older;
      delete[] reinterpret_cast<U8*>(reservation);
   }
   smTop = top;
}
