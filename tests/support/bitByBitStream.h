// A bit stream that copies one bit at a time, the plain form of bit packing:
// the word-wise copy of BitStream is checked against it and measured against it.
#pragma once

#include "core/bitStream.h"

#include <cstring>

class BitByBitStream : public BitStream
{
public:
   using BitStream::BitStream;

   bool putField(U32 value, U32 count) override { return putBits(count, &value); }

   U32 getField(U32 count) override
   {
      U32 value = 0;
      getBits(count, &value);
      return value;
   }

   bool putBits(U32 count, const void* source) override
   {
      if (U64(mBitPosition) + count > mWriteLimit)
      {
         mError = true;
         return false;
      }
      const U8* from = static_cast<const U8*>(source);
      for (U32 i = 0; i < count; ++i, ++mBitPosition)
      {
         const U8 bit = U8(1u << (mBitPosition & 7));
         if ((from[i >> 3] >> (i & 7)) & 1)
            mBuffer[mBitPosition >> 3] |= bit;
         else
            mBuffer[mBitPosition >> 3] &= U8(~bit);
      }
      return true;
   }

   bool getBits(U32 count, void* destination) override
   {
      U8* to = static_cast<U8*>(destination);
      std::memset(to, 0, (U64(count) + 7) >> 3);
      if (U64(mBitPosition) + count > mReadLimit)
      {
         mError = true;
         return false;
      }
      for (U32 i = 0; i < count; ++i, ++mBitPosition)
      {
         if ((mBuffer[mBitPosition >> 3] >> (mBitPosition & 7)) & 1)
            to[i >> 3] |= U8(1u << (i & 7));
      }
      return true;
   }
};
