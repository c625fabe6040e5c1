// DataChunker: carving, alignment, new blocks, oversized requests.
#include "core/dataChunker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
TEST(DataChunker, CarvesAlignedPiecesFromOneBlock)
{
   DataChunker chunker;
   EXPECT_EQ(chunker.blockCount(), 1u);
   U8* a = static_cast<U8*>(chunker.allocate(1));
   U8* b = static_cast<U8*>(chunker.allocate(13));
   U8* c = static_cast<U8*>(chunker.allocate(8));
   // Sizes round up to a multiple of 8, so the 1-byte piece takes 8 bytes and the 13-byte piece
   // takes 16.
   EXPECT_EQ(b - a, 8);
   EXPECT_EQ(c - b, 16);
   EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % DataChunker::alignment, 0u);
   EXPECT_EQ(chunker.blockCount(), 1u);
}

TEST(DataChunker, ARequestThatDoesNotFitStartsANewBlock)
{
   DataChunker chunker(16376);
   chunker.allocate(16000);
   EXPECT_EQ(chunker.blockCount(), 1u);
   // 16000 of 16376 bytes are taken and at most 376 are left, too few for 500.
   chunker.allocate(500);
   EXPECT_EQ(chunker.blockCount(), 2u);
}

TEST(DataChunker, OversizedRequestsGetABlockOfTheirOwn)
{
   DataChunker chunker(64);
   U8* small = static_cast<U8*>(chunker.allocate(16));
   U8* big = static_cast<U8*>(chunker.allocate(1000));
   std::memset(big, 0xAB, 1000);
   EXPECT_EQ(chunker.blockCount(), 2u);
   // The newest ordinary block still serves what follows.
   U8* next = static_cast<U8*>(chunker.allocate(16));
   // The 1000 bytes went to a separate block, so this piece lies directly behind the first one in
   // the 64-byte block.
   EXPECT_EQ(next - small, 16);
   EXPECT_EQ(chunker.blockCount(), 2u);
   EXPECT_EQ(big[999], 0xAB);
}

TEST(DataChunker, ReleaseAllBlocksEmptiesAndStartsOver)
{
   DataChunker chunker(32);
   for (int i = 0; i < 10; ++i)
      chunker.allocate(24);
   // A 24-byte piece leaves 8 of 32 bytes, so no two share a block. The first uses the block the
   // constructor made, which is why the count is 10 and not 11.
   EXPECT_EQ(chunker.blockCount(), 10u);
   chunker.releaseAllBlocks();
   EXPECT_EQ(chunker.blockCount(), 0u);
   void* again = chunker.allocate(8);
   EXPECT_NE(again, nullptr);
   EXPECT_EQ(chunker.blockCount(), 1u);
   chunker.releaseAllBlocks();
   chunker.allocate(100);
   chunker.allocate(8);
   // The oversized block does not serve the 8 bytes that follow, even straight after a release.
   EXPECT_EQ(chunker.blockCount(), 2u);
}
} // namespace
