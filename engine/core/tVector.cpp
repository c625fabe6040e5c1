// The storage routine every Vector shares.
#include "core/tVector.h"

#include "platform/platformMemory.h"

// Serves every Vector through untyped pointers and an element size, keeping storage, count and
// capacity in step.
void resizeVectorStorage(void** elements, U32* count, U32* capacity, U32 newCount, size_t elementSize)
{
   if (newCount == 0)
   {
      if (*elements)
         reallocateMemory(*elements, 0, __FILE__, __LINE__);
      *elements = nullptr;
      *count = 0;
      *capacity = 0;
      return;
   }
   // Rounds up in 64 bits so the sum cannot wrap: 17 elements give 32 / 16 = 2 blocks, a capacity
   // of 32.
   const U64 blocks = (U64(newCount) + vectorBlockSize - 1) / vectorBlockSize;
   const U64 newCapacity = blocks * vectorBlockSize;
   AssertFatal(newCapacity <= 0xffffffffull, "Vector - element count out of range");
   *elements = reallocateMemory(*elements, size_t(newCapacity * elementSize), __FILE__, __LINE__);
   *capacity = U32(newCapacity);
   *count = newCount;
}
