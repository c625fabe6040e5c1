// Counts the heap requests the calling thread makes while a counter is alive.
// korval_bench links with the engine's memory manager and the C allocation
// functions wrapped (cmake/KorvalBench.cmake), so every global new and every
// block resize reaches the count, whichever allocator serves it, and so does
// a malloc from the program's own code.
#pragma once

#include <cstdint>

class HeapAllocationCounter
{
public:
   HeapAllocationCounter();
   ~HeapAllocationCounter();
   HeapAllocationCounter(const HeapAllocationCounter&) = delete;
   HeapAllocationCounter& operator=(const HeapAllocationCounter&) = delete;

   uint64_t count() const { return mCount; }

private:
   uint64_t mCount = 0;
   uint64_t* mOuter;
};
