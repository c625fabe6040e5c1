// The process-wide memory manager behind global new and delete and
// reallocateMemory, the heap entry points, and the out-of-memory exit.
// Built with KORVAL_SYSTEM_ALLOCATOR the run-time library's heap serves
// everything instead, for sanitizer and valgrind runs.
#include "platform/platformMemory.h"

#include "platform/logSink.h"
#include "platform/memoryManager.h"
#include "platform/platform.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
thread_local U64 tHeapRequests = 0;

inline void countRequest()
{
   ++tHeapRequests;
}

// Runs with the manager's lock held and every pool intact. It frees nothing,
// so no other thread loses memory it is using, and it shows the message box
// in its unattended form with a plain write, since a real box would need the
// memory that just ran out. Log::flush must not allocate either; if it
// does and that fails too, the second pass ends the process at once.
[[noreturn]] void outOfMemory()
{
   static std::atomic<bool> exiting(false);
   if (exiting.exchange(true))
      _exit(255);
   static const char message[] = "Korval Memory Error\nError allocating memory. Shutting down.\n";
   ssize_t written = write(STDERR_FILENO, message, sizeof(message) - 1);
   (void)written;
   Log::flush();
   Platform::terminateProcess(255);
}
} // namespace

U64 heapRequestCount()
{
   return tHeapRequests;
}

void* systemAlloc(size_t size)
{
   return std::malloc(size);
}

void systemFree(void* pointer)
{
   std::free(pointer);
}

#if KORVAL_SYSTEM_ALLOCATOR

MemoryManager* getEngineMemoryManager()
{
   return nullptr;
}

void setPoolHeapHook(PoolHeapAllocate)
{
}

void* reallocateMemory(void* pointer, size_t newSize, const char*, U32)
{
   if (newSize == 0)
   {
      std::free(pointer);
      return nullptr;
   }
   countRequest();
   void* resized = std::realloc(pointer, newSize);
   if (!resized)
      outOfMemory();
   return resized;
}

// new and delete sit directly on malloc and free here, so that
// reallocateMemory may resize any block new handed out (sanitizers would
// otherwise report realloc of new-allocated memory as a mismatch).
namespace
{
void* systemNew(size_t size)
{
   countRequest();
   void* block = std::malloc(size ? size : 1);
   if (!block)
      outOfMemory();
   return block;
}
} // namespace

void* operator new(size_t size) { return systemNew(size); }
void* operator new[](size_t size) { return systemNew(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
   countRequest();
   return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
   countRequest();
   return std::malloc(size ? size : 1);
}
void* operator new(size_t size, const char*, U32) { return systemNew(size); }
void* operator new[](size_t size, const char*, U32) { return systemNew(size); }
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete[](void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, size_t) noexcept { std::free(pointer); }
void operator delete[](void* pointer, size_t) noexcept { std::free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { std::free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { std::free(pointer); }

#else

namespace
{
std::atomic<PoolHeapAllocate> gPoolHeapHook(nullptr);

void* takePool(size_t size)
{
   PoolHeapAllocate hook = gPoolHeapHook.load(std::memory_order_relaxed);
   return hook ? hook(size) : systemAlloc(size);
}

alignas(MemoryManager) unsigned char gManagerStorage[sizeof(MemoryManager)];

// Made by the first allocation, which may come from any static initialiser,
// and never destroyed, so static destructors can still free.
MemoryManager& engineManager()
{
   static MemoryManager* manager =
      new (gManagerStorage) MemoryManager(takePool, systemFree, outOfMemory, MemoryManager::ThreadCaches);
   return *manager;
}
} // namespace

MemoryManager* getEngineMemoryManager()
{
   return &engineManager();
}

void setPoolHeapHook(PoolHeapAllocate allocate)
{
   gPoolHeapHook.store(allocate);
}

void* reallocateMemory(void* pointer, size_t newSize, const char*, U32)
{
   if (newSize != 0)
      countRequest();
   return engineManager().reallocate(pointer, newSize);
}

// Requests the manager cannot meet never return: outOfMemory ends the process.
void* operator new(size_t size)
{
   countRequest();
   return engineManager().allocate(size, false);
}

void* operator new[](size_t size)
{
   countRequest();
   return engineManager().allocate(size, true);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
   countRequest();
   return engineManager().allocate(size, false);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
   countRequest();
   return engineManager().allocate(size, true);
}

void* operator new(size_t size, const char*, U32)
{
   countRequest();
   return engineManager().allocate(size, false);
}

void* operator new[](size_t size, const char*, U32)
{
   countRequest();
   return engineManager().allocate(size, true);
}

void operator delete(void* pointer) noexcept
{
   engineManager().release(pointer);
}

void operator delete[](void* pointer) noexcept
{
   engineManager().release(pointer);
}

void operator delete(void* pointer, size_t) noexcept
{
   engineManager().release(pointer);
}

void operator delete[](void* pointer, size_t) noexcept
{
   engineManager().release(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
   engineManager().release(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
   engineManager().release(pointer);
}

#endif

void operator delete(void* pointer, const char*, U32) noexcept
{
   ::operator delete(pointer);
}

void operator delete[](void* pointer, const char*, U32) noexcept
{
   ::operator delete[](pointer);
}

// Types declared with an alignment beyond the 16 bytes every block has: a
// plain block from the forms above, with room to move the start up to the
// alignment, and the plain block's own start kept just before the one handed
// out. Counted, refused and released as every other block.
namespace
{
size_t paddedForAlignment(size_t size, std::align_val_t alignment)
{
   const size_t extra = size_t(alignment);
   // A size that would wrap asks for all there is, which is refused.
   return size > SIZE_MAX - extra ? SIZE_MAX : size + extra;
}

void* alignWithin(void* block, std::align_val_t alignment)
{
   if (!block)
      return nullptr;
   const uintptr_t mask = uintptr_t(alignment) - 1;
   const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + uintptr_t(alignment)) & ~mask;
   reinterpret_cast<void**>(start)[-1] = block;
   return reinterpret_cast<void*>(start);
}

void* plainBlockOf(void* pointer)
{
   return static_cast<void**>(pointer)[-1];
}
} // namespace

void* operator new(size_t size, std::align_val_t alignment)
{
   return alignWithin(::operator new(paddedForAlignment(size, alignment)), alignment);
}

void* operator new[](size_t size, std::align_val_t alignment)
{
   return alignWithin(::operator new[](paddedForAlignment(size, alignment)), alignment);
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
   return alignWithin(::operator new(paddedForAlignment(size, alignment), std::nothrow), alignment);
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
   return alignWithin(::operator new[](paddedForAlignment(size, alignment), std::nothrow), alignment);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
   if (pointer)
      ::operator delete(plainBlockOf(pointer));
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
   if (pointer)
      ::operator delete[](plainBlockOf(pointer));
}

void operator delete(void* pointer, size_t, std::align_val_t alignment) noexcept
{
   ::operator delete(pointer, alignment);
}

void operator delete[](void* pointer, size_t, std::align_val_t alignment) noexcept
{
   ::operator delete[](pointer, alignment);
}

void operator delete(void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
   ::operator delete(pointer, alignment);
}

void operator delete[](void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
   ::operator delete[](pointer, alignment);
}
