// A bump allocator over fixed-size blocks whose memory is given back only all
// at once. Many small long-lived records (interned names, syntax-tree nodes,
// namespace entries) are carved from one and freed together.
#pragma once

#include "platform/types.h"

class DataChunker
{
public:
   static const U32 defaultBlockSize = 16376;
   // Every allocation starts on this boundary, enough for pointers and 64-bit values.
   static const U32 alignment = 8;

   explicit DataChunker(U32 blockSize = defaultBlockSize);
   ~DataChunker();
   DataChunker(const DataChunker&) = delete;
   DataChunker& operator=(const DataChunker&) = delete;

   // size bytes that stay valid until releaseAllBlocks. A request larger than
   // the block size gets a block of its own.
   void* allocate(U32 size);
   void releaseAllBlocks();

   U32 blockSize() const { return mBlockSize; }
   U32 blockCount() const;

private:
   struct Block;
   Block* newBlock(U32 dataSize);

   Block* mHead;
   U32 mBlockSize;
};
