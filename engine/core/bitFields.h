// Moving fields of up to 32 bits in and out of a byte buffer at any bit
// position, a machine word at a time, never touching a byte outside the buffer.
#pragma once

#include "platform/types.h"

#include <cstring>

namespace BitFields
{
inline U64 lowBits(U32 count) { return (U64(1) << count) - 1; }

inline U64 loadWord(const U8* from)
{
   U64 word;
   std::memcpy(&word, from, 8);
   return word;
}

inline void storeWord(U8* to, U64 word) { std::memcpy(to, &word, 8); }

// A field of 1..32 bits at a bit position; bits of `value` above `count` are
// ignored. Where the buffer has room the field is merged into the 64-bit
// word(s) it falls in, counted from the buffer's start: consecutive fields then
// read back the very word just stored, which the processor forwards at once.
inline void insertField(U8* buffer, U32 bufferSize, U32 position, U32 value, U32 count)
{
   const U32 wordStart = (position >> 6) << 3;
   const U32 shift = position & 63;
   const U64 bits = U64(value) & lowBits(count);
   if (KORVAL_LIKELY(wordStart + 16 <= bufferSize))
   {
      // As one 128-bit merge, so a field that crosses into the next word takes
      // no branch of its own.
      U8* at = buffer + wordStart;
      typedef unsigned __int128 U128;
      U128 pair = U128(loadWord(at)) | U128(loadWord(at + 8)) << 64;
      pair = (pair & ~(U128(lowBits(count)) << shift)) | (U128(bits) << shift);
      storeWord(at, U64(pair));
      storeWord(at + 8, U64(pair >> 64));
      return;
   }
   const U32 byteShift = position & 7;
   const U64 mask = lowBits(count) << byteShift;
   U8* at = buffer + (position >> 3);
   const U32 touched = (byteShift + count + 7) >> 3;
   for (U32 i = 0; i < touched; ++i)
      at[i] = U8((at[i] & ~(mask >> (8 * i))) | ((bits << byteShift) >> (8 * i)));
}

// A field of 1..32 bits, in the low end of the result, zero above.
inline U32 extractField(const U8* buffer, U32 bufferSize, U32 position, U32 count)
{
   const U32 index = position >> 3;
   const U32 shift = position & 7;
   const U8* at = buffer + index;
   U64 word = 0;
   if (KORVAL_LIKELY(index + 8 <= bufferSize))
      word = loadWord(at);
   else
   {
      const U32 touched = (shift + count + 7) >> 3;
      for (U32 i = 0; i < touched; ++i)
         word |= U64(at[i]) << (8 * i);
   }
   return U32((word >> shift) & lowBits(count));
}
} // namespace BitFields
