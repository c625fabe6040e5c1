// MemoryManager: carving blocks out of pools, best-fit search and upkeep of
// the free-size red-black tree, merging of neighbours, and the walks that
// gather statistics and check the invariants.
#include "platform/memoryManager.h"

#include "platform/profiler.h"
#include "platform/threads/mutexGuard.h"

#include <cstring>

namespace
{
const U32 Red = 0;
const U32 Black = 1;
const int Left = FreeSizeNode::Left;
const int Right = FreeSizeNode::Right;

enum PoolKind : U32
{
   BlockPool = 1,
   NodePool = 2,
};

// Set on free blocks while the invariant walk has found them in the tree.
const U32 VisitedMark = 0x10;

// A free block keeps its neighbours of the same size in its own data area.
struct FreeLinks
{
   MemoryBlockHeader* next;
   MemoryBlockHeader* prev;
};

inline FreeLinks* freeLinks(MemoryBlockHeader* block)
{
   return reinterpret_cast<FreeLinks*>(block + 1);
}

inline U8* dataOf(MemoryBlockHeader* block)
{
   return reinterpret_cast<U8*>(block + 1);
}

// Which child of its parent a node is.
inline int sideOf(const FreeSizeNode* node)
{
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
} // namespace

static_assert(sizeof(MemoryBlockHeader) == MemoryManager::BlockHeaderSize, "block header layout");
static_assert(sizeof(MemoryPool) == MemoryManager::PoolHeaderSize, "pool header layout");
static_assert(sizeof(FreeLinks) <= MemoryManager::Granularity, "free links must fit the smallest block");

MemoryManager::MemoryManager(HeapAllocate heapAllocate, HeapRelease heapRelease, ExhaustionHandler onExhausted)
   : mHeapAllocate(heapAllocate),
     mHeapRelease(heapRelease),
     mOnExhausted(onExhausted),
     mPools(nullptr),
     mSpareNodes(nullptr),
     mRoot(&mNil)
{
   mNil.size = 0;
   mNil.colour = Black;
   mNil.parent = mNil.child[Left] = mNil.child[Right] = &mNil;
   mNil.first = mNil.last = nullptr;
   for (FreeSizeNode*& node : mSmallSizeNodes)
      node = nullptr;
}

MemoryManager::~MemoryManager()
{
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
   return headerOf(pointer)->flags;
}

// ---------------------------------------------------------------------------
// Entry points

bool MemoryManager::roundRequest(size_t size, U32& rounded)
{
   // Checked before rounding, so a size near the top of size_t cannot wrap
   // round to a small block.
   if (size > LargestBlockSize)
      return false;
   rounded = size == 0 ? Granularity : U32((size + Granularity - 1) & ~size_t(Granularity - 1));
   return true;
}

void* MemoryManager::allocate(size_t size, bool array)
{
   MutexGuard guard(mMutex);
   PROFILE_SCOPE(MemoryAlloc);
   U32 rounded;
   if (!roundRequest(size, rounded))
   {
      mOnExhausted();
      return nullptr;
   }
   return allocateLocked(rounded, array ? BlockInUse | BlockArray : BlockInUse);
}

void MemoryManager::release(void* pointer)
{
   if (!pointer)
      return;
   MutexGuard guard(mMutex);
   PROFILE_SCOPE(MemoryFree);
   releaseLocked(headerOf(pointer));
}

void* MemoryManager::reallocate(void* pointer, size_t newSize)
{
   if (newSize == 0)
   {
      release(pointer);
      return nullptr;
   }
   if (!pointer)
      return allocate(newSize, false);

   MutexGuard guard(mMutex);
   U32 rounded;
   if (!roundRequest(newSize, rounded))
   {
      mOnExhausted();
      return nullptr;
   }
   MemoryBlockHeader* block = headerOf(pointer);
   if (rounded == block->size)
      return pointer;

   PROFILE_SCOPE(MemoryRealloc);
   MemoryBlockHeader* next = block->next;
   if (next && next->flags == BlockFree && U64(block->size) + next->size + BlockHeaderSize >= rounded)
   {
      if (isAlone(next))
      {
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
   FreeSizeNode* node = findBestFit(size);
   if (!node)
   {
      block = takeNewPool(size);
      if (!block)
         return nullptr;
      splitBlock(block, size);
   }
   else if (isAlone(node->first))
   {
      block = node->first;
      if (block->size >= size + SmallestSplit)
         placeFreeBlock(carveFront(block, size), node);
      else
         retireNode(node);
   }
   else
   {
      block = node->first;
      removeFreeBlock(block);
      splitBlock(block, size);
   }
   block->flags = flags;
   return dataOf(block);
}

void MemoryManager::releaseLocked(MemoryBlockHeader* block)
{
   block->flags = BlockFree;
   // The node of a merged neighbour that was alone in it stays in the tree,
   // empty, for the merged block, which saves a delete and an insert.
   FreeSizeNode* emptied = nullptr;
   MemoryBlockHeader* next = block->next;
   if (next && next->flags == BlockFree)
   {
      if (isAlone(next))
         emptied = next->node;
      else
         removeFreeBlock(next);
      mergeWithNext(block);
   }
   MemoryBlockHeader* prev = block->prev;
   if (prev && prev->flags == BlockFree)
   {
      if (!emptied && isAlone(prev))
         emptied = prev->node;
      else
         removeFreeBlock(prev);
      mergeWithNext(prev);
      block = prev;
   }
   // Only when no tree node can be had and the exhaustion handler returned:
   // the block stays out of reach rather than untracked.
   if (!placeFreeBlock(block, emptied))
      block->flags = BlockInUse;
}

FreeSizeNode* MemoryManager::findBestFit(U32 size)
{
   if (size <= IndexedSizeLimit)
      if (FreeSizeNode* exact = mSmallSizeNodes[indexSlot(size)])
         return exact;
   FreeSizeNode* best = nullptr;
   FreeSizeNode* node = mRoot;
   while (node != &mNil)
   {
      if (node->size == size)
         return node;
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
   {
      mOnExhausted();
      return nullptr;
   }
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
   if (dataSize < MinimumPoolDataSize)
      dataSize = MinimumPoolDataSize;
   MemoryPool* pool = takePool(dataSize, BlockPool);
   if (!pool)
      return nullptr;

   MemoryBlockHeader* block = reinterpret_cast<MemoryBlockHeader*>(pool->data);
   block->next = nullptr;
   block->prev = nullptr;
   block->size = dataSize - BlockHeaderSize;
   block->flags = BlockFree;
   block->node = nullptr;
   pool->firstBlock = block;
   return block;
}

MemoryBlockHeader* MemoryManager::carveFront(MemoryBlockHeader* block, U32 size)
{
   MemoryBlockHeader* rest = reinterpret_cast<MemoryBlockHeader*>(dataOf(block) + size);
   rest->size = block->size - size - BlockHeaderSize;
   rest->flags = BlockFree;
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
   MemoryBlockHeader* next = block->next;
   block->size += next->size + BlockHeaderSize;
   block->next = next->next;
   if (next->next)
      next->next->prev = block;
}

// ---------------------------------------------------------------------------
// Free-size tree

bool MemoryManager::insertFreeBlock(MemoryBlockHeader* block)
{
   const U32 size = block->size;
   FreeLinks* links = freeLinks(block);
   links->next = nullptr;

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
      if (size < emptied->size ? neighbourSize(emptied, Left, 0) < size : neighbourSize(emptied, Right, 0xffffffffu) > size)
      {
         FreeLinks* links = freeLinks(block);
         links->next = links->prev = nullptr;
         block->node = emptied;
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
         return nullptr;
      FreeSizeNode* nodes = reinterpret_cast<FreeSizeNode*>(pool->data);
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

void MemoryManager::rotate(FreeSizeNode* node, int side)
{
   const int other = 1 - side;
   FreeSizeNode* lifted = node->child[other];
   node->child[other] = lifted->child[side];
   if (lifted->child[side] != &mNil)
      lifted->child[side]->parent = node;
   lifted->parent = node->parent;
   if (node->parent == &mNil)
      mRoot = lifted;
   else
      node->parent->child[sideOf(node)] = lifted;
   lifted->child[side] = node;
   node->parent = lifted;
}

void MemoryManager::insertFixup(FreeSizeNode* node)
{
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
   to->parent = from->parent;
}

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
      moved->colour = node->colour;
   }
   if (removedColour == Black)
      deleteFixup(fixFrom);
}

void MemoryManager::deleteFixup(FreeSizeNode* node)
{
   while (node != mRoot && node->colour == Black)
   {
      FreeSizeNode* parent = node->parent;
      const int side = sideOf(node);
      const int other = 1 - side;
      FreeSizeNode* sibling = parent->child[other];
      if (sibling->colour == Red)
      {
         sibling->colour = Black;
         parent->colour = Red;
         rotate(parent, side);
         sibling = parent->child[other];
      }
      if (sibling->child[Left]->colour == Black && sibling->child[Right]->colour == Black)
      {
         sibling->colour = Red;
         node = parent;
         continue;
      }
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
      bucket.sizeLimit = Granularity << i;
      bucket.blockCount = 0;
      bucket.depthSum = 0;
      bucket.maxDepth = 0;
      bucket.minDepth = FreeBlockStatistics::NoDepth;
   }
   statistics.oversizedBlockCount = 0;

   MutexGuard guard(mMutex);
   collectStatistics(mRoot, 1, statistics);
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
      bucket.depthSum += U64(depth) * blocks;
      if (depth > bucket.maxDepth)
         bucket.maxDepth = depth;
      if (depth < bucket.minDepth)
         bucket.minDepth = depth;
   }
   collectStatistics(node->child[Left], depth + 1, statistics);
   collectStatistics(node->child[Right], depth + 1, statistics);
}

const char* MemoryManager::findInvariantViolation()
{
   MutexGuard guard(mMutex);

   U32 freeBlocks = 0;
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
         if (block->next ? reinterpret_cast<U8*>(block->next) != blockEnd : blockEnd != poolEnd)
            return "the blocks of a pool do not tile it";
         if (block->flags == BlockFree)
         {
            if (prev && prev->flags == BlockFree)
               return "two free blocks are neighbours";
            ++freeBlocks;
         }
         else if (!(block->flags & BlockInUse) || (block->flags & ~U32(BlockInUse | BlockArray | BlockMoved)))
            return "a block has unknown flags";
      }
   }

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

   // Clears the marks the tree walk left and finds free blocks it missed.
   U32 unlisted = 0;
   for (MemoryPool* pool = mPools; pool; pool = pool->next)
      for (MemoryBlockHeader* block = pool->firstBlock; block; block = block->next)
      {
         if (block->flags == VisitedMark)
            block->flags = BlockFree;
         else if (block->flags == BlockFree)
            ++unlisted;
      }

   if (problem)
      return problem;
   if (unlisted)
      return "a free block is in no list of the tree";
   if (walk.blockCount != freeBlocks)
      return "the tree lists blocks that are in no pool";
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
   if (node->size <= low || node->size >= high)
      return "the tree is not ordered by size";
   if (node->colour != Red && node->colour != Black)
      return "a node has an unknown colour";
   for (FreeSizeNode* child : node->child)
   {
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
      if (block->flags == VisitedMark)
         return "a free block is listed twice";
      if (block->flags != BlockFree)
         return "a block in use is listed as free";
      if (block->node != node || block->size != node->size)
         return "a listed block does not belong to its node";
      if (freeLinks(block)->prev != prev)
         return "a size list's back link is wrong";
      block->flags = VisitedMark;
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
   blackHeight = leftHeight + (node->colour == Black ? 1 : 0);
   return nullptr;
}
