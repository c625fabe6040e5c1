// QSIntegerSet: the 192-bit masks a sequence keeps of the nodes, objects,
// decals and animated materials it animates, six 32-bit words.
#pragma once

#include "platform/types.h"

struct QSIntegerSet
{
   static const U32 WordCount = 6;
   static const U32 BitCount = WordCount * 32;

   U32 words[WordCount] = {0, 0, 0, 0, 0, 0};

   void clearAll()
   {
      for (U32& word : words)
         word = 0;
   }
   void setAll()
   {
      for (U32& word : words)
         word = 0xFFFFFFFFu;
   }
   bool testAny() const
   {
      for (U32 word : words)
         if (word)
            return true;
      return false;
   }
   bool test(U32 bit) const { return bit < BitCount && (words[bit >> 5] & (1u << (bit & 31))) != 0; }
   void set(U32 bit) { words[bit >> 5] |= 1u << (bit & 31); }
   void clear(U32 bit) { words[bit >> 5] &= ~(1u << (bit & 31)); }
   void unite(const QSIntegerSet& other)
   {
      for (U32 i = 0; i < WordCount; ++i)
         words[i] |= other.words[i];
   }
   void remove(const QSIntegerSet& other)
   {
      for (U32 i = 0; i < WordCount; ++i)
         words[i] &= ~other.words[i];
   }
   // BitCount when empty.
   U32 start() const { return next(0); }
   // 0 when empty.
   U32 end() const
   {
      for (U32 i = BitCount; i > 0; --i)
         if (test(i - 1))
            return i;
      return 0;
   }
   // The first set bit at or after the position; BitCount when there is none.
   U32 next(U32 position) const
   {
      for (U32 i = position; i < BitCount; ++i)
         if (test(i))
            return i;
      return BitCount;
   }
   U32 count() const
   {
      U32 bits = 0;
      for (U32 word : words)
         bits += U32(__builtin_popcount(word));
      return bits;
   }
   bool operator==(const QSIntegerSet& other) const
   {
      for (U32 i = 0; i < WordCount; ++i)
         if (words[i] != other.words[i])
            return false;
      return true;
   }
   bool operator!=(const QSIntegerSet& other) const { return !(*this == other); }
};
