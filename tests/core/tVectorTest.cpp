// Vector: block-wise storage, order-keeping and swapping erasure, copies.
#include "core/tVector.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<S32> contents(const Vector<S32>& v) { return std::vector<S32>(v.begin(), v.end()); }

// Appends one value at a time, so lists of up to 16 values, as used here, end with one block of
// capacity 16.
Vector<S32> makeVector(std::initializer_list<S32> values)
{
   Vector<S32> v;
   for (S32 value : values)
      v.pushBack(value);
   return v;
}

TEST(Vector, SetCountResizesToWholeBlocksAndShrinks)
{
   Vector<S32> v;
   EXPECT_EQ(v.capacity(), 0u);
   EXPECT_EQ(v.address(), nullptr);

   // Storage comes in blocks of 16 elements, so 17 elements need two blocks and the capacity
   // becomes 32.
   v.setCount(17);
   EXPECT_EQ(v.count(), 17u);
   EXPECT_EQ(v.capacity(), 32u);
   for (U32 i = 0; i < 17; ++i)
      v[i] = S32(i * 3);

   // Sixteen elements fit one block exactly, so setCount gives the second block back. The values
   // that remain must survive the resize.
   v.setCount(16);
   EXPECT_EQ(v.capacity(), 16u);
   for (U32 i = 0; i < 16; ++i)
      EXPECT_EQ(v[i], S32(i * 3));

   // A count of zero releases the storage altogether, and the address goes back to null as in a
   // new vector.
   v.setCount(0);
   EXPECT_EQ(v.count(), 0u);
   EXPECT_EQ(v.capacity(), 0u);
   EXPECT_EQ(v.address(), nullptr);
}

TEST(Vector, PushBackGrowsByOneBlockAtATime)
{
   Vector<S32> v;
   for (S32 i = 0; i < 16; ++i)
      v.pushBack(i);
   EXPECT_EQ(v.capacity(), 16u);
   v.pushBack(16);
   EXPECT_EQ(v.capacity(), 32u);
   EXPECT_EQ(v.last(), 16);
   EXPECT_EQ(v.first(), 0);

   // An element of the array itself survives the storage moving under it.
   for (S32 i = 17; i < 32; ++i)
      v.pushBack(i);
   // Count and capacity are both 32 here, so this push must grow the storage while its argument
   // still refers to an element in the old place.
   v.pushBack(v[0]);
   EXPECT_EQ(v.count(), 33u);
   EXPECT_EQ(v.last(), 0);
}

TEST(Vector, EnsureCapacityKeepsTheCount)
{
   Vector<S32> v = makeVector({1, 2, 3});
   // 40 rounds up to three blocks, 48. The smaller request that follows must not shrink the
   // storage.
   v.ensureCapacity(40);
   EXPECT_EQ(v.capacity(), 48u);
   EXPECT_EQ(contents(v), (std::vector<S32>{1, 2, 3}));
   v.ensureCapacity(10);
   EXPECT_EQ(v.capacity(), 48u);
}

TEST(Vector, EraseAtKeepsOrderEraseSwapDoesNot)
{
   Vector<S32> v = makeVector({1, 2, 3});
   v.eraseAt(0);
   EXPECT_EQ(contents(v), (std::vector<S32>{2, 3}));
   v.eraseAt(1);
   EXPECT_EQ(contents(v), (std::vector<S32>{2}));

   Vector<S32> w = makeVector({1, 2, 3});
   // The last element fills the hole: {1, 2, 3} becomes {3, 2}. Nothing else moves.
   w.eraseSwap(0);
   EXPECT_EQ(contents(w), (std::vector<S32>{3, 2}));
   w.eraseSwap(1);
   EXPECT_EQ(contents(w), (std::vector<S32>{3}));
   w.eraseSwap(0);
   EXPECT_TRUE(w.isEmpty());
   // On an empty vector eraseSwap does nothing, whereas eraseAt with an index equal to the count
   // is a fatal assertion.
   w.eraseSwap(0);
   EXPECT_EQ(w.count(), 0u);
   // Erasing never gives storage back.
   EXPECT_EQ(w.capacity(), 16u);
}

TEST(Vector, InsertAtOpensASlot)
{
   Vector<S32> v = makeVector({1, 3});
   v.insertAt(1, 2);
   v.insertAt(0, 0);
   // An index equal to the count is allowed and appends.
   v.insertAt(4, 4);
   EXPECT_EQ(contents(v), (std::vector<S32>{0, 1, 2, 3, 4}));

   Vector<S32> full;
   for (S32 i = 1; i <= 16; ++i)
      full.pushBack(i);
   // Without a value, insertAt returns a reference to the opened slot. The vector is full at 16,
   // so the reference must point into the grown storage.
   full.insertAt(0) = 0;
   EXPECT_EQ(full.capacity(), 32u);
   EXPECT_EQ(full[0], 0);
   EXPECT_EQ(full[16], 16);
}

TEST(Vector, CopiesAreIndependent)
{
   Vector<S32> v = makeVector({5, 6, 7});
   Vector<S32> copy(v);
   v[0] = 50;
   EXPECT_EQ(contents(copy), (std::vector<S32>{5, 6, 7}));

   Vector<S32> assigned = makeVector({1});
   assigned = v;
   EXPECT_EQ(contents(assigned), (std::vector<S32>{50, 6, 7}));
   assigned = assigned;
   EXPECT_EQ(contents(assigned), (std::vector<S32>{50, 6, 7}));

   Vector<S32> moved(std::move(v));
   EXPECT_EQ(contents(moved), (std::vector<S32>{50, 6, 7}));
   EXPECT_EQ(v.count(), 0u);
   EXPECT_EQ(v.address(), nullptr);

   Vector<S32> empty;
   // Assigning an empty vector also drops the target's storage, unlike erasing its elements.
   assigned = empty;
   EXPECT_EQ(assigned.capacity(), 0u);
}

TEST(Vector, LargeElementsKeepTheirBytes)
{
   struct Matrix
   {
      F32 m[16];
   };
   Vector<Matrix> v;
   for (S32 i = 0; i < 20; ++i)
   {
      Matrix m;
      for (S32 j = 0; j < 16; ++j)
         m.m[j] = F32(i * 16 + j);
      v.pushBack(m);
   }
   // The old element 4 moves to index 3 and starts with 4 * 16 = 64. The old element 19 is now at
   // 18 and ends with 19 * 16 + 15 = 319.
   v.eraseAt(3);
   EXPECT_EQ(v.count(), 19u);
   EXPECT_EQ(v[3].m[0], 64.0f);
   EXPECT_EQ(v[18].m[15], 319.0f);
}

TEST(Vector, PointerLookups)
{
   S32 a = 1, b = 2, c = 3;
   Vector<S32*> v;
   v.pushBack(&a);
   v.pushBack(&b);
   EXPECT_EQ(v.elementOrNull(0), &a);
   EXPECT_EQ(v.elementOrNull(1), &b);
   EXPECT_EQ(v.elementOrNull(2), nullptr);
   EXPECT_EQ(v.elementOrNull(-1), nullptr);

   // The two searches report a miss differently: findPointerInRange returns the end of the range,
   // findIndex returns -1.
   EXPECT_EQ(findPointerInRange(v.begin(), v.end(), &b), v.begin() + 1);
   EXPECT_EQ(findPointerInRange(v.begin(), v.end(), &c), v.end());
   EXPECT_EQ(v.findIndex(&b), 1);
   EXPECT_EQ(v.findIndex(&c), -1);
}

TEST(VectorDeathTest, EraseOutsideTheArrayIsAFatalAssertion)
{
   // The threadsafe style runs the test again in a fresh process, so the fatal exit and the
   // installed assertion handler stay out of the other tests.
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(
      {
         PlatformAssert::install();
         Vector<S32> v = makeVector({1});
         v.eraseAt(1);
      },
      ::testing::ExitedWithCode(1), "index out of range");
}
} // namespace
