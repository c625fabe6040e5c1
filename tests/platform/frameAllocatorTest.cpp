// Reservations, nesting of scratch frames, and the heap path for reservations
// that do not fit the frame allocator's arena.
#include "platform/frameAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
// Gives each test a fresh arena of 1024 bytes and checks where reservations land by comparing
// addresses with its start and reading the top after each step. Scratch frames reserve when they
// are constructed and put the top back when their scope ends, so the nested blocks in the tests
// set the order of release. The last test does without the fixture to cover the case of no arena.
class FrameAllocatorTest : public ::testing::Test
{
protected:
   static constexpr U32 ArenaSize = 1024;

   FrameAllocatorTest()
   {
      FrameAllocator::init(ArenaSize);
      // A reservation of zero bytes from the empty arena returns its first address, which the
      // tests use as the base for offsets.
      mArena = static_cast<U8*>(FrameAllocator::allocate(0));
      FrameAllocator::setTop(0);
   }
   ~FrameAllocatorTest() override { FrameAllocator::destroy(); }

   bool inArena(const void* pointer) const { return pointer >= mArena && pointer < mArena + ArenaSize; }

   U8* mArena;
};

TEST_F(FrameAllocatorTest, ReservesAlignedRunsAndGivesThemBackByTop)
{
   U8* start = mArena;
   EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(start) % FrameAllocator::Alignment);
   const struct
   {
      size_t bytes;
      U32 offset;
      // Each start is the old top rounded up to 16: 10 bytes leave the top at 10, so the empty
      // reservation moves it to 16, one byte makes it 17, and the next run starts at 32.
      U32 topAfter;
   } steps[] = {{10, 0, 10}, {0, 16, 16}, {1, 16, 17}, {32, 32, 64}, {100, 64, 164}};
   for (const auto& step : steps)
   {
      EXPECT_EQ(start + step.offset, FrameAllocator::allocate(step.bytes)) << step.bytes;
      EXPECT_EQ(step.topAfter, FrameAllocator::getTop()) << step.bytes;
   }
   FrameAllocator::setTop(16);
   EXPECT_EQ(start + 16, FrameAllocator::allocate(4));
   EXPECT_EQ(ArenaSize, FrameAllocator::getSize());
}

TEST_F(FrameAllocatorTest, NestedScratchFramesRestoreTheTop)
{
   // Leaves the top at an unaligned 3, so outer starts at 16 and ends at 26, and inner starts at
   // 32 and ends at 32 + 5 * 4 = 52.
   FrameAllocator::allocate(3);
   {
      ScratchFrame<U8> outer(10);
      EXPECT_EQ(26u, FrameAllocator::getTop());
      {
         ScratchFrame<U32> inner(5);
         EXPECT_EQ(5u, inner.getCount());
         EXPECT_EQ(32u + 20, FrameAllocator::getTop());
         inner[4] = 7;
      }
      EXPECT_EQ(26u, FrameAllocator::getTop());
      ScratchFrame<U16> sibling(3);
      // The sibling starts at 32 again, the place inner gave back.
      EXPECT_EQ(32u + 6, FrameAllocator::getTop());
   }
   EXPECT_EQ(3u, FrameAllocator::getTop());
}

// A reservation beyond the room left takes the heap. Scopes opened later, in
// the arena or on the heap, end without touching it; its own scope frees it.
TEST_F(FrameAllocatorTest, OversizedReservationsTakeTheHeapAndStayExact)
{
   ScratchFrame<U8> arenaFrame(1000);
   ASSERT_TRUE(inArena(arenaFrame.data()));
   {
      ScratchFrame<U8> large(4000);
      EXPECT_FALSE(inArena(large.data()));
      EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(large.data()) % FrameAllocator::Alignment);
      std::memset(large.data(), 0x3c, 4000);
      const U32 topWithLarge = FrameAllocator::getTop();
      // The top moves even though the data is on the heap, so a large frame also takes some room
      // in the arena.
      EXPECT_GT(topWithLarge, 1000u);
      {
         ScratchFrame<U32> small(2);
         ScratchFrame<U8> alsoLarge(5000);
         std::memset(alsoLarge.data(), 0x11, 5000);
      }
      EXPECT_EQ(topWithLarge, FrameAllocator::getTop());
      // The pattern written before the inner scope must be intact, which shows that neither later
      // frame overlapped or released this block.
      for (U32 i = 0; i < 4000; ++i)
         ASSERT_EQ(0x3c, large[i]);
   }
   EXPECT_EQ(1000u, FrameAllocator::getTop());

   // Room test of callers: what is left after the top.
   EXPECT_EQ(24u, FrameAllocator::getSize() - FrameAllocator::getTop());
}

TEST(FrameAllocatorWithoutArena, TakesTheHeapForEveryReservation)
{
   FrameAllocator::destroy();
   EXPECT_EQ(0u, FrameAllocator::getSize());
   {
      ScratchFrame<U8> frame(64);
      std::memset(frame.data(), 1, 64);
      ScratchFrame<U8> empty(0);
      // Even an empty reservation gets an address of its own.
      EXPECT_NE(frame.data(), empty.data());
   }
   EXPECT_EQ(0u, FrameAllocator::getTop());
}
} // namespace
