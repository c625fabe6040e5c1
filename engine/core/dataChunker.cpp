// Block management of the bump allocator.
#include "core/dataChunker.h"

#include <new>

struct DataChunker::Block
{
   Block* next;
   U32 size;
   U32 used;
   // The data area follows the header; operator new's alignment and the
   // header's 16 bytes keep it 16-byte aligned.
   U8* data() { return reinterpret_cast<U8*>(this + 1); }
};

DataChunker::DataChunker(U32 blockSize) : mHead(nullptr), mBlockSize(blockSize)
{
   mHead = newBlock(mBlockSize);
}

DataChunker::~DataChunker() { releaseAllBlocks(); }

DataChunker::Block* DataChunker::newBlock(U32 dataSize)
{
   static_assert(sizeof(Block) % 16 == 0, "the data area must stay 16-byte aligned");
   void* memory = ::operator new(sizeof(Block) + dataSize);
   Block* block = static_cast<Block*>(memory);
   block->next = nullptr;
   block->size = dataSize;
   block->used = 0;
   return block;
}

void* DataChunker::allocate(U32 size)
{
   const U64 rounded = (U64(size) + alignment - 1) & ~U64(alignment - 1);
   if (size > mBlockSize)
   {
      // A block of its own, kept behind the newest so the newest's free tail
      // still serves the small requests that follow.
      Block* own = newBlock(U32(rounded));
      own->used = U32(rounded);
      if (mHead)
      {
         own->next = mHead->next;
         mHead->next = own;
      }
      else
         mHead = own;
      return own->data();
   }
   if (!mHead || U64(mHead->used) + size > mHead->size)
   {
      Block* block = newBlock(mBlockSize);
      block->next = mHead;
      mHead = block;
   }
   void* result = mHead->data() + mHead->used;
   const U64 used = U64(mHead->used) + rounded;
   mHead->used = used > mHead->size ? mHead->size : U32(used);
   return result;
}

void DataChunker::releaseAllBlocks()
{
   while (mHead)
   {
      Block* next = mHead->next;
      ::operator delete(mHead);
      mHead = next;
   }
}

U32 DataChunker::blockCount() const
{
   U32 count = 0;
   for (const Block* block = mHead; block; block = block->next)
      ++count;
   return count;
}
