// The wrappers the linker puts in front of the heap's entry points for
// korval_bench, and the counter they feed. Releases are not counted.
#include "heapAllocationCounter.h"

#include <cstddef>

namespace
{
// Null while no counter is alive on the thread, so the other benchmarks pay
// one test of a thread-local pointer per request.
thread_local uint64_t* tActiveCount = nullptr;

inline void noteRequest()
{
   if (tActiveCount)
      ++*tActiveCount;
}
} // namespace

HeapAllocationCounter::HeapAllocationCounter() : mOuter(tActiveCount)
{
   tActiveCount = &mCount;
}

HeapAllocationCounter::~HeapAllocationCounter()
{
   tActiveCount = mOuter;
}

// The linker's names: __real_X is the entry point itself, __wrap_X what the
// program's calls to X reach. Global new reaches the engine's memory manager
// (or malloc with the system allocator) also when called from a shared
// library, so wrapping the manager counts libstdc++'s requests too.
class MemoryManager;

extern "C"
{
void* __real__ZN13MemoryManager8allocateEmb(MemoryManager* manager, size_t size, bool array);
void* __real__ZN13MemoryManager10reallocateEPvm(MemoryManager* manager, void* pointer, size_t size);
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* pointer, size_t size);

void* __wrap__ZN13MemoryManager8allocateEmb(MemoryManager* manager, size_t size, bool array)
{
   noteRequest();
   return __real__ZN13MemoryManager8allocateEmb(manager, size, array);
}

// A resize to 0 releases the block; every other call may take a new one.
void* __wrap__ZN13MemoryManager10reallocateEPvm(MemoryManager* manager, void* pointer, size_t size)
{
   if (size)
      noteRequest();
   return __real__ZN13MemoryManager10reallocateEPvm(manager, pointer, size);
}

void* __wrap_malloc(size_t size)
{
   noteRequest();
   return __real_malloc(size);
}

void* __wrap_calloc(size_t count, size_t size)
{
   noteRequest();
   return __real_calloc(count, size);
}

void* __wrap_realloc(void* pointer, size_t size)
{
   if (size)
      noteRequest();
   return __real_realloc(pointer, size);
}
}
