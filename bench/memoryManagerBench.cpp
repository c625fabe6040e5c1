// The engine's memory manager against glibc malloc on one mixed trace of
// small allocations, releases and reallocations, on one thread and on four
// threads sharing one allocator. Compare items_per_second of the pairs: the
// engine's rate should be at least glibc's divided by 1.5 on one thread and
// by 2 on four, where one shared lock without the threads' caches falls far
// short.
#include "platform/memoryManager.h"
#include "platform/platformMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace
{
enum class Step : U8
{
   Allocate,
   Release,
   Reallocate,
};

struct TraceStep
{
   Step step;
   U32 slot;
   U32 size;
};

const U32 SlotCount = 2048;
const U32 TraceLength = 200000;

// Mostly 8 to 256 bytes, now and then up to 2 KB; ends with every slot empty.
std::vector<TraceStep> makeTrace(U32 seed)
{
   std::mt19937 random(seed);
   std::vector<bool> used(SlotCount, false);
   std::vector<TraceStep> trace;
   trace.reserve(TraceLength + SlotCount);
   auto pickSize = [&random]() { return random() % 8 ? 8 + random() % 249 : 16 + random() % 2033; };
   for (U32 i = 0; i < TraceLength; ++i)
   {
      const U32 slot = random() % SlotCount;
      if (!used[slot])
      {
         trace.push_back({Step::Allocate, slot, U32(pickSize())});
         used[slot] = true;
      }
      else if (random() % 5 < 3)
      {
         trace.push_back({Step::Release, slot, 0});
         used[slot] = false;
      }
      else
         trace.push_back({Step::Reallocate, slot, U32(pickSize())});
   }
   for (U32 slot = 0; slot < SlotCount; ++slot)
      if (used[slot])
         trace.push_back({Step::Release, slot, 0});
   return trace;
}

const std::vector<TraceStep>& traceFor(int thread)
{
   static const std::vector<TraceStep> traces[] = {makeTrace(11), makeTrace(12), makeTrace(13), makeTrace(14)};
   return traces[thread % 4];
}

struct SystemHeap
{
   static void* allocate(size_t size) { return std::malloc(size); }
   static void release(void* pointer) { std::free(pointer); }
   static void* reallocate(void* pointer, size_t size) { return std::realloc(pointer, size); }
};

void exhausted()
{
   std::abort();
}

struct EngineManager
{
   static MemoryManager& instance()
   {
      static MemoryManager manager(systemAlloc, systemFree, exhausted, MemoryManager::ThreadCaches);
      return manager;
   }
   static void* allocate(size_t size) { return instance().allocate(size, false); }
   static void release(void* pointer) { instance().release(pointer); }
   static void* reallocate(void* pointer, size_t size) { return instance().reallocate(pointer, size); }
};

template <class Allocator>
void runTrace(benchmark::State& state)
{
   const std::vector<TraceStep>& trace = traceFor(state.thread_index());
   std::vector<void*> slots(SlotCount, nullptr);
   Allocator::release(Allocator::allocate(16));
   for (auto _ : state)
   {
      for (const TraceStep& step : trace)
      {
         void*& slot = slots[step.slot];
         switch (step.step)
         {
         case Step::Allocate:
            slot = Allocator::allocate(step.size);
            *static_cast<U8*>(slot) = U8(step.size);
            break;
         case Step::Release:
            Allocator::release(slot);
            break;
         case Step::Reallocate:
            slot = Allocator::reallocate(slot, step.size);
            *static_cast<U8*>(slot) = U8(step.size);
            break;
         }
      }
      benchmark::ClobberMemory();
   }
   state.SetItemsProcessed(state.iterations() * S64(trace.size()));
}

void BM_MemoryTrace_Engine(benchmark::State& state)
{
   runTrace<EngineManager>(state);
}

void BM_MemoryTrace_Glibc(benchmark::State& state)
{
   runTrace<SystemHeap>(state);
}
} // namespace

// Single-thread runs first: glibc takes its faster single-thread paths only
// until the process has made its first thread.
BENCHMARK(BM_MemoryTrace_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryTrace_Glibc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryTrace_Engine)->Threads(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryTrace_Glibc)->Threads(4)->UseRealTime()->Unit(benchmark::kMillisecond);
