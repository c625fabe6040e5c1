// Block carving, best-fit reuse, reallocation, merging, refusals, invariants
// under threads, and the out-of-memory exit of the engine's memory manager.
#include "platform/memoryManager.h"
#include "platform/platformMemory.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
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

   static size_t blockPoolRequests()
   {
      return size_t(std::count_if(gHeapRequests.begin(), gHeapRequests.end(), [](size_t request) {
         return request != MemoryManager::NodePoolDataSize + MemoryManager::PoolHeaderSize;
      }));
   }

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
   const std::vector<std::string> lines = capture.texts();
   for (size_t i = 0; i < held.size(); i += 2)
      ::operator delete(held[i]);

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

   // With every block back, each block pool is one free block again.
   U32 pools = 0;
   for (size_t request : gHeapRequests)
      if (request != MemoryManager::NodePoolDataSize + MemoryManager::PoolHeaderSize)
         ++pools;
   U32 freeBlocks = 0;
   const FreeBlockStatistics statistics = shared.getFreeBlockStatistics();
   for (const auto& bucket : statistics.buckets)
      freeBlocks += bucket.blockCount;
   EXPECT_EQ(pools, freeBlocks + statistics.oversizedBlockCount);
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
   EXPECT_EXIT(
      {
         void* block = ::operator new(16);
         volatile size_t request = SIZE_MAX - 4;
         reallocateMemory(block, request);
         std::_Exit(0);
      },
      ::testing::ExitedWithCode(255), message);
}

TEST(EngineMemory, InvariantsHoldForEverythingTheTestsAllocated)
{
   EXPECT_EQ(nullptr, getEngineMemoryManager()->findInvariantViolation());
}

#endif
} // namespace
