// Vector: the engine's growable array of plain elements. Storage grows and
// shrinks in whole blocks of 16 elements (never doubling), and a count of 0
// frees it. Elements are moved as raw bytes and never constructed or
// destroyed, so only trivially copyable types may be kept.
#pragma once

#include "platform/platformAssert.h"
#include "platform/types.h"

#include <cstring>
#include <type_traits>

// Elements the storage grows by.
static const U32 vectorBlockSize = 16;

// The one storage routine of every Vector: resizes elements to the whole
// blocks that newCount needs (freeing them for 0) and sets count and capacity.
void resizeVectorStorage(void** elements, U32* count, U32* capacity, U32 newCount, size_t elementSize);

template <class T>
class Vector
{
   static_assert(std::is_trivially_copyable<T>::value, "Vector moves its elements as raw bytes");

public:
   Vector() : mCount(0), mCapacity(0), mElements(nullptr) {}
   Vector(const Vector& other) : Vector() { assign(other); }
   Vector(Vector&& other) noexcept : mCount(other.mCount), mCapacity(other.mCapacity), mElements(other.mElements)
   {
      other.mCount = other.mCapacity = 0;
      other.mElements = nullptr;
   }
   ~Vector() { setCount(0); }

   Vector& operator=(const Vector& other)
   {
      if (this != &other)
         assign(other);
      return *this;
   }
   Vector& operator=(Vector&& other) noexcept
   {
      if (this != &other)
      {
         setCount(0);
         mCount = other.mCount;
         mCapacity = other.mCapacity;
         mElements = other.mElements;
         other.mCount = other.mCapacity = 0;
         other.mElements = nullptr;
      }
      return *this;
   }

   U32 count() const { return mCount; }
   U32 capacity() const { return mCapacity; }
   bool isEmpty() const { return mCount == 0; }

   T* address() { return mElements; }
   const T* address() const { return mElements; }
   T& operator[](U32 index) { return mElements[index]; }
   const T& operator[](U32 index) const { return mElements[index]; }
   T* begin() { return mElements; }
   T* end() { return mElements + mCount; }
   const T* begin() const { return mElements; }
   const T* end() const { return mElements + mCount; }
   T& first() { return mElements[0]; }
   T& last() { return mElements[mCount - 1]; }
   const T& first() const { return mElements[0]; }
   const T& last() const { return mElements[mCount - 1]; }

   // Resizes the storage to the blocks n elements need, shrinking too; new
   // elements are left as they come.
   bool setCount(U32 n)
   {
      resizeVectorStorage(reinterpret_cast<void**>(&mElements), &mCount, &mCapacity, n, sizeof(T));
      return true;
   }

   void clear() { setCount(0); }

   void ensureCapacity(U32 n)
   {
      if (mCapacity >= n)
         return;
      const U32 keep = mCount;
      setCount(n);
      mCount = keep;
   }

   void pushBack(const T& element)
   {
      // The element may live inside this array; copy it before the storage moves.
      const T copy = element;
      grow();
      mElements[mCount - 1] = copy;
   }

   void popBack()
   {
      AssertFatal(mCount > 0, "Vector::popBack - the array is empty");
      --mCount;
   }

   // Opens a slot at index (elements from index on move up) for the caller to fill.
   T& insertAt(U32 index)
   {
      AssertFatal(index <= mCount, "Vector::insertAt - index out of range");
      grow();
      std::memmove(static_cast<void*>(mElements + index + 1), mElements + index, (mCount - 1 - index) * sizeof(T));
      return mElements[index];
   }

   void insertAt(U32 index, const T& element)
   {
      const T copy = element;
      insertAt(index) = copy;
   }

   // Removes the element at index, keeping the order of the rest.
   void eraseAt(U32 index)
   {
      AssertFatal(index < mCount, "Vector::eraseAt - index out of range");
      std::memmove(static_cast<void*>(mElements + index), mElements + index + 1, (mCount - index - 1) * sizeof(T));
      --mCount;
   }

   // Removes the element at index by moving the last one into its place.
   void eraseSwap(U32 index)
   {
      if (mCount == 0)
         return;
      AssertFatal(index < mCount, "Vector::eraseSwap - index out of range");
      if (index < mCount - 1)
         std::memcpy(static_cast<void*>(mElements + index), mElements + mCount - 1, sizeof(T));
      --mCount;
   }

   void assign(const Vector& other)
   {
      setCount(other.mCount);
      if (mCount)
         std::memcpy(static_cast<void*>(mElements), other.mElements, mCount * sizeof(T));
   }

   // The element at index of a pointer array, or null outside it.
   T elementOrNull(S32 index) const
   {
      static_assert(std::is_pointer<T>::value, "elementOrNull is for arrays of pointers");
      return (index < 0 || U32(index) >= mCount) ? nullptr : mElements[index];
   }

   // The index of the first element equal to value, or -1.
   S32 findIndex(const T& value) const
   {
      for (U32 i = 0; i < mCount; ++i)
         if (mElements[i] == value)
            return S32(i);
      return -1;
   }

private:
   void grow()
   {
      const U32 newCount = mCount + 1;
      if (newCount > mCapacity)
         setCount(newCount);
      else
         mCount = newCount;
   }

   U32 mCount;
   U32 mCapacity;
   T* mElements;
};

// The first position in [first, last) holding value, or last.
template <class P>
P* findPointerInRange(P* first, P* last, const P& value)
{
   for (; first != last; ++first)
      if (*first == value)
         return first;
   return last;
}
