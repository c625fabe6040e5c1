// MemoryManager: carving blocks out of pools, best-fit search and upkeep of
// the free-size red-black tree, merging of neighbours, the per-thread caches
// of small blocks, and the walks that gather statistics and check the
// invariants.
#include "platform/memoryManager.h"

#include "platform/profiler.h"
#include "platform/threads/mutexGuard.h"

#include <atomic>
#include <cstring>

namespace
{
// Serves blocks from pools taken from the heap, each block pool tiled by blocks whose headers link
// them in address order. Free blocks hang in lists of equal size, one list for each node of a
// red-black tree sorted by size, with an index straight to the nodes of small sizes. A small
// request tries the calling thread's cache first, without mMutex; what the cache cannot serve goes
// to the tree and the pools under that lock, which methods ending in Locked expect to be held.
// Blocks returned to the tree merge with free neighbours, while cached ones stay separate.
const U32 Red = 0;
const U32 Black = 1;
const int Left = FreeSizeNode::Left;
const int Right = FreeSizeNode::Right;

enum PoolKind : U32
{
   BlockPool = 1,
   NodePool = 2,
};

// Set on free blocks while the invariant walk has found them in the tree,
// and on cached blocks while it has found them in a cache.
const U32 VisitedMark = 0x10;
const U32 CachedVisitedMark = 0x20;

const U32 CacheBinCount = MemoryManager::CachedSizeLimit / MemoryManager::Granularity;
// Caches of one thread: one for each manager it uses at the same time.
const U32 CacheSlotCount = 4;

// Adds up what a cache holds with each bin at its capacity, for the assertion below. releaseBlock
// puts a block in before it checks the capacity, so a bin can stand one block above this for a
// moment.
constexpr U32 fullCacheBytes()
{
   U32 bytes = 0;
   for (U32 size = MemoryManager::Granularity; size <= MemoryManager::CachedSizeLimit; size += MemoryManager::Granularity)
      bytes += MemoryManager::cacheBinCapacity(size) * size;
   return bytes;
}
static_assert(fullCacheBytes() <= MemoryManager::CacheByteBound, "a cache with every bin full stays within its bound");

// A free block keeps its neighbours of the same size in its own data area.
struct FreeLinks
{
   MemoryBlockHeader* next;
   MemoryBlockHeader* prev;
};

inline FreeLinks* freeLinks(MemoryBlockHeader* block)
{
   // The links overlay the first bytes of the block's data, so what the holder stored there is
   // gone once the block is free.
   return reinterpret_cast<FreeLinks*>(block + 1);
}

inline U8* dataOf(MemoryBlockHeader* block)
{
   return reinterpret_cast<U8*>(block + 1);
}

// Which child of its parent a node is.
inline int sideOf(const FreeSizeNode* node)
{
   // The node must have a real parent; the root's is the sentinel, so callers rule out the root
   // first.
   return node == node->parent->child[Left] ? Left : Right;
}

inline U32 indexSlot(U32 size)
{
   return size / MemoryManager::Granularity;
}

inline MemoryBlockHeader* headerOf(const void* pointer)
{
   return const_cast<MemoryBlockHeader*>(static_cast<const MemoryBlockHeader*>(pointer) - 1);
}

// A thread takes and caches its small blocks without the lock, while another
// thread, under the lock, looks at them as neighbours of a block it releases:
// the flags word is the one field both touch, so it is read and written whole.
inline U32 loadFlags(const MemoryBlockHeader* block)
{
   return __atomic_load_n(&block->flags, __ATOMIC_RELAXED);
}

inline void storeFlags(MemoryBlockHeader* block, U32 flags)
{
   __atomic_store_n(&block->flags, flags, __ATOMIC_RELAXED);
}

inline bool isFree(const MemoryBlockHeader* block)
{
   // Compares the whole word, so blocks in use, cached blocks and blocks with a visit mark all
   // count as not free and are left unmerged.
   return loadFlags(block) == MemoryManager::BlockFree;
}

// A cached block links to the next of its bin from its own data.
inline MemoryBlockHeader*& cacheLink(MemoryBlockHeader* block)
{
   return *reinterpret_cast<MemoryBlockHeader**>(block + 1);
}

inline U32 binOf(U32 size)
{
   // Starts at 0 for the smallest size, unlike indexSlot: with a granularity of 16, size 48 has
   // bin 2 but index slot 3, and binSize(2) gives 48 again.
   return size / MemoryManager::Granularity - 1;
}

inline U32 binSize(U32 bin)
{
   return (bin + 1) * MemoryManager::Granularity;
}
} // namespace

// The small blocks one thread has freed, by size, for it to take again
// without the manager's lock. Only its thread changes the bins; the counts
// are also read by the statistics of other threads.
struct ThreadCache
{
   std::atomic<MemoryManager*> owner;  // null while the slot is unused
   ThreadCache* nextOfOwner;           // guarded by the owner's lock
   std::atomic<U32> blockCount;
   std::atomic<U64> byteCount;
   MemoryBlockHeader* bins[CacheBinCount];
   U32 binCounts[CacheBinCount];

   // Written by the cache's thread only, so a load and a store suffice.
   void count(S32 blocks, S64 bytes)
   {
      // A negative count becomes a large unsigned value whose addition wraps round, which
      // subtracts: 5 + U32(-1) is 4.
      blockCount.store(blockCount.load(std::memory_order_relaxed) + U32(blocks), std::memory_order_relaxed);
      byteCount.store(byteCount.load(std::memory_order_relaxed) + U64(bytes), std::memory_order_relaxed);
   }
};

// Made on a thread's first cache, so that its end gives every cache of the
// thread back to the tree.
struct ThreadCacheReturn
{
   bool armed = false;
   ~ThreadCacheReturn()
   {
      if (armed)
         MemoryManager::returnCachesOfEndingThread();
   }
};

namespace
{
// Zero-initialised and trivially destructible, so that the hot paths reach it
// without a guard.
struct ThreadCacheSet
{
   ThreadCache slots[CacheSlotCount];
   // Set once the thread's caches went back at its end: what the thread
   // frees after that goes straight to the tree.
   bool ended;
};

thread_local ThreadCacheSet tCaches;
thread_local ThreadCacheReturn tCacheReturn;
} // namespace

// Data is found with block + 1 and pool + 1, while sizes are computed with these constants; if the
// two disagreed, blocks would no longer tile their pool.
static_assert(sizeof(MemoryBlockHeader) == MemoryManager::BlockHeaderSize, "block header layout");
static_assert(sizeof(MemoryPool) == MemoryManager::PoolHeaderSize, "pool header layout");
static_assert(sizeof(FreeLinks) <= MemoryManager::Granularity, "free links must fit the smallest block");

MemoryManager::MemoryManager(HeapAllocate heapAllocate, HeapRelease heapRelease, ExhaustionHandler onExhausted,
                             CachePolicy cachePolicy)
   : mHeapAllocate(heapAllocate),
     mHeapRelease(heapRelease),
     mOnExhausted(onExhausted),
     mPools(nullptr),
     mSpareNodes(nullptr),
     mRoot(&mNil),
     mUsesThreadCaches(cachePolicy == ThreadCaches),
     mCaches(nullptr)
{
   // The sentinel stands for each missing child and for the root's parent. Being black, it stops
   // insertFixup at the root and lets the fixups read a child's colour without a null check. Its
   // parent is scratch space that deleteNode sets and deleteFixup reads.
   mNil.size = 0;
   mNil.colour = Black;
   mNil.parent = mNil.child[Left] = mNil.child[Right] = &mNil;
   mNil.first = mNil.last = nullptr;
   for (FreeSizeNode*& node : mSmallSizeNodes)
      node = nullptr;
}

MemoryManager::~MemoryManager()
{
   {
      MutexGuard guard(mMutex);
      for (ThreadCache* cache = mCaches; cache; cache = cache->nextOfOwner)
         cache->owner.store(nullptr, std::memory_order_release);
      mCaches = nullptr;
   }
   // Blocks and tree nodes live inside the pools, so this also ends every block still handed out.
   // The next link is read first because it lies in the memory being released.
   while (mPools)
   {
      MemoryPool* next = mPools->next;
      mHeapRelease(mPools);
      mPools = next;
   }
}

U32 MemoryManager::getBlockSize(const void* pointer)
{
   return headerOf(pointer)->size;
}

U32 MemoryManager::getBlockFlags(const void* pointer)
{
   return loadFlags(headerOf(pointer));
}

// ---------------------------------------------------------------------------
// Entry points

bool MemoryManager::roundRequest(size_t size, U32& rounded)
{
   // Checked before rounding, so a size near the top of size_t cannot wrap
   // round to a small block.
   if (size > LargestBlockSize)
      return false;
   // Rounds up to a multiple of Granularity, which must be a power of two for the mask. With 16,
   // requests of 1 and 16 give 16, and 17 gives 32; 0 also gives 16, so an empty request still
   // gets a block of its own.
   rounded = size == 0 ? Granularity : U32((size + Granularity - 1) & ~size_t(Granularity - 1));
   return true;
}

void* MemoryManager::allocate(size_t size, bool array)
{
   U32 rounded;
   if (!roundRequest(size, rounded))
   {
      MutexGuard guard(mMutex);
      mOnExhausted();
      return nullptr;
   }
   PROFILE_SCOPE(MemoryAlloc);
   return allocateRounded(rounded, array ? BlockInUse | BlockArray : BlockInUse);
}

void* MemoryManager::allocateRounded(U32 size, U32 flags)
{
   // Looked up before the guard because claimCache locks mMutex itself. A null cache (large sizes,
   // a manager without caches, an ended thread, no slot left) sends the request through the lock.
   ThreadCache* cache = size <= CachedSizeLimit ? localCache() : nullptr;
   if (cache)
      if (void* data = takeCached(*cache, size, flags))
         return data;

   MutexGuard guard(mMutex);
   void* data = allocateLocked(size, flags);
   if (data && cache)
      refillLocked(*cache, size);
   return data;
}

void MemoryManager::release(void* pointer)
{
   if (!pointer)
      return;
   PROFILE_SCOPE(MemoryFree);
   releaseBlock(headerOf(pointer));
}

void MemoryManager::releaseBlock(MemoryBlockHeader* block)
{
   const U32 size = block->size;
   ThreadCache* cache = size <= CachedSizeLimit ? localCache() : nullptr;
   if (cache)
   {
      // With a capacity of 8, the ninth block leaves 4 cached and sends 5 to the tree under one
      // lock, and the next four frees of that size need no lock.
      giveToCache(*cache, block);
      if (cache->binCounts[binOf(size)] <= cacheBinCapacity(size))
         return;
   }

   MutexGuard guard(mMutex);
   if (cache)
      emptyBinLocked(*cache, binOf(size), cacheBinCapacity(size) / 2);
   else
      releaseLocked(block);
}

void* MemoryManager::reallocate(void* pointer, size_t newSize)
{
   // Null is the normal result here, not a failure. When a resize does fail, the old block stays
   // valid with its contents.
   if (newSize == 0)
   {
      release(pointer);
      return nullptr;
   }
   if (!pointer)
      return allocate(newSize, false);

   U32 rounded;
   if (!roundRequest(newSize, rounded))
   {
      MutexGuard guard(mMutex);
      mOnExhausted();
      return nullptr;
   }
   // Only the block's holder changes its size, so it is read without the lock.
   MemoryBlockHeader* block = headerOf(pointer);
   if (rounded == block->size)
      return pointer;

   PROFILE_SCOPE(MemoryRealloc);
   // Between cached sizes a move costs less than the lock: the old block goes
   // to the cache as the new one comes from it. A shrink that leaves too
   // little to split off keeps its block, as it would in the tree.
   if (rounded <= CachedSizeLimit && block->size <= CachedSizeLimit && localCache())
   {
      if (rounded < block->size && block->size < rounded + SmallestSplit)
         return pointer;
      // A moved block gets BlockMoved and loses BlockArray, while one resized in place keeps its
      // flags.
      void* moved = allocateRounded(rounded, BlockInUse | BlockMoved);
      if (!moved)
         return nullptr;
      // The copy must come before the release, since caching the old block writes a link over its
      // first bytes. This path grows and shrinks, so the smaller size bounds the copy.
      std::memcpy(moved, pointer, rounded < block->size ? rounded : block->size);
      releaseBlock(block);
      return moved;
   }

   MutexGuard guard(mMutex);
   MemoryBlockHeader* next = block->next;
   // Shrinking also comes this way when the following block is free: the sum is then always large
   // enough, and merging first keeps the cut-off tail from becoming a second free block beside
   // next. The sum is taken in 64 bits so that it cannot wrap.
   if (next && isFree(next) && U64(block->size) + next->size + BlockHeaderSize >= rounded)
   {
      if (isAlone(next))
      {
         // Read before the merge, after which next's header lies inside block's data and
         // carveFront may write over it. Until the node is given to the rest or retired, it stays
         // in the tree without a valid block.
         FreeSizeNode* emptied = next->node;
         mergeWithNext(block);
         if (block->size >= rounded + SmallestSplit)
            placeFreeBlock(carveFront(block, rounded), emptied);
         else
            retireNode(emptied);
      }
      else
      {
         removeFreeBlock(next);
         mergeWithNext(block);
         splitBlock(block, rounded);
      }
      return pointer;
   }
   // A free next would have been merged above, so here the tail can become a free block without a
   // free neighbour.
   if (rounded < block->size)
   {
      splitBlock(block, rounded);
      return pointer;
   }

   void* moved = allocateLocked(rounded, BlockInUse | BlockMoved);
   if (!moved)
      return nullptr;
   std::memcpy(moved, pointer, block->size);
   releaseLocked(block);
   return moved;
}

// ---------------------------------------------------------------------------
// Blocks

void* MemoryManager::allocateLocked(U32 size, U32 flags)
{
   MemoryBlockHeader* block;
   // Tries the tree, then a new pool, and only when the heap refuses this thread's own cache,
   // since that step empties the cache.
   if (FreeSizeNode* node = findBestFit(size))
      block = takeFromNode(node, size);
   else if ((block = takeNewPool(size)) != nullptr)
      splitBlock(block, size);
   else
   {
      // The heap refused: the blocks this thread keeps cached may be all that
      // is left, and back in the tree they merge into room.
      FreeSizeNode* reclaimed = reclaimLocalCacheLocked() ? findBestFit(size) : nullptr;
      if (!reclaimed)
      {
         mOnExhausted();
         return nullptr;
      }
      block = takeFromNode(reclaimed, size);
   }
   // Until now the block was still marked free although no list held it; the lock keeps a
   // releasing neighbour from merging with it in between.
   storeFlags(block, flags);
   return dataOf(block);
}

MemoryBlockHeader* MemoryManager::takeFromNode(FreeSizeNode* node, U32 size)
{
   MemoryBlockHeader* block = node->first;
   if (isAlone(block))
   {
      // A block alone in its node can pass the node on to the rest. The result needs no check:
      // given a node, placeFreeBlock either keeps it or retires it to the spare list, from which
      // the insert then draws.
      if (block->size >= size + SmallestSplit)
         placeFreeBlock(carveFront(block, size), node);
      else
         retireNode(node);
   }
   else
   {
      removeFreeBlock(block);
      splitBlock(block, size);
   }
   return block;
}

void MemoryManager::releaseLocked(MemoryBlockHeader* block)
{
   storeFlags(block, BlockFree);
   // The node of a merged neighbour that was alone in it stays in the tree,
   // empty, for the merged block, which saves a delete and an insert.
   FreeSizeNode* emptied = nullptr;
   MemoryBlockHeader* next = block->next;
   if (next && isFree(next))
   {
      if (isAlone(next))
         emptied = next->node;
      else
         removeFreeBlock(next);
      mergeWithNext(block);
   }
   MemoryBlockHeader* prev = block->prev;
   if (prev && isFree(prev))
   {
      // One node is enough for the merged block. If next already supplied it, prev leaves its list
      // the normal way, which retires its node when that becomes empty.
      if (!emptied && isAlone(prev))
         emptied = prev->node;
      else
         removeFreeBlock(prev);
      // Free blocks of 64 and 128 bytes around a released one of 32 end as one block of 224 bytes
      // plus two headers, under prev's header.
      mergeWithNext(prev);
      block = prev;
   }
   // Only when no tree node can be had and the exhaustion handler returned:
   // the block stays out of reach rather than untracked.
   if (!placeFreeBlock(block, emptied))
      storeFlags(block, BlockInUse);
}

FreeSizeNode* MemoryManager::findBestFit(U32 size)
{
   // The index covers each tree node of a small size, so after a miss the walk can only find a
   // larger one.
   if (size <= IndexedSizeLimit)
      if (FreeSizeNode* exact = mSmallSizeNodes[indexSlot(size)])
         return exact;
   FreeSizeNode* best = nullptr;
   FreeSizeNode* node = mRoot;
   while (node != &mNil)
   {
      if (node->size == size)
         return node;
      // A larger node is remembered while the search goes left for a tighter one. With 64 at the
      // root and 32 and 128 below it, a request of 48 remembers 64, passes 32, reaches the
      // sentinel and gets 64.
      if (node->size > size)
      {
         best = node;
         node = node->child[Left];
      }
      else
         node = node->child[Right];
   }
   return best;
}

MemoryPool* MemoryManager::takePool(U32 dataSize, U32 kind)
{
   const U32 totalSize = dataSize + PoolHeaderSize;
   MemoryPool* pool = static_cast<MemoryPool*>(mHeapAllocate(totalSize));
   if (!pool)
      return nullptr;
   pool->totalSize = totalSize;
   pool->kind = kind;
   pool->next = mPools;
   pool->firstBlock = nullptr;
   pool->data = reinterpret_cast<U8*>(pool + 1);
   mPools = pool;
   return pool;
}

MemoryBlockHeader* MemoryManager::takeNewPool(U32 size)
{
   U32 dataSize = size + BlockHeaderSize;
   // A request too big for the minimum gets a pool it fills exactly. The single block made here is
   // in no list: allocateLocked keeps it, and splitBlock files the rest.
   if (dataSize < MinimumPoolDataSize)
      dataSize = MinimumPoolDataSize;
   MemoryPool* pool = takePool(dataSize, BlockPool);
   if (!pool)
      return nullptr;

   MemoryBlockHeader* block = reinterpret_cast<MemoryBlockHeader*>(pool->data);
   block->next = nullptr;
   block->prev = nullptr;
   block->size = dataSize - BlockHeaderSize;
   storeFlags(block, BlockFree);
   block->node = nullptr;
   pool->firstBlock = block;
   return block;
}

MemoryBlockHeader* MemoryManager::carveFront(MemoryBlockHeader* block, U32 size)
{
   // Callers ensure room for the new header and its data with SmallestSplit. If BlockHeaderSize is
   // 32, carving 64 bytes from a block of 256 leaves a rest of 256 - 64 - 32 = 160. The rest is
   // marked free but is in no list, so it must be placed or merged back before the lock is
   // released.
   MemoryBlockHeader* rest = reinterpret_cast<MemoryBlockHeader*>(dataOf(block) + size);
   rest->size = block->size - size - BlockHeaderSize;
   storeFlags(rest, BlockFree);
   rest->prev = block;
   rest->next = block->next;
   if (block->next)
      block->next->prev = rest;
   block->next = rest;
   block->size = size;
   return rest;
}

void MemoryManager::splitBlock(MemoryBlockHeader* block, U32 size)
{
   if (block->size < size + SmallestSplit)
      return;
   // Without a node for the rest the block simply keeps it.
   if (!insertFreeBlock(carveFront(block, size)))
      mergeWithNext(block);
}

void MemoryManager::mergeWithNext(MemoryBlockHeader* block)
{
   // Next must be out of its size list, or its node taken over by the caller, because nothing here
   // touches the tree. Its header becomes data too: with 32-byte headers, 64 and 160 give 256.
   MemoryBlockHeader* next = block->next;
   block->size += next->size + BlockHeaderSize;
   block->next = next->next;
   if (next->next)
      next->next->prev = block;
}

// ---------------------------------------------------------------------------
// Thread caches

ThreadCache* MemoryManager::localCache()
{
   if (!mUsesThreadCaches)
      return nullptr;
   for (ThreadCache& cache : tCaches.slots)
      if (cache.owner.load(std::memory_order_relaxed) == this)
         return &cache;
   return claimCache();
}

ThreadCache* MemoryManager::claimCache()
{
   ThreadCacheSet& caches = tCaches;
   if (caches.ended)
      return nullptr;
   ThreadCache* cache = nullptr;
   for (ThreadCache& slot : caches.slots)
      if (!slot.owner.load(std::memory_order_acquire))
      {
         cache = &slot;
         break;
      }
   if (!cache)
      return nullptr;
   // Registers the return at the thread's end (the C library's own heap
   // keeps that registration, not this manager).
   tCacheReturn.armed = true;

   // A slot may still hold the bins of a destroyed manager, which point into released pools. They
   // are reset before the cache joins mCaches, where the statistics of other threads can read its
   // counts.
   for (U32 bin = 0; bin < CacheBinCount; ++bin)
   {
      cache->bins[bin] = nullptr;
      cache->binCounts[bin] = 0;
   }
   cache->blockCount.store(0, std::memory_order_relaxed);
   cache->byteCount.store(0, std::memory_order_relaxed);
   MutexGuard guard(mMutex);
   cache->nextOfOwner = mCaches;
   mCaches = cache;
   cache->owner.store(this, std::memory_order_relaxed);
   return cache;
}

void* MemoryManager::takeCached(ThreadCache& cache, U32 size, U32 flags)
{
   const U32 bin = binOf(size);
   MemoryBlockHeader* block = cache.bins[bin];
   if (!block)
      return nullptr;
   cache.bins[bin] = cacheLink(block);
   --cache.binCounts[bin];
   cache.count(-1, -S64(size));
   // Going from cached to in use needs no lock, because a neighbour being released sees either
   // value as not free.
   storeFlags(block, flags);
   return dataOf(block);
}

void MemoryManager::refillLocked(ThreadCache& cache, U32 size)
{
   // Fills the bin to half under the lock already held, but only with blocks
   // of exactly this size, carved from free space the tree already has.
   // Blocks carved one after another mostly lie one after another: they go
   // into the bin last first, so that they are handed out in the order they
   // lie, and what a thread makes in a row (a scene's objects, say, which
   // the scene then walks in that order) lies in memory in that order too.
   const U32 bin = binOf(size);
   // Sized for the bin of the smallest blocks, so no other size may have a larger capacity than
   // that one.
   MemoryBlockHeader* carved[cacheBinCapacity(Granularity) / 2];
   U32 count = 0;
   while (cache.binCounts[bin] + count < cacheBinCapacity(size) / 2)
   {
      FreeSizeNode* node = findBestFit(size);
      // A best fit that is neither exact nor large enough to split would give a block bigger than
      // this bin's size, so stocking up stops there; it does not ask the heap for a block pool
      // either.
      if (!node || (node->size != size && node->size < size + SmallestSplit))
         break;
      carved[count++] = takeFromNode(node, size);
   }
   while (count > 0)
      giveToCache(cache, carved[--count]);
}

void MemoryManager::giveToCache(ThreadCache& cache, MemoryBlockHeader* block)
{
   const U32 bin = binOf(block->size);
   storeFlags(block, BlockCached);
   cacheLink(block) = cache.bins[bin];
   cache.bins[bin] = block;
   ++cache.binCounts[bin];
   cache.count(1, block->size);
}

void MemoryManager::emptyBinLocked(ThreadCache& cache, U32 bin, U32 keep)
{
   while (cache.binCounts[bin] > keep)
   {
      MemoryBlockHeader* block = cache.bins[bin];
      // Link and size are read before releaseLocked, which writes free links over the data and may
      // change the size by merging.
      cache.bins[bin] = cacheLink(block);
      --cache.binCounts[bin];
      cache.count(-1, -S64(block->size));
      releaseLocked(block);
   }
}

void MemoryManager::emptyCacheLocked(ThreadCache& cache)
{
   for (U32 bin = 0; bin < CacheBinCount; ++bin)
      emptyBinLocked(cache, bin, 0);
}

// Empties this thread's cache but leaves the slot claimed, so small blocks freed later are cached
// again.
void MemoryManager::returnThreadCache()
{
   if (!mUsesThreadCaches)
      return;
   for (ThreadCache& cache : tCaches.slots)
      if (cache.owner.load(std::memory_order_relaxed) == this)
      {
         MutexGuard guard(mMutex);
         emptyCacheLocked(cache);
      }
}

bool MemoryManager::reclaimLocalCacheLocked()
{
   if (!mUsesThreadCaches)
      return false;
   // Only the calling thread's cache can be emptied, because other threads change their bins
   // without the lock. An empty cache gives false, which spares allocateLocked a search that could
   // find nothing new.
   for (ThreadCache& cache : tCaches.slots)
      if (cache.owner.load(std::memory_order_relaxed) == this && cache.blockCount.load(std::memory_order_relaxed))
      {
         emptyCacheLocked(cache);
         return true;
      }
   return false;
}

void MemoryManager::forgetCacheLocked(ThreadCache& cache)
{
   // link is whichever pointer leads to the current cache, so the head needs no special case. The
   // cache must be in the list, as the loop has no test for its end.
   ThreadCache** link = &mCaches;
   while (*link != &cache)
      link = &(*link)->nextOfOwner;
   *link = cache.nextOfOwner;
   cache.owner.store(nullptr, std::memory_order_relaxed);
}

void MemoryManager::returnCachesOfEndingThread()
{
   ThreadCacheSet& caches = tCaches;
   caches.ended = true;
   for (ThreadCache& cache : caches.slots)
      if (MemoryManager* owner = cache.owner.load(std::memory_order_acquire))
      {
         MutexGuard guard(owner->mMutex);
         owner->emptyCacheLocked(cache);
         owner->forgetCacheLocked(cache);
      }
}

// ---------------------------------------------------------------------------
// Free-size tree

bool MemoryManager::insertFreeBlock(MemoryBlockHeader* block)
{
   const U32 size = block->size;
   FreeLinks* links = freeLinks(block);
   links->next = nullptr;

   // For a small size the index settles whether a node exists; on a miss the walk still runs, to
   // find the parent for a new node.
   FreeSizeNode* node = size <= IndexedSizeLimit ? mSmallSizeNodes[indexSlot(size)] : nullptr;
   FreeSizeNode* parent = &mNil;
   if (!node)
   {
      node = mRoot;
      while (node != &mNil && node->size != size)
      {
         parent = node;
         node = node->child[size < node->size ? Left : Right];
      }
   }
   if (node != &mNil)
   {
      links->prev = node->last;
      freeLinks(node->last)->next = block;
      node->last = block;
      block->node = node;
      return true;
   }

   node = takeSpareNode();
   if (!node)
      return false;
   links->prev = nullptr;
   block->node = node;
   node->size = size;
   // A red node leaves the black heights as they were. It can only break the rules that a red node
   // has no red child and that the root is black, and insertFixup mends both.
   node->colour = Red;
   node->parent = parent;
   node->child[Left] = node->child[Right] = &mNil;
   node->first = node->last = block;
   if (size <= IndexedSizeLimit)
      mSmallSizeNodes[indexSlot(size)] = node;
   if (parent == &mNil)
      mRoot = node;
   else
      parent->child[size < parent->size ? Left : Right] = node;
   insertFixup(node);
   return true;
}

void MemoryManager::removeFreeBlock(MemoryBlockHeader* block)
{
   FreeSizeNode* node = block->node;
   FreeLinks* links = freeLinks(block);
   if (links->prev)
      freeLinks(links->prev)->next = links->next;
   else
      node->first = links->next;
   if (links->next)
      freeLinks(links->next)->prev = links->prev;
   else
      node->last = links->prev;

   // An empty node must not stay in the tree, since findBestFit returns nodes without looking at
   // their lists.
   if (!node->first)
      retireNode(node);
}

bool MemoryManager::isAlone(MemoryBlockHeader* block)
{
   return block->node->first == block && block->node->last == block;
}

void MemoryManager::retireNode(FreeSizeNode* node)
{
   if (node->size <= IndexedSizeLimit)
      mSmallSizeNodes[indexSlot(node->size)] = nullptr;
   deleteNode(node);
   // child[Left] doubles as the link of the spare list, so the node joins it only after deleteNode
   // has finished with the child links.
   node->child[Left] = mSpareNodes;
   mSpareNodes = node;
}

bool MemoryManager::placeFreeBlock(MemoryBlockHeader* block, FreeSizeNode* emptied)
{
   if (emptied)
   {
      // The node keeps its place when the new size still sorts between its
      // neighbours in the tree and no other node has that size.
      const U32 size = block->size;
      // Take an emptied node of 128 between nodes of 64 and 256. A block of 200 keeps it, as 256 >
      // 200; one of 256 does not, as that size already has a node, so the node is retired and the
      // block joins the other list. An unchanged size takes the right-hand test and passes.
      if (size < emptied->size ? neighbourSize(emptied, Left, 0) < size : neighbourSize(emptied, Right, 0xffffffffu) > size)
      {
         FreeLinks* links = freeLinks(block);
         links->next = links->prev = nullptr;
         block->node = emptied;
         // The old slot is cleared before the new one is set: for an unchanged size they are the
         // same slot, and the other order would leave it null.
         if (emptied->size <= IndexedSizeLimit)
            mSmallSizeNodes[indexSlot(emptied->size)] = nullptr;
         if (size <= IndexedSizeLimit)
            mSmallSizeNodes[indexSlot(size)] = emptied;
         emptied->size = size;
         emptied->first = emptied->last = block;
         return true;
      }
      retireNode(emptied);
   }
   return insertFreeBlock(block);
}

// Finds the next smaller or larger size in tree order: the nearest node in the subtree on that
// side, else the first ancestor that lies on that side. At the edge of the tree it answers none,
// which placeFreeBlock picks so that its comparison succeeds.
U32 MemoryManager::neighbourSize(FreeSizeNode* node, int side, U32 none)
{
   const int other = 1 - side;
   if (node->child[side] != &mNil)
   {
      node = node->child[side];
      while (node->child[other] != &mNil)
         node = node->child[other];
      return node->size;
   }
   FreeSizeNode* parent = node->parent;
   while (parent != &mNil && node == parent->child[side])
   {
      node = parent;
      parent = parent->parent;
   }
   return parent == &mNil ? none : parent->size;
}

FreeSizeNode* MemoryManager::takeSpareNode()
{
   if (!mSpareNodes)
   {
      MemoryPool* pool = takePool(NodePoolDataSize, NodePool);
      if (!pool)
      {
         mOnExhausted();
         return nullptr;
      }
      FreeSizeNode* nodes = reinterpret_cast<FreeSizeNode*>(pool->data);
      // Runs from the last node to the first, so that the spare list hands them out in rising
      // address order.
      for (U32 i = NodePoolDataSize / sizeof(FreeSizeNode); i-- > 0;)
      {
         nodes[i].child[Left] = mSpareNodes;
         mSpareNodes = &nodes[i];
      }
   }
   FreeSizeNode* node = mSpareNodes;
   mSpareNodes = node->child[Left];
   return node;
}

// Lifts node's child on the other side, which must be a real node, into node's place and hangs
// node below it on the given side. The order by size is kept.
void MemoryManager::rotate(FreeSizeNode* node, int side)
{
   const int other = 1 - side;
   FreeSizeNode* lifted = node->child[other];
   node->child[other] = lifted->child[side];
   if (lifted->child[side] != &mNil)
      lifted->child[side]->parent = node;
   lifted->parent = node->parent;
   // sideOf needs node's old parent, so this comes before node is hung below lifted.
   if (node->parent == &mNil)
      mRoot = lifted;
   else
      node->parent->child[sideOf(node)] = lifted;
   lifted->child[side] = node;
   node->parent = lifted;
}

void MemoryManager::insertFixup(FreeSizeNode* node)
{
   // A red parent is never the root, which is black, so the grandparent is a real node.
   while (node->parent->colour == Red)
   {
      FreeSizeNode* parent = node->parent;
      FreeSizeNode* grandparent = parent->parent;
      const int side = sideOf(parent);
      const int other = 1 - side;
      FreeSizeNode* uncle = grandparent->child[other];
      if (uncle->colour == Red)
      {
         parent->colour = Black;
         uncle->colour = Black;
         grandparent->colour = Red;
         node = grandparent;
         continue;
      }
      // An inner child is first turned to the outside, so that the grandparent's rotation lifts
      // the middle size: after inserting 64, 32 and 48 into an empty tree, 48 ends on top.
      if (node == parent->child[other])
      {
         node = parent;
         rotate(node, side);
      }
      node->parent->colour = Black;
      grandparent->colour = Red;
      rotate(grandparent, other);
   }
   mRoot->colour = Black;
}

void MemoryManager::transplant(FreeSizeNode* from, FreeSizeNode* to)
{
   if (from->parent == &mNil)
      mRoot = to;
   else
      from->parent->child[sideOf(from)] = to;
   // Written even when to is the sentinel, because deleteFixup starts there and finds its way up
   // by this parent.
   to->parent = from->parent;
}

// Relinks the successor into node's place instead of copying its contents, because blocks and the
// size index point at nodes by address. fixFrom is the subtree that moved up, possibly just the
// sentinel, and it is one black short if the node that left that place was black.
void MemoryManager::deleteNode(FreeSizeNode* node)
{
   FreeSizeNode* moved = node;
   U32 removedColour = moved->colour;
   FreeSizeNode* fixFrom;
   if (node->child[Left] == &mNil || node->child[Right] == &mNil)
   {
      fixFrom = node->child[node->child[Left] == &mNil ? Right : Left];
      transplant(node, fixFrom);
   }
   else
   {
      moved = node->child[Right];
      while (moved->child[Left] != &mNil)
         moved = moved->child[Left];
      removedColour = moved->colour;
      fixFrom = moved->child[Right];
      // Looks redundant for a real child, but the sentinel's parent may be left from an earlier
      // use.
      if (moved->parent == node)
         fixFrom->parent = moved;
      else
      {
         transplant(moved, moved->child[Right]);
         moved->child[Right] = node->child[Right];
         moved->child[Right]->parent = moved;
      }
      transplant(node, moved);
      moved->child[Left] = node->child[Left];
      moved->child[Left]->parent = moved;
      // With node's colour taken over, the only black that can be missing is the one at moved's
      // old place, kept in removedColour.
      moved->colour = node->colour;
   }
   if (removedColour == Black)
      deleteFixup(fixFrom);
}

// node's subtree has one black too few. Each round either passes the shortage up to the parent or
// ends it with a rotation, and painting the final node black makes it up when that node is red.
void MemoryManager::deleteFixup(FreeSizeNode* node)
{
   while (node != mRoot && node->colour == Black)
   {
      FreeSizeNode* parent = node->parent;
      // node may be the sentinel, but the sibling of a subtree lacking a black is a real node, so
      // sideOf cannot mistake the side.
      const int side = sideOf(node);
      const int other = 1 - side;
      FreeSizeNode* sibling = parent->child[other];
      // Rotating a red sibling above the parent gives node a black sibling, which the cases below
      // need.
      if (sibling->colour == Red)
      {
         sibling->colour = Black;
         parent->colour = Red;
         rotate(parent, side);
         sibling = parent->child[other];
      }
      // With no red child to borrow from, the sibling turns red, so both sides are short alike and
      // the shortage moves to the parent.
      if (sibling->child[Left]->colour == Black && sibling->child[Right]->colour == Black)
      {
         sibling->colour = Red;
         node = parent;
         continue;
      }
      // The sibling's red child is on the inside; it is turned to the outside, where the final
      // rotation needs it.
      if (sibling->child[other]->colour == Black)
      {
         sibling->child[side]->colour = Black;
         sibling->colour = Red;
         rotate(sibling, other);
         sibling = parent->child[other];
      }
      sibling->colour = parent->colour;
      parent->colour = Black;
      sibling->child[other]->colour = Black;
      rotate(parent, side);
      node = mRoot;
   }
   node->colour = Black;
}

// ---------------------------------------------------------------------------
// Walks

FreeBlockStatistics MemoryManager::getFreeBlockStatistics()
{
   FreeBlockStatistics statistics;
   for (U32 i = 0; i < FreeBlockStatistics::BucketCount; ++i)
   {
      FreeBlockStatistics::Bucket& bucket = statistics.buckets[i];
      // Limits double and are inclusive: with a granularity of 16 they run 16, 32, 64 and so on,
      // and free blocks of 48 count in the bucket of 64.
      bucket.sizeLimit = Granularity << i;
      bucket.blockCount = 0;
      bucket.depthSum = 0;
      bucket.maxDepth = 0;
      bucket.minDepth = FreeBlockStatistics::NoDepth;
   }
   statistics.oversizedBlockCount = 0;
   statistics.cachedBlockCount = 0;
   statistics.cachedByteCount = 0;

   MutexGuard guard(mMutex);
   collectStatistics(mRoot, 1, statistics);
   // Other threads change their caches without this lock, so these totals are a snapshot, and one
   // cache's blocks and bytes may stem from slightly different moments.
   for (ThreadCache* cache = mCaches; cache; cache = cache->nextOfOwner)
   {
      statistics.cachedBlockCount += cache->blockCount.load(std::memory_order_relaxed);
      statistics.cachedByteCount += cache->byteCount.load(std::memory_order_relaxed);
   }
   return statistics;
}

void MemoryManager::collectStatistics(FreeSizeNode* node, U32 depth, FreeBlockStatistics& statistics)
{
   if (node == &mNil)
      return;
   U32 blocks = 0;
   for (MemoryBlockHeader* block = node->first; block; block = freeLinks(block)->next)
      ++blocks;

   U32 index = 0;
   while (index < FreeBlockStatistics::BucketCount && statistics.buckets[index].sizeLimit < node->size)
      ++index;
   if (index == FreeBlockStatistics::BucketCount)
      statistics.oversizedBlockCount += blocks;
   else
   {
      FreeBlockStatistics::Bucket& bucket = statistics.buckets[index];
      bucket.blockCount += blocks;
      // Depth is 1 at the root and is weighted by the node's blocks, so depthSum divided by
      // blockCount is the mean depth over blocks, not over nodes.
      bucket.depthSum += U64(depth) * blocks;
      if (depth > bucket.maxDepth)
         bucket.maxDepth = depth;
      if (depth < bucket.minDepth)
         bucket.minDepth = depth;
   }
   collectStatistics(node->child[Left], depth + 1, statistics);
   collectStatistics(node->child[Right], depth + 1, statistics);
}

// Returns a text for one problem, or null. It checks the pools, marks what the tree and the caches
// list, then sweeps the pools for blocks left unmarked. Other threads must leave their caches of
// this manager alone meanwhile: mMutex does not hold off their work on the bins, and the flags
// change during the walk.
const char* MemoryManager::findInvariantViolation()
{
   MutexGuard guard(mMutex);

   U32 freeBlocks = 0;
   U32 cachedBlocks = 0;
   for (MemoryPool* pool = mPools; pool; pool = pool->next)
   {
      if (pool->data != reinterpret_cast<U8*>(pool + 1))
         return "a pool's data does not follow its header";
      if (pool->kind == NodePool)
      {
         if (pool->totalSize != NodePoolDataSize + PoolHeaderSize || pool->firstBlock)
            return "a node pool has the wrong size or holds blocks";
         continue;
      }
      if (pool->kind != BlockPool)
         return "a pool has an unknown kind";

      const U8* poolEnd = reinterpret_cast<const U8*>(pool) + pool->totalSize;
      if (reinterpret_cast<U8*>(pool->firstBlock) != pool->data)
         return "a pool's first block is not at the start of its data";
      MemoryBlockHeader* prev = nullptr;
      for (MemoryBlockHeader* block = pool->firstBlock; block; prev = block, block = block->next)
      {
         if (block->prev != prev)
            return "a block's link to its previous neighbour is wrong";
         if (block->size == 0 || block->size % Granularity != 0)
            return "a block's size is not a positive multiple of 16";
         const U8* blockEnd = dataOf(block) + block->size;
         if (blockEnd > poolEnd)
            return "a block runs past the end of its pool";
         // Neighbours must touch and the last block must end with the pool, because carving and
         // merging work out addresses and sizes on that basis.
         if (block->next ? reinterpret_cast<U8*>(block->next) != blockEnd : blockEnd != poolEnd)
            return "the blocks of a pool do not tile it";
         const U32 flags = loadFlags(block);
         if (flags == BlockFree)
         {
            if (prev && isFree(prev))
               return "two free blocks are neighbours";
            ++freeBlocks;
         }
         else if (flags == BlockCached)
            ++cachedBlocks;
         else if (!(flags & BlockInUse) || (flags & ~U32(BlockInUse | BlockArray | BlockMoved)))
            return "a block has unknown flags";
      }
   }

   // From here on a problem is remembered instead of returned, because the marks in the block
   // flags must be cleared first.
   const char* problem = nullptr;
   TreeWalk walk = {0, 0};
   if (mNil.colour != Black)
      problem = "the sentinel is not black";
   else if (mRoot != &mNil && (mRoot->colour != Black || mRoot->parent != &mNil))
      problem = "the root is not a black node without parent";
   else
   {
      U32 blackHeight;
      problem = checkSubtree(mRoot, 0, 0xffffffffu, blackHeight, walk);
   }
   U32 indexedNodes = 0;
   for (FreeSizeNode* node : mSmallSizeNodes)
      if (node)
         ++indexedNodes;
   U32 listedCachedBlocks = 0;
   const char* cacheProblem = checkCaches(listedCachedBlocks);

   // Clears the marks the walks left and finds free and cached blocks they
   // missed.
   U32 unlisted = 0;
   U32 uncached = 0;
   for (MemoryPool* pool = mPools; pool; pool = pool->next)
      for (MemoryBlockHeader* block = pool->firstBlock; block; block = block->next)
      {
         const U32 flags = loadFlags(block);
         if (flags == VisitedMark)
            storeFlags(block, BlockFree);
         else if (flags == CachedVisitedMark)
            storeFlags(block, BlockCached);
         else if (flags == BlockFree)
            ++unlisted;
         else if (flags == BlockCached)
            ++uncached;
      }
   // A walk that stopped early leaves blocks unmarked, so its own problem goes ahead of the
   // counts, which would only show the aftermath.
   if (problem)
      return problem;
   if (cacheProblem)
      return cacheProblem;
   if (unlisted)
      return "a free block is in no list of the tree";
   if (uncached)
      return "a cached block is in no thread's cache";
   if (walk.blockCount != freeBlocks)
      return "the tree lists blocks that are in no pool";
   if (listedCachedBlocks != cachedBlocks)
      return "a thread's cache lists blocks that are in no pool";
   // checkSubtree confirmed that each small node is in its slot; equal counts then rule out slots
   // pointing outside the tree.
   if (walk.indexedNodeCount != indexedNodes)
      return "the small-size index holds a node that is not in the tree";
   return nullptr;
}

const char* MemoryManager::checkSubtree(FreeSizeNode* node, U32 low, U32 high, U32& blackHeight, TreeWalk& walk)
{
   if (node == &mNil)
   {
      blackHeight = 1;
      return nullptr;
   }
   // Both bounds are exclusive, so a second node of equal size is caught too.
   if (node->size <= low || node->size >= high)
      return "the tree is not ordered by size";
   if (node->colour != Red && node->colour != Black)
      return "a node has an unknown colour";
   for (FreeSizeNode* child : node->child)
   {
      // The sentinel's parent is whatever the last deletion left there, so it is not compared.
      if (child != &mNil && child->parent != node)
         return "a child's parent link is wrong";
      if (node->colour == Red && child->colour == Red)
         return "a red node has a red child";
   }
   if (!node->first)
      return "a tree node holds no block";
   if (node->size <= IndexedSizeLimit)
   {
      if (mSmallSizeNodes[indexSlot(node->size)] != node)
         return "a small size's node is not in the index";
      ++walk.indexedNodeCount;
   }

   MemoryBlockHeader* prev = nullptr;
   for (MemoryBlockHeader* block = node->first; block; prev = block, block = freeLinks(block)->next)
   {
      const U32 flags = loadFlags(block);
      // The mark also ends a list that loops back on itself, which would otherwise be followed
      // forever.
      if (flags == VisitedMark)
         return "a free block is listed twice";
      if (flags != BlockFree)
         return "a block in use is listed as free";
      if (block->node != node || block->size != node->size)
         return "a listed block does not belong to its node";
      if (freeLinks(block)->prev != prev)
         return "a size list's back link is wrong";
      storeFlags(block, VisitedMark);
      ++walk.blockCount;
   }
   if (node->last != prev)
      return "a size list's last block is wrong";

   U32 leftHeight, rightHeight;
   if (const char* problem = checkSubtree(node->child[Left], low, node->size, leftHeight, walk))
      return problem;
   if (const char* problem = checkSubtree(node->child[Right], node->size, high, rightHeight, walk))
      return problem;
   if (leftHeight != rightHeight)
      return "black heights differ";
   // The sentinel counts 1, so a black node above two sentinels gives 2 and a red one gives 1.
   blackHeight = leftHeight + (node->colour == Black ? 1 : 0);
   return nullptr;
}

const char* MemoryManager::checkCaches(U32& listedBlocks)
{
   for (ThreadCache* cache = mCaches; cache; cache = cache->nextOfOwner)
   {
      if (cache->owner.load(std::memory_order_relaxed) != this)
         return "a cache in the manager's list belongs to another";
      U32 blocks = 0;
      U64 bytes = 0;
      for (U32 bin = 0; bin < CacheBinCount; ++bin)
      {
         U32 inBin = 0;
         for (MemoryBlockHeader* block = cache->bins[bin]; block; block = cacheLink(block))
         {
            const U32 flags = loadFlags(block);
            if (flags == CachedVisitedMark)
               return "a cached block is in a cache twice";
            if (flags != BlockCached)
               return "a block in a cache is not marked cached";
            // takeCached goes by the bin and never looks at the header's size, so a block in the
            // wrong bin would be handed out with the wrong length.
            if (block->size != binSize(bin))
               return "a cached block is in the bin of another size";
            storeFlags(block, CachedVisitedMark);
            ++inBin;
            bytes += block->size;
         }
         if (inBin != cache->binCounts[bin])
            return "a cache bin's count is wrong";
         blocks += inBin;
      }
      if (blocks != cache->blockCount.load(std::memory_order_relaxed) ||
          bytes != cache->byteCount.load(std::memory_order_relaxed))
         return "a cache's totals differ from its bins";
      listedBlocks += blocks;
   }
   return nullptr;
}
