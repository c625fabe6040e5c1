// MemoryManager: the engine's block allocator. It takes large pools from a
// heap, carves blocks out of them, keeps free blocks by size in a red-black
// tree for best-fit reuse and merges a released block with free neighbours.
// Small blocks may also pass through per-thread caches, so that threads
// rarely meet on the manager's lock. One process-wide instance backs
// operator new; tests and benchmarks may make private ones.
#pragma once

#include "platform/threads/mutex.h"
#include "platform/types.h"

struct FreeSizeNode;
struct ThreadCache;

// In front of every block. The links tile the pool in memory order; the
// node is meaningful only while the block is free.
struct MemoryBlockHeader
{
   MemoryBlockHeader* next;
   MemoryBlockHeader* prev;
   U32 size;   // data bytes, a multiple of 16
   U32 flags;  // MemoryManager::BlockFlags
   FreeSizeNode* node;
};

// One size in the free-size tree, with the free blocks of exactly that size
// in the order they were freed.
struct FreeSizeNode
{
   enum Side
   {
      Left = 0,
      Right = 1,
   };

   U32 size;
   U32 colour;  // 1 black, 0 red
   FreeSizeNode* parent;
   FreeSizeNode* child[2];  // by Side; the mirrored cases of the tree share one code path
   MemoryBlockHeader* first;
   MemoryBlockHeader* last;
};

// In front of every heap block the manager takes: a pool of blocks, or a
// pool cut into tree nodes.
struct MemoryPool
{
   U32 totalSize;  // including this header
   U32 kind;
   MemoryPool* next;
   MemoryBlockHeader* firstBlock;  // null in a node pool
   U8* data;
};

// Free blocks grouped by size, with the depth at which the tree holds them.
struct FreeBlockStatistics
{
   static constexpr U32 BucketCount = 20;
   static constexpr U32 NoDepth = 1000;

   struct Bucket
   {
      U32 sizeLimit;  // 16 << index: holds sizes above the previous limit up to this one
      U32 blockCount;
      U64 depthSum;   // depth of each block's node, summed over the blocks
      U32 maxDepth;
      U32 minDepth;   // NoDepth while the bucket is empty
   };

   Bucket buckets[BucketCount];
   // Free blocks too large for the last bucket; counted nowhere else.
   U32 oversizedBlockCount;
   // Blocks the threads' caches keep for reuse: freed, but in no tree node,
   // so counted only here (data bytes, without headers).
   U32 cachedBlockCount;
   U64 cachedByteCount;
};

class MemoryManager
{
public:
   typedef void* (*HeapAllocate)(size_t size);
   typedef void (*HeapRelease)(void* pointer);
   // Called when a request cannot be met (the heap refused, or the size is
   // beyond what a block can hold). It must not return; if it does anyway,
   // the request fails with null and the state stays sound.
   typedef void (*ExhaustionHandler)();

   static constexpr U32 BlockHeaderSize = 32;
   static constexpr U32 PoolHeaderSize = 32;
   static constexpr U32 Granularity = 16;
   // Free blocks are split only when the rest can hold a header and the
   // smallest block.
   static constexpr U32 SmallestSplit = BlockHeaderSize + Granularity;
   static constexpr U32 MinimumPoolDataSize = 0x800000;
   static constexpr U32 NodePoolDataSize = 65536;
   // The largest block: its pool's total size must still fit the U32 field.
   static constexpr U32 LargestBlockSize = (0xffffffffu - PoolHeaderSize - BlockHeaderSize) & ~(Granularity - 1);

   // Per-thread caches take blocks up to this size, one bin for each size.
   static constexpr U32 CachedSizeLimit = 2048;
   // How many blocks of a size one bin keeps: when a release goes beyond it,
   // the bin gives all but half of it back to the tree. About 8 KB a bin, so
   // that a thread goes to the lock for a size seldom even when it is large.
   static constexpr U32 cacheBinCapacity(U32 size)
   {
      const U32 fitting = CacheBinBytes / size;
      return fitting > 64 ? 64 : fitting < 8 ? 8 : fitting;
   }
   // What one thread's cache of one manager can hold at most, in data bytes.
   static constexpr U32 CacheByteBound = 1536 * 1024;

   enum BlockFlags : U32
   {
      BlockFree = 0,
      BlockInUse = 1,
      BlockArray = 2,
      // Freed into a thread's cache: neither in use nor in the tree.
      BlockCached = 4,
      BlockMoved = 8,
   };

   enum CachePolicy
   {
      // Every request goes to the tree under the lock, as the tree's own
      // tests need.
      NoThreadCaches,
      // Small blocks go through a cache of the calling thread.
      ThreadCaches,
   };

   MemoryManager(HeapAllocate heapAllocate, HeapRelease heapRelease, ExhaustionHandler onExhausted,
                 CachePolicy cachePolicy = NoThreadCaches);
   // Gives every pool back to the heap; every block is gone with them. The
   // threads that used the manager must have ended or be done with it; the
   // caches of those still alive are forgotten.
   ~MemoryManager();

   MemoryManager(const MemoryManager&) = delete;
   MemoryManager& operator=(const MemoryManager&) = delete;

   // A block of at least size bytes, 16-byte aligned. Size 0 gives a valid,
   // unique smallest block.
   void* allocate(size_t size, bool array);
   // Null is ignored. Any thread may release any block; a small one goes to
   // the releasing thread's cache.
   void release(void* pointer);
   // Null allocates, size 0 releases and gives null. The data may move; the
   // moved block is flagged BlockMoved.
   void* reallocate(void* pointer, size_t newSize);

   static U32 getBlockSize(const void* pointer);
   static U32 getBlockFlags(const void* pointer);

   // Gives the calling thread's cached blocks back to the tree, where they
   // merge with their free neighbours. A thread's cache also goes back when
   // the thread ends and when the heap refuses a pool to that thread.
   void returnThreadCache();

   FreeBlockStatistics getFreeBlockStatistics();

   // Walks every pool, the free-size tree and the threads' caches and checks
   // the invariants: the blocks of a pool tile it, no two free blocks are
   // neighbours, every free block is in exactly one list of a node with its
   // size, the tree keeps the red-black rules, and every cached block is in
   // exactly one cache, in the bin of its size, as the cache's counts say.
   // Null when all hold, else what is broken. Other threads that use the
   // manager must be idle meanwhile: their caches are read without a lock.
   const char* findInvariantViolation();

private:
   static constexpr U32 CacheBinBytes = 8192;

   static bool roundRequest(size_t size, U32& rounded);
   FreeSizeNode* findBestFit(U32 size);
   MemoryPool* takePool(U32 dataSize, U32 kind);
   MemoryBlockHeader* takeNewPool(U32 size);
   MemoryBlockHeader* takeFromNode(FreeSizeNode* node, U32 size);
   MemoryBlockHeader* carveFront(MemoryBlockHeader* block, U32 size);
   void splitBlock(MemoryBlockHeader* block, U32 size);
   void mergeWithNext(MemoryBlockHeader* block);
   void* allocateRounded(U32 size, U32 flags);
   void* allocateLocked(U32 size, U32 flags);
   void releaseBlock(MemoryBlockHeader* block);
   void releaseLocked(MemoryBlockHeader* block);

   // The calling thread's cache of this manager, claimed on first use; null
   // when the manager keeps none or the thread has no free slot or is ending.
   ThreadCache* localCache();
   ThreadCache* claimCache();
   // Null when the bin of that size is empty.
   void* takeCached(ThreadCache& cache, U32 size, U32 flags);
   void refillLocked(ThreadCache& cache, U32 size);
   void giveToCache(ThreadCache& cache, MemoryBlockHeader* block);
   void emptyBinLocked(ThreadCache& cache, U32 bin, U32 keep);
   void emptyCacheLocked(ThreadCache& cache);
   bool reclaimLocalCacheLocked();
   void forgetCacheLocked(ThreadCache& cache);
   const char* checkCaches(U32& listedBlocks);
   friend struct ThreadCacheReturn;
   static void returnCachesOfEndingThread();

   bool insertFreeBlock(MemoryBlockHeader* block);
   void removeFreeBlock(MemoryBlockHeader* block);
   static bool isAlone(MemoryBlockHeader* block);
   void retireNode(FreeSizeNode* node);
   bool placeFreeBlock(MemoryBlockHeader* block, FreeSizeNode* emptied);
   // Size of the in-order neighbour on that side, or none without one.
   U32 neighbourSize(FreeSizeNode* node, int side, U32 none);
   FreeSizeNode* takeSpareNode();
   // Lifts the child opposite to side and lowers node towards side.
   void rotate(FreeSizeNode* node, int side);
   void insertFixup(FreeSizeNode* node);
   void transplant(FreeSizeNode* from, FreeSizeNode* to);
   void deleteNode(FreeSizeNode* node);
   void deleteFixup(FreeSizeNode* node);

   void collectStatistics(FreeSizeNode* node, U32 depth, FreeBlockStatistics& statistics);
   struct TreeWalk
   {
      U32 blockCount;
      U32 indexedNodeCount;
   };
   const char* checkSubtree(FreeSizeNode* node, U32 low, U32 high, U32& blackHeight, TreeWalk& walk);

   HeapAllocate mHeapAllocate;
   HeapRelease mHeapRelease;
   ExhaustionHandler mOnExhausted;
   MemoryPool* mPools;
   FreeSizeNode* mSpareNodes;
   FreeSizeNode* mRoot;
   // Stands for every missing child and for the root's parent; black.
   FreeSizeNode mNil;
   // Shortcut to the node of each small size, null when the tree has none;
   // spares the tree search for the sizes asked for most.
   static constexpr U32 IndexedSizeLimit = 4096;
   FreeSizeNode* mSmallSizeNodes[IndexedSizeLimit / Granularity + 1];
   const bool mUsesThreadCaches;
   // Every thread cache of this manager, linked through the caches; changed
   // under the lock.
   ThreadCache* mCaches;
   // Held for every operation on the pools and the tree. Re-entrant, so that
   // work done while it is held (a profiler zone made on first use) may
   // itself allocate.
   Mutex mMutex;
};
