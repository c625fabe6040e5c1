// Block carving, best-fit reuse, reallocation, merging, refusals, invariants
// under threads, the threads' caches of small blocks, and the out-of-memory
// exit of the engine's memory manager.
#include "platform/memoryManager.h"
#include "platform/platformMemory.h"
#include "platform/threads/mutexGuard.h"
#include "platform/threads/semaphore.h"
#include "platform/threads/thread.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
const U32 Header = MemoryManager::BlockHeaderSize;

// Heap of the private managers: records what is asked and can refuse.
std::vector<size_t> gHeapRequests;
bool gHeapRefuses = false;
int gExhaustions = 0;

void* testHeap(size_t size)
{
   gHeapRequests.push_back(size);
   return gHeapRefuses ? nullptr : std::malloc(size);
}

// Returns, so that refused requests come back as null and can be checked.
void countExhaustion()
{
   ++gExhaustions;
}

size_t blockPoolRequests()
{
   return size_t(std::count_if(gHeapRequests.begin(), gHeapRequests.end(), [](size_t request) {
      return request != MemoryManager::NodePoolDataSize + MemoryManager::PoolHeaderSize;
   }));
}

U32 freeBlockCount(const FreeBlockStatistics& statistics)
{
   U32 count = statistics.oversizedBlockCount;
   for (const auto& bucket : statistics.buckets)
      count += bucket.blockCount;
   return count;
}

// With every block back in the tree, each block pool is one free block again:
// no block was lost, none is still held or cached. The pools are those the
// heap was asked for, unless it refused some.
void expectEveryPoolWhole(MemoryManager& manager, size_t pools = blockPoolRequests())
{
   const FreeBlockStatistics statistics = manager.getFreeBlockStatistics();
   EXPECT_EQ(0u, statistics.cachedBlockCount);
   EXPECT_EQ(pools, size_t(freeBlockCount(statistics)));
}

class MemoryManagerTest : public ::testing::Test
{
protected:
   MemoryManagerTest()
      : manager(testHeap, std::free, countExhaustion)
   {
      gHeapRequests.clear();
      gHeapRefuses = false;
      gExhaustions = 0;
   }

   ~MemoryManagerTest() override { EXPECT_EQ(nullptr, manager.findInvariantViolation()); }

   void* take(size_t size) { return manager.allocate(size, false); }
   static U32 sizeOf(void* pointer) { return MemoryManager::getBlockSize(pointer); }
   // The data of the block that follows in memory.
   static U8* after(void* pointer) { return static_cast<U8*>(pointer) + sizeOf(pointer) + Header; }

   MemoryManager manager;
};

TEST_F(MemoryManagerTest, RoundsRequestsToBlocksOfSixteen)
{
   const struct
   {
      size_t request;
      U32 blockSize;
   } cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {100, 112}, {4096, 4096}};
   std::vector<void*> blocks;
   for (const auto& c : cases)
   {
      void* block = take(c.request);
      ASSERT_NE(nullptr, block);
      EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16) << c.request;
      EXPECT_EQ(c.blockSize, sizeOf(block)) << c.request;
      EXPECT_EQ(U32(MemoryManager::BlockInUse), MemoryManager::getBlockFlags(block));
      blocks.push_back(block);
   }
   // Zero-size blocks are real blocks, each its own.
   EXPECT_NE(blocks[0], take(0));

   void* array = manager.allocate(10, true);
   EXPECT_EQ(U32(MemoryManager::BlockInUse | MemoryManager::BlockArray), MemoryManager::getBlockFlags(array));
}

TEST_F(MemoryManagerTest, CarvesTheFirstPoolAndSplitsOnlyWhenARealBlockIsLeft)
{
   void* first = take(16);
   ASSERT_EQ(1u, blockPoolRequests());
   EXPECT_EQ(size_t(MemoryManager::MinimumPoolDataSize) + MemoryManager::PoolHeaderSize, gHeapRequests[0]);
   // Blocks follow each other in memory, each behind its 32-byte header.
   void* second = take(48);
   EXPECT_EQ(after(first), static_cast<U8*>(second));

   // Free blocks of 64 bytes, kept apart by blocks in use.
   std::vector<void*> spaced;
   for (int i = 0; i < 4; ++i)
   {
      spaced.push_back(take(64));
      take(16);
   }
   for (void* block : spaced)
      manager.release(block);

   // 64 - 16 leaves 48: room for a header and the smallest block.
   void* split = take(16);
   EXPECT_EQ(spaced[0], split);
   EXPECT_EQ(16u, sizeOf(split));
   EXPECT_EQ(16u, sizeOf(after(split)));
   // 64 - 32 leaves only 32: handed out whole.
   void* whole = take(32);
   EXPECT_EQ(spaced[1], whole);
   EXPECT_EQ(64u, sizeOf(whole));
}

TEST_F(MemoryManagerTest, ReusesTheSmallestFitInFreeingOrder)
{
   // Free blocks of 32, 128, 64, 64 and 64 bytes, none neighbouring another.
   const size_t sizes[] = {32, 128, 64, 64, 64};
   void* blocks[5];
   for (int i = 0; i < 5; ++i)
   {
      blocks[i] = take(sizes[i]);
      take(16);
   }
   const int freeingOrder[] = {4, 0, 2, 1, 3};
   for (int i : freeingOrder)
      manager.release(blocks[i]);

   EXPECT_EQ(blocks[4], take(64));   // first of the 64s freed
   EXPECT_EQ(blocks[2], take(33));   // next 64 in freeing order
   EXPECT_EQ(blocks[0], take(20));   // 32 is the smallest that fits
   EXPECT_EQ(blocks[3], take(64));
   EXPECT_EQ(blocks[1], take(65));
   // Nothing smaller than the pool's remainder is left.
   void* fresh = take(16);
   EXPECT_TRUE(std::find(std::begin(blocks), std::end(blocks), fresh) == std::end(blocks));
}

TEST_F(MemoryManagerTest, GivesALargeRequestAPoolOfItsOwn)
{
   take(16);
   const size_t large = MemoryManager::MinimumPoolDataSize;  // more than a pool's block can hold
   void* block = take(large - 5);
   ASSERT_EQ(2u, blockPoolRequests());
   EXPECT_EQ(large + Header + MemoryManager::PoolHeaderSize, gHeapRequests.back());
   EXPECT_EQ(large, sizeOf(block));
   std::memset(block, 0xab, large);
}

TEST_F(MemoryManagerTest, ReallocatesInPlaceWheneverItCan)
{
   // Each case's blocks, with blocks in use after them.
   void* same = take(20);
   void* shrink = take(256);
   take(16);
   void* grow = take(64);
   void* successor = take(256);
   take(16);
   void* boxed = take(64);
   take(16);

   // Same rounded size: nothing moves.
   EXPECT_EQ(same, manager.reallocate(same, 30));
   EXPECT_EQ(32u, sizeOf(same));

   // Shrinking with room for a block behind: the tail becomes free.
   EXPECT_EQ(shrink, manager.reallocate(shrink, 64));
   EXPECT_EQ(64u, sizeOf(shrink));
   EXPECT_EQ(256u - 64 - Header, sizeOf(after(shrink)));
   EXPECT_EQ(U32(MemoryManager::BlockFree), MemoryManager::getBlockFlags(after(shrink)));

   // Growing into a free successor: absorbed, then split at the new size.
   manager.release(successor);
   std::memset(grow, 0x5a, 64);
   EXPECT_EQ(grow, manager.reallocate(grow, 128));
   EXPECT_EQ(128u, sizeOf(grow));
   EXPECT_EQ(64u + 256 - 128, sizeOf(after(grow)));
   EXPECT_EQ(0x5a, static_cast<U8*>(grow)[63]);

   // Growing with a neighbour in use: the data moves and the old block is freed.
   for (int i = 0; i < 64; ++i)
      static_cast<U8*>(boxed)[i] = U8(i);
   void* moved = manager.reallocate(boxed, 512);
   ASSERT_NE(boxed, moved);
   EXPECT_EQ(U32(MemoryManager::BlockInUse | MemoryManager::BlockMoved), MemoryManager::getBlockFlags(moved));
   for (int i = 0; i < 64; ++i)
      ASSERT_EQ(i, static_cast<U8*>(moved)[i]);
   EXPECT_EQ(U32(MemoryManager::BlockFree), MemoryManager::getBlockFlags(boxed));
   EXPECT_EQ(boxed, take(64));

   // Null allocates; size 0 releases.
   void* fromNull = manager.reallocate(nullptr, 40);
   EXPECT_EQ(48u, sizeOf(fromNull));
   EXPECT_EQ(nullptr, manager.reallocate(fromNull, 0));
   EXPECT_EQ(U32(MemoryManager::BlockFree), MemoryManager::getBlockFlags(fromNull));
}

TEST_F(MemoryManagerTest, MergesThreeNeighboursInEveryFreeingOrder)
{
   int order[] = {0, 1, 2};
   do
   {
      MemoryManager local(testHeap, std::free, countExhaustion);
      local.allocate(16, false);
      void* blocks[3] = {local.allocate(64, false), local.allocate(128, false), local.allocate(256, false)};
      local.allocate(16, false);
      for (int i : order)
      {
         local.release(blocks[i]);
         ASSERT_EQ(nullptr, local.findInvariantViolation());
      }
      const U32 merged = 64 + 128 + 256 + 2 * Header;
      EXPECT_EQ(merged, MemoryManager::getBlockSize(blocks[0])) << order[0] << order[1] << order[2];
      EXPECT_EQ(blocks[0], local.allocate(merged, false));
   } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST_F(MemoryManagerTest, RefusesSizesNoBlockCanHold)
{
   take(16);
   const size_t heapCalls = gHeapRequests.size();
   const size_t refused[] = {SIZE_MAX, SIZE_MAX - 15, size_t(1) << 32, size_t(MemoryManager::LargestBlockSize) + 1};
   for (size_t size : refused)
   {
      EXPECT_EQ(nullptr, manager.allocate(size, true)) << size;
      void* block = take(32);
      EXPECT_EQ(nullptr, manager.reallocate(block, size)) << size;
      EXPECT_EQ(32u, sizeOf(block));
   }
   EXPECT_EQ(int(2 * countOf(refused)), gExhaustions);
   EXPECT_EQ(heapCalls, gHeapRequests.size());

   // The largest block is asked of the heap, with both headers in one U32.
   gHeapRefuses = true;
   EXPECT_EQ(nullptr, take(MemoryManager::LargestBlockSize));
   EXPECT_EQ(0xffffffffu - 15, gHeapRequests.back());
}

TEST_F(MemoryManagerTest, HeapRefusalLeavesTheManagerUsable)
{
   void* kept = take(100);
   gHeapRefuses = true;
   EXPECT_EQ(nullptr, take(MemoryManager::MinimumPoolDataSize));
   EXPECT_EQ(1, gExhaustions);
   EXPECT_EQ(nullptr, manager.reallocate(kept, MemoryManager::MinimumPoolDataSize));
   EXPECT_EQ(112u, sizeOf(kept));
   EXPECT_EQ(nullptr, manager.findInvariantViolation());
   gHeapRefuses = false;
   EXPECT_NE(nullptr, take(MemoryManager::MinimumPoolDataSize));
}

TEST_F(MemoryManagerTest, CountsFreeBlocksBySizeAndDepth)
{
   FreeBlockStatistics empty = manager.getFreeBlockStatistics();
   for (const auto& bucket : empty.buckets)
      EXPECT_EQ(0u, bucket.blockCount);

   // One node: the first pool's remainder, at depth 1.
   take(16);
   FreeBlockStatistics one = manager.getFreeBlockStatistics();
   const auto& last = one.buckets[FreeBlockStatistics::BucketCount - 1];
   EXPECT_EQ(8388608u, last.sizeLimit);
   EXPECT_EQ(1u, last.blockCount);
   EXPECT_EQ(1u, last.maxDepth);
   EXPECT_EQ(1u, last.minDepth);
   EXPECT_EQ(1u, last.depthSum);

   // Two free blocks of 48 bytes share one node; 1000 bytes rounds to 1008.
   void* blocks[] = {take(48), take(16), take(48), take(16), take(1000), take(16)};
   manager.release(blocks[0]);
   manager.release(blocks[2]);
   manager.release(blocks[4]);
   FreeBlockStatistics three = manager.getFreeBlockStatistics();
   EXPECT_EQ(2u, three.buckets[2].blockCount);  // up to 64
   EXPECT_EQ(1u, three.buckets[6].blockCount);  // up to 1024
   EXPECT_EQ(1u, three.buckets[19].blockCount);
   // Inserting 1008 below 48 below the remainder rotates 1008 up to the root.
   EXPECT_EQ(1u, three.buckets[6].maxDepth);
   EXPECT_EQ(2u, three.buckets[2].minDepth);
   EXPECT_EQ(2u * 2, three.buckets[2].depthSum);
   EXPECT_EQ(2u, three.buckets[19].maxDepth);
   EXPECT_EQ(0u, three.oversizedBlockCount);
}

// The script-facing report of the engine's own manager: one line per size
// class holding free blocks, smallest first, and a total that adds them up.
TEST(FreeMemoryDump, PrintsEachOccupiedSizeClassAndTheirTotal)
{
   if (!getEngineMemoryManager())
      GTEST_SKIP() << "built on the system allocator";
   // Free blocks of a small size class, whatever the heap looked like before:
   // every other one of a run of small blocks, so that most freed ones lie
   // between blocks still held and can't merge with free neighbours.
   std::vector<void*> held;
   for (int i = 0; i < 64; ++i)
      held.push_back(::operator new(40));
   for (size_t i = 1; i < held.size(); i += 2)
      ::operator delete(held[i]);

   OutputCapture capture;
   FreeMemoryDump();
   std::vector<std::string> lines = capture.texts();
   for (size_t i = 0; i < held.size(); i += 2)
      ::operator delete(held[i]);
   // Threads that other tests left alive may keep blocks cached; that last
   // line has a test of its own.
   if (!lines.empty() && lines.back().rfind("Cached blocks in other threads: ", 0) == 0)
      lines.pop_back();

   ASSERT_GE(lines.size(), 2u);
   long previousSize = 0, countSum = 0, greatest = 0, smallest = 1000;
   double depthSum = 0;
   for (size_t i = 0; i + 1 < lines.size(); ++i)
   {
      long size, count, maxDepth, minDepth;
      double average;
      char rest;
      ASSERT_EQ(5, std::sscanf(lines[i].c_str(),
                               "Size: %ld - Free blocks: %ld  Max Depth: %ld  Min Depth: %ld  Average Depth: %lf%c",
                               &size, &count, &maxDepth, &minDepth, &average, &rest))
         << lines[i];
      EXPECT_GT(size, previousSize);
      EXPECT_EQ(0, size & (size - 1)) << size;
      EXPECT_GE(size, 16);
      EXPECT_LE(size, 8388608);
      EXPECT_GT(count, 0);
      EXPECT_LE(minDepth, average);
      EXPECT_LE(average, maxDepth);
      previousSize = size;
      countSum += count;
      depthSum += average * double(count);
      greatest = std::max(greatest, maxDepth);
      smallest = std::min(smallest, minDepth);
   }
   long total, maxDepth, minDepth;
   double totalAverage;
   ASSERT_EQ(4, std::sscanf(lines.back().c_str(),
                            "Total free blocks: %ld  Max Depth: %ld  Min Depth: %ld  Average Depth: %lf", &total,
                            &maxDepth, &minDepth, &totalAverage))
      << lines.back();
   EXPECT_EQ(countSum, total);
   EXPECT_EQ(greatest, maxDepth);
   EXPECT_EQ(smallest, minDepth);
   EXPECT_NEAR(depthSum / double(total), totalAverage, 1e-4) << lines.back();
   EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("Size: 64 -", 0) == 0; }),
             lines.end())
      << "the freed 48-byte blocks are in the class up to 64 bytes";
}

// Damage done to the structures must be found, or the stress test below
// would prove nothing.
TEST_F(MemoryManagerTest, InvariantWalkFindsDamage)
{
   void* blocks[] = {take(64), take(16), take(64), take(16)};
   manager.release(blocks[0]);
   manager.release(blocks[2]);
   ASSERT_EQ(nullptr, manager.findInvariantViolation());

   MemoryBlockHeader* freeBlock = static_cast<MemoryBlockHeader*>(blocks[0]) - 1;
   MemoryBlockHeader* usedBlock = static_cast<MemoryBlockHeader*>(blocks[1]) - 1;
   const struct
   {
      U32* field;
      U32 damaged;
   } damage[] = {
      {&freeBlock->flags, MemoryManager::BlockInUse},  // listed but in use
      {&usedBlock->flags, MemoryManager::BlockFree},   // free but in no list, next to a free block
      {&usedBlock->size, 32},                          // gap in the tiling
      {&freeBlock->node->colour, freeBlock->node->colour ^ 1u},  // unequal black heights
   };
   for (const auto& d : damage)
   {
      const U32 saved = *d.field;
      *d.field = d.damaged;
      EXPECT_NE(nullptr, manager.findInvariantViolation());
      *d.field = saved;
   }
   EXPECT_EQ(nullptr, manager.findInvariantViolation());
}

// Random steps around the interesting sizes (small, near 4 KB, beyond a
// pool), with the whole structure checked after each one.
TEST_F(MemoryManagerTest, KeepsItsInvariantsAfterEveryStep)
{
   std::mt19937 random(99);
   const size_t sizeRanges[][2] = {{0, 80}, {1, 600}, {4000, 4200}, {30000, 70000}, {8388000, 8389000}};
   std::vector<void*> held;
   for (int step = 0; step < 4000; ++step)
   {
      const size_t* range = sizeRanges[random() % countOf(sizeRanges)];
      const size_t size = range[0] + random() % (range[1] - range[0]);
      const U32 choice = random() % 4;
      if (held.empty() || choice == 0 || (choice == 1 && held.size() < 200))
         held.push_back(take(size));
      else if (choice == 3)
      {
         void*& block = held[random() % held.size()];
         block = manager.reallocate(block, size == 0 ? 1 : size);
      }
      else
      {
         const size_t index = random() % held.size();
         manager.release(held[index]);
         held[index] = held.back();
         held.pop_back();
      }
      const char* problem = manager.findInvariantViolation();
      ASSERT_EQ(nullptr, problem) << "after step " << step;
   }
   EXPECT_EQ(0, gExhaustions);
}

TEST_F(MemoryManagerTest, StaysSoundUnderManyThreads)
{
   MemoryManager shared(testHeap, std::free, countExhaustion);
   const int threadCount = 8;
   const int operations = 20000;
   std::vector<std::thread> threads;
   std::vector<int> failures(threadCount, 0);
   for (int t = 0; t < threadCount; ++t)
   {
      threads.emplace_back([&shared, &failures, t]() {
         std::mt19937 random(1234 + t);
         struct Held
         {
            U8* data;
            size_t size;
            U8 fill;
         };
         std::vector<Held> held;
         auto intact = [](const Held& h) {
            for (size_t i = 0; i < h.size; ++i)
               if (h.data[i] != h.fill)
                  return false;
            return true;
         };
         for (int i = 0; i < operations; ++i)
         {
            const U32 choice = random() % 8;
            const size_t size = random() % 8 == 0 ? 1 + random() % 20000 : 1 + random() % 300;
            if (held.empty() || choice < 4)
            {
               Held h{static_cast<U8*>(shared.allocate(size, choice & 1)), size, U8(random())};
               std::memset(h.data, h.fill, size);
               held.push_back(h);
            }
            else
            {
               const size_t index = random() % held.size();
               Held& h = held[index];
               if (!intact(h))
                  ++failures[t];
               if (choice < 6)
               {
                  shared.release(h.data);
                  held[index] = held.back();
                  held.pop_back();
               }
               else
               {
                  h.data = static_cast<U8*>(shared.reallocate(h.data, size));
                  std::memset(h.data, h.fill, std::min(h.size, size));
                  h.size = size;
                  std::memset(h.data, h.fill, size);
               }
            }
         }
         for (const Held& h : held)
         {
            if (!intact(h))
               ++failures[t];
            shared.release(h.data);
         }
      });
   }
   for (std::thread& thread : threads)
      thread.join();

   for (int t = 0; t < threadCount; ++t)
      EXPECT_EQ(0, failures[t]) << "thread " << t << " found its data overwritten";
   EXPECT_EQ(nullptr, shared.findInvariantViolation());
   EXPECT_EQ(0, gExhaustions);

   expectEveryPoolWhole(shared);
}

// Runs a job on an engine thread and keeps the thread alive after it, until
// finish(), so that a test can look at what the job left in its cache.
class ParkedThread : public Thread
{
public:
   explicit ParkedThread(std::function<void()> job) : mJob(std::move(job))
   {
      launch();
      mJobDone.wait();
   }
   ~ParkedThread() override { finish(); }

   // Lets the thread end and waits for it.
   void finish()
   {
      if (mFinished)
         return;
      mFinished = true;
      mLetGo.post();
      waitForExit();
   }

   void execute(void*) override
   {
      mJob();
      mJobDone.post();
      mLetGo.wait();
   }

private:
   std::function<void()> mJob;
   Semaphore mJobDone;
   Semaphore mLetGo;
   bool mFinished = false;
};

class ThreadCacheTest : public ::testing::Test
{
protected:
   ThreadCacheTest()
      : manager(testHeap, std::free, countExhaustion, MemoryManager::ThreadCaches)
   {
      gHeapRequests.clear();
      gHeapRefuses = false;
      gExhaustions = 0;
   }

   ~ThreadCacheTest() override { EXPECT_EQ(nullptr, manager.findInvariantViolation()); }

   void* take(size_t size) { return manager.allocate(size, false); }
   U32 cachedBlocks() { return manager.getFreeBlockStatistics().cachedBlockCount; }

   MemoryManager manager;
};

TEST_F(ThreadCacheTest, KeepsFreedSmallBlocksForItsThreadOutsideTheTree)
{
   // The first request of a size takes its block and half a bin more from the
   // tree under one lock.
   void* first = take(100);
   const U32 half = MemoryManager::cacheBinCapacity(112) / 2;
   FreeBlockStatistics statistics = manager.getFreeBlockStatistics();
   EXPECT_EQ(half, statistics.cachedBlockCount);
   EXPECT_EQ(U64(half) * 112, statistics.cachedByteCount);

   manager.release(first);
   EXPECT_EQ(U32(MemoryManager::BlockCached), MemoryManager::getBlockFlags(first));
   statistics = manager.getFreeBlockStatistics();
   EXPECT_EQ(half + 1, statistics.cachedBlockCount);
   EXPECT_EQ(1u, freeBlockCount(statistics)) << "the tree holds only the pool's remainder";

   // The last freed comes back first, in the form asked for now.
   void* array = manager.allocate(100, true);
   EXPECT_EQ(first, array);
   EXPECT_EQ(U32(MemoryManager::BlockInUse | MemoryManager::BlockArray), MemoryManager::getBlockFlags(array));
   manager.release(array);
   void* single = take(97);
   EXPECT_EQ(first, single);
   EXPECT_EQ(U32(MemoryManager::BlockInUse), MemoryManager::getBlockFlags(single));

   // However often the bin empties and fills, no block is handed out twice.
   std::set<void*> held = {single};
   for (U32 i = 0; i < 4 * half; ++i)
      EXPECT_TRUE(held.insert(take(100)).second) << i;
   for (void* block : held)
   {
      EXPECT_EQ(112u, MemoryManager::getBlockSize(block));
      manager.release(block);
   }
   manager.returnThreadCache();
   expectEveryPoolWhole(manager);
}

// What a thread makes one after another (a scene's objects, walked in the
// order they were made) lies in memory in that order, across the refills of
// its bin: freshly carved blocks are handed out in the order they lie.
TEST_F(ThreadCacheTest, BlocksTakenInARowFromFreshSpaceLieInRisingOrder)
{
   for (size_t size : {100u, 1536u})
   {
      std::vector<void*> row = {take(size)};
      const U32 half = MemoryManager::cacheBinCapacity(MemoryManager::getBlockSize(row[0])) / 2;
      for (U32 i = 0; i < 3 * half; ++i)
         row.push_back(take(size));
      for (size_t i = 1; i < row.size(); ++i)
         EXPECT_LT(row[i - 1], row[i]) << "size " << size << ", block " << i;
      for (void* block : row)
         manager.release(block);
   }
}

TEST_F(ThreadCacheTest, ReallocatesBetweenCachedSizesThroughTheCache)
{
   std::vector<void*> blocks = {take(200), take(200)};
   std::memset(blocks[0], 0x3c, 200);
   // Shrinking by less than a block can be split off keeps the block.
   EXPECT_EQ(blocks[0], manager.reallocate(blocks[0], 180));
   EXPECT_EQ(208u, MemoryManager::getBlockSize(blocks[0]));

   // Its neighbour is free in the cache, not in the tree: growing moves the
   // data to a cached block and caches the old one.
   manager.release(blocks[1]);
   void* grown = manager.reallocate(blocks[0], 700);
   ASSERT_NE(blocks[0], grown);
   EXPECT_EQ(U32(MemoryManager::BlockInUse | MemoryManager::BlockMoved), MemoryManager::getBlockFlags(grown));
   EXPECT_EQ(U32(MemoryManager::BlockCached), MemoryManager::getBlockFlags(blocks[0]));
   for (int i = 0; i < 180; ++i)
      ASSERT_EQ(0x3c, static_cast<U8*>(grown)[i]) << i;

   // Beyond the cached sizes the tree's in-place rules hold again.
   void* large = manager.reallocate(grown, 5000);
   for (int i = 0; i < 180; ++i)
      ASSERT_EQ(0x3c, static_cast<U8*>(large)[i]) << i;
   EXPECT_EQ(nullptr, manager.reallocate(large, 0));
   manager.returnThreadCache();
   expectEveryPoolWhole(manager);
}

TEST_F(ThreadCacheTest, ABinKeepsAtMostItsCapacityAndGivesTheRestBack)
{
   std::vector<void*> blocks;
   for (int i = 0; i < 300; ++i)
      blocks.push_back(take(40));
   const U32 capacity = MemoryManager::cacheBinCapacity(48);
   for (void* block : blocks)
   {
      manager.release(block);
      ASSERT_LE(cachedBlocks(), capacity);
   }
   EXPECT_GE(cachedBlocks(), capacity / 2);

   // Every size at once stays within the bound of one cache.
   blocks.clear();
   for (U32 size = 16; size <= MemoryManager::CachedSizeLimit; size += 16)
      for (U32 i = 0; i < MemoryManager::cacheBinCapacity(size) + 3; ++i)
         blocks.push_back(take(size));
   for (void* block : blocks)
      manager.release(block);
   const FreeBlockStatistics statistics = manager.getFreeBlockStatistics();
   EXPECT_LE(statistics.cachedByteCount, U64(MemoryManager::CacheByteBound));
   EXPECT_GE(statistics.cachedByteCount, U64(MemoryManager::CacheByteBound) / 4);

   manager.returnThreadCache();
   expectEveryPoolWhole(manager);
}

TEST_F(ThreadCacheTest, BlocksFreedByAnotherThreadGoToItsCacheAndBackWhenItEnds)
{
   std::vector<void*> blocks;
   for (int i = 0; i < 100; ++i)
      blocks.push_back(take(200));
   const U32 mine = cachedBlocks();

   U32 whileFreeing = 0;
   std::thread releaser([&]() {
      for (void* block : blocks)
         manager.release(block);
      whileFreeing = cachedBlocks();
   });
   releaser.join();
   EXPECT_GT(whileFreeing, mine);
   EXPECT_LE(whileFreeing - mine, MemoryManager::cacheBinCapacity(208));
   EXPECT_EQ(mine, cachedBlocks()) << "the ended thread's cache went back to the tree";

   manager.returnThreadCache();
   expectEveryPoolWhole(manager);
}

TEST_F(ThreadCacheTest, StatisticsAndTheWalkSeeALiveThreadsCache)
{
   ParkedThread worker([this]() {
      std::vector<void*> blocks;
      for (int i = 0; i < 50; ++i)
         blocks.push_back(take(64));
      for (void* block : blocks)
         manager.release(block);
   });
   const FreeBlockStatistics statistics = manager.getFreeBlockStatistics();
   EXPECT_GT(statistics.cachedBlockCount, 0u);
   EXPECT_LE(statistics.cachedBlockCount, MemoryManager::cacheBinCapacity(64));
   EXPECT_EQ(U64(statistics.cachedBlockCount) * 64, statistics.cachedByteCount);
   EXPECT_EQ(nullptr, manager.findInvariantViolation());
   // Not this thread's cache to give back.
   manager.returnThreadCache();
   EXPECT_EQ(statistics.cachedBlockCount, cachedBlocks());

   worker.finish();
   expectEveryPoolWhole(manager);
}

TEST_F(ThreadCacheTest, TakesItsOwnCacheBackBeforeGivingUpWhenTheHeapRefuses)
{
   // A block and half a bin of 256s carved in a row, then the rest of the pool.
   void* first = take(256);
   const U32 cached = MemoryManager::cacheBinCapacity(256) / 2;
   ASSERT_EQ(cached, cachedBlocks());
   void* rest = take(MemoryManager::MinimumPoolDataSize - Header - (cached + 1) * (256 + Header));
   ASSERT_EQ(1u, blockPoolRequests());
   ASSERT_EQ(0u, freeBlockCount(manager.getFreeBlockStatistics()));

   // Only the cached 256s, merged, can hold it.
   gHeapRefuses = true;
   void* block = take(1024);
   ASSERT_NE(nullptr, block);
   EXPECT_EQ(0, gExhaustions);
   EXPECT_EQ(static_cast<U8*>(first) + 256 + Header, block);

   // Nothing can hold this: the cache went back and the request is refused.
   EXPECT_EQ(nullptr, take(4000));
   EXPECT_EQ(1, gExhaustions);
   EXPECT_EQ(0u, cachedBlocks());

   gHeapRefuses = false;
   manager.release(first);
   manager.release(rest);
   manager.release(block);
   manager.returnThreadCache();
   expectEveryPoolWhole(manager, 1);
}

// The walk must find damage to the caches, or the stress test below would
// prove nothing about them.
TEST_F(ThreadCacheTest, InvariantWalkFindsDamagedCaches)
{
   void* held = take(64);
   void* cached = take(64);
   manager.release(cached);
   ASSERT_EQ(nullptr, manager.findInvariantViolation());

   MemoryBlockHeader* heldHeader = static_cast<MemoryBlockHeader*>(held) - 1;
   MemoryBlockHeader* cachedHeader = static_cast<MemoryBlockHeader*>(cached) - 1;
   // Marked cached but in no cache: a lost block.
   heldHeader->flags = MemoryManager::BlockCached;
   EXPECT_NE(nullptr, manager.findInvariantViolation());
   heldHeader->flags = MemoryManager::BlockInUse;
   // In a cache but handed out.
   cachedHeader->flags = MemoryManager::BlockInUse;
   EXPECT_NE(nullptr, manager.findInvariantViolation());
   cachedHeader->flags = MemoryManager::BlockCached;
   // Listed twice: its link leads back to itself.
   MemoryBlockHeader*& link = *static_cast<MemoryBlockHeader**>(cached);
   MemoryBlockHeader* savedLink = link;
   link = cachedHeader;
   EXPECT_NE(nullptr, manager.findInvariantViolation());
   link = savedLink;
   EXPECT_EQ(nullptr, manager.findInvariantViolation());
}

// Four threads allocate, resize and free, and hand blocks to each other to
// resize and free: every block keeps its contents while it is held, and once
// all is freed and the threads have ended, the pools are whole again.
TEST_F(ThreadCacheTest, FourThreadsSharingBlocksLoseNoneAndHandNoneOutTwice)
{
   struct Held
   {
      U8* data;
      size_t size;
      U8 fill;
   };
   struct Mailbox
   {
      Mutex lock;
      std::vector<Held> items;
   };
   const int threadCount = 4;
   const int operations = 20000;
   Mailbox mailboxes[threadCount];
   std::vector<int> failures(threadCount, 0);

   auto intact = [](const Held& h) {
      for (size_t i = 0; i < h.size; ++i)
         if (h.data[i] != h.fill)
            return false;
      return true;
   };
   auto work = [&](int t) {
      std::mt19937 random(777 + t);
      std::vector<Held> held;
      auto pickSize = [&random]() {
         // Mostly cached sizes, now and then beyond them.
         return random() % 8 ? 1 + random() % 400 : 1 + random() % 6000;
      };
      auto check = [&](const Held& h) {
         if (!intact(h))
            ++failures[t];
      };
      for (int i = 0; i < operations; ++i)
      {
         const U32 choice = random() % 10;
         if (held.empty() || choice < 4)
         {
            const size_t size = pickSize();
            Held h{static_cast<U8*>(manager.allocate(size, choice & 1)), size, U8(random() | 1)};
            std::memset(h.data, h.fill, size);
            held.push_back(h);
            continue;
         }
         const size_t index = random() % held.size();
         Held h = held[index];
         check(h);
         held[index] = held.back();
         held.pop_back();
         if (choice < 6)
            manager.release(h.data);
         else if (choice < 8)
         {
            const size_t size = pickSize();
            h.data = static_cast<U8*>(manager.reallocate(h.data, size));
            h.size = std::min(h.size, size);
            check(h);
            h.size = size;
            std::memset(h.data, h.fill, size);
            held.push_back(h);
         }
         else
         {
            Mailbox& next = mailboxes[(t + 1) % threadCount];
            MutexGuard guard(next.lock);
            next.items.push_back(h);
         }
         if (i % 64 == 0)
         {
            MutexGuard guard(mailboxes[t].lock);
            held.insert(held.end(), mailboxes[t].items.begin(), mailboxes[t].items.end());
            mailboxes[t].items.clear();
         }
      }
      for (const Held& h : held)
      {
         check(h);
         manager.release(h.data);
      }
   };

   std::vector<std::thread> threads;
   for (int t = 0; t < threadCount; ++t)
      threads.emplace_back(work, t);
   for (std::thread& thread : threads)
      thread.join();

   // What was posted after its receiver finished.
   for (Mailbox& mailbox : mailboxes)
      for (const Held& h : mailbox.items)
      {
         EXPECT_TRUE(intact(h));
         manager.release(h.data);
      }
   for (int t = 0; t < threadCount; ++t)
      EXPECT_EQ(0, failures[t]) << "thread " << t << " found a block it held overwritten";
   EXPECT_EQ(nullptr, manager.findInvariantViolation());
   EXPECT_EQ(0, gExhaustions);
   manager.returnThreadCache();
   expectEveryPoolWhole(manager);
}

// A type aligned beyond the heap's 16 bytes gets its block through the
// engine's own entry points, as any other: aligned, counted, whole, and
// given back.
struct alignas(64) LineAligned
{
   unsigned char bytes[100];
};

TEST(EngineMemory, OverAlignedTypesGetAlignedCountedBlocksFromTheEnginesHeap)
{
   // What a plain new counts: one, or none where a sanitizer's run-time
   // library serves new and delete in the engine's place.
   const U64 mark = heapRequestCount();
   void* volatile probe = ::operator new(8);
   ::operator delete(probe);
   const U64 perBlock = heapRequestCount() - mark;
   for (int round = 0; round < 4; ++round)
   {
      const U64 before = heapRequestCount();
      LineAligned* one = new LineAligned;
      LineAligned* row = new LineAligned[3];
      LineAligned* spare = new (std::nothrow) LineAligned;
      EXPECT_EQ(before + 3 * perBlock, heapRequestCount());
      for (const void* block : {static_cast<const void*>(one), static_cast<const void*>(row),
                                static_cast<const void*>(spare)})
         EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % alignof(LineAligned));
      // Every byte of each is there to write (a sanitizer run reports any
      // that is not).
      std::memset(one, 1, sizeof(LineAligned));
      std::memset(row, 2, 3 * sizeof(LineAligned));
      std::memset(spare, 3, sizeof(LineAligned));
      EXPECT_EQ(1, one->bytes[99]);
      EXPECT_EQ(2, row[2].bytes[99]);
      delete one;
      delete[] row;
      delete spare;
   }
#if !KORVAL_SYSTEM_ALLOCATOR
   EXPECT_EQ(nullptr, getEngineMemoryManager()->findInvariantViolation());
#endif
}

#if !KORVAL_SYSTEM_ALLOCATOR

TEST(EngineMemory, ZeroSizeNewGivesUniqueBlocksAndNullDeleteIsHarmless)
{
   void* a = ::operator new(0);
   void* b = ::operator new[](0);
   ASSERT_NE(nullptr, a);
   ASSERT_NE(nullptr, b);
   EXPECT_NE(a, b);
   ::operator delete(a);
   ::operator delete[](b);
   ::operator delete(nullptr);
   ::operator delete[](nullptr);
   EXPECT_EQ(nullptr, getEngineMemoryManager()->findInvariantViolation());
}

TEST(EngineMemory, ReallocateMemoryKeepsTheData)
{
   char* text = static_cast<char*>(reallocateMemory(nullptr, 6));
   std::memcpy(text, "hello", 6);
   text = static_cast<char*>(reallocateMemory(text, 100000, __FILE__, __LINE__));
   EXPECT_STREQ("hello", text);
   EXPECT_EQ(nullptr, reallocateMemory(text, 0));
}

void* refusingHeap(size_t)
{
   return nullptr;
}

// volatile keeps the compiler from reasoning about the requests below.
void allocateAndSurvive(size_t size, bool array)
{
   volatile size_t request = size;
   void* block = array ? ::operator new[](request) : ::operator new(request);
   (void)block;
   std::_Exit(0);
}

TEST(EngineMemoryDeathTest, RunningOutOfMemoryExitsWith255)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   const char* message = "Korval Memory Error\nError allocating memory. Shutting down.";
   EXPECT_EXIT(
      {
         setPoolHeapHook(refusingHeap);
         allocateAndSurvive(64 << 20, false);
      },
      ::testing::ExitedWithCode(255), message);
   // Sizes that would wrap while rounding or overflow the header's U32 are
   // refused the same way, never turned into a small block.
   EXPECT_EXIT(allocateAndSurvive(SIZE_MAX, true), ::testing::ExitedWithCode(255), message);
   EXPECT_EXIT(allocateAndSurvive(SIZE_MAX - 8, false), ::testing::ExitedWithCode(255), message);
   EXPECT_EXIT(allocateAndSurvive(size_t(1) << 32, false), ::testing::ExitedWithCode(255), message);
   // So are those of a type aligned beyond the heap's blocks, the room for
   // moving the start up included.
   EXPECT_EXIT(
      {
         setPoolHeapHook(refusingHeap);
         volatile size_t request = 64 << 20;
         void* block = ::operator new(request, std::align_val_t(64));
         (void)block;
         std::_Exit(0);
      },
      ::testing::ExitedWithCode(255), message);
   EXPECT_EXIT(
      {
         volatile size_t request = SIZE_MAX - 8;
         void* block = ::operator new[](request, std::align_val_t(64));
         (void)block;
         std::_Exit(0);
      },
      ::testing::ExitedWithCode(255), message);
   EXPECT_EXIT(
      {
         void* block = ::operator new(16);
         volatile size_t request = SIZE_MAX - 4;
         reallocateMemory(block, request);
         std::_Exit(0);
      },
      ::testing::ExitedWithCode(255), message);
}

// Blocks another thread keeps cached are free but in no size class: the dump
// counts them on a line of their own while that thread lives, and they are
// back in the tree once it has ended.
TEST(EngineMemory, TheDumpCountsOtherThreadsCachedBlocksUntilTheyEnd)
{
   MemoryManager* engine = getEngineMemoryManager();
   auto othersCached = [engine]() {
      engine->returnThreadCache();
      return engine->getFreeBlockStatistics();
   };
   const U32 before = othersCached().cachedBlockCount;
   ParkedThread worker([]() {
      std::vector<std::string*> texts;
      for (int i = 0; i < 40; ++i)
         texts.push_back(new std::string(100, 'x'));
      for (std::string* text : texts)
         delete text;
   });
   const FreeBlockStatistics parked = othersCached();
   EXPECT_GT(parked.cachedBlockCount, before);

   OutputCapture capture;
   FreeMemoryDump();
   const std::vector<std::string> lines = capture.texts();
   ASSERT_FALSE(lines.empty());
   unsigned count = 0;
   unsigned long long bytes = 0;
   ASSERT_EQ(2, std::sscanf(lines.back().c_str(), "Cached blocks in other threads: %u  Bytes: %llu", &count, &bytes))
      << lines.back();
   EXPECT_EQ(parked.cachedBlockCount, count);
   EXPECT_EQ(parked.cachedByteCount, bytes);

   worker.finish();
   EXPECT_EQ(before, othersCached().cachedBlockCount);
   EXPECT_EQ(nullptr, engine->findInvariantViolation());
}

TEST(EngineMemory, InvariantsHoldForEverythingTheTestsAllocated)
{
   EXPECT_EQ(nullptr, getEngineMemoryManager()->findInvariantViolation());
}

#endif
} // namespace
