// MemoryManager: the engine's block allocator. It takes large pools from a
// heap, carves blocks out of them, keeps free blocks by size in a red-black
// tree for best-fit reuse and merges a released block with free neighbours.
// One process-wide instance backs operator new; tests and benchmarks may make
// private ones.
#pragma once

#include "platform/threads/mutex.h"
#include "platform/types.h"

struct FreeSizeNode;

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

   enum BlockFlags : U32
   {
      BlockFree = 0,
      BlockInUse = 1,
      BlockArray = 2,
      BlockMoved = 8,
   };

   MemoryManager(HeapAllocate heapAllocate, HeapRelease heapRelease, ExhaustionHandler onExhausted);
   // Gives every pool back to the heap; every block is gone with them.
   ~MemoryManager();

   MemoryManager(const MemoryManager&) = delete;
   MemoryManager& operator=(const MemoryManager&) = delete;

   // A block of at least size bytes, 16-byte aligned. Size 0 gives a valid,
   // unique smallest block.
   void* allocate(size_t size, bool array);
   // Null is ignored.
   void release(void* pointer);
   // Null allocates, size 0 releases and gives null. The data may move; the
   // moved block is flagged BlockMoved.
   void* reallocate(void* pointer, size_t newSize);

   static U32 getBlockSize(const void* pointer);
   static U32 getBlockFlags(const void* pointer);

   FreeBlockStatistics getFreeBlockStatistics();

   // Walks every pool and the free-size tree and checks the invariants: the
   // blocks of a pool tile it, no two free blocks are neighbours, every free
   // block is in exactly one list of a node with its size, and the tree keeps
   // the red-black rules. Null when all hold, else what is broken.
   const char* findInvariantViolation();

private:
   static bool roundRequest(size_t size, U32& rounded);
   FreeSizeNode* findBestFit(U32 size);
   MemoryPool* takePool(U32 dataSize, U32 kind);
   MemoryBlockHeader* takeNewPool(U32 size);
   MemoryBlockHeader* carveFront(MemoryBlockHeader* block, U32 size);
   void splitBlock(MemoryBlockHeader* block, U32 size);
   void mergeWithNext(MemoryBlockHeader* block);
   void* allocateLocked(U32 size, U32 flags);
   void releaseLocked(MemoryBlockHeader* block);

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
   // Held for every operation. Re-entrant, so that work done while it is
   // held (a profiler zone made on first use) may itself allocate.
   Mutex mMutex;
};
