// Hashing of names without ASCII letter case, eight bytes at a time: the
// name tables of the object registry and the buckets of the interned-string
// table place names by it.
#pragma once

#include "core/byteMove.h"
#include "platform/types.h"

namespace foldedNameHash
{
// The eight bytes with ASCII capitals made small, all at once: a byte gets
// 0x20 added when its low seven bits lie in 'A'..'Z' and its top bit is clear.
inline U64 foldWord(U64 word)
{
   const U64 highBits = 0x8080808080808080ull;
   const U64 heptets = word & ~highBits;
   const U64 aboveZ = heptets + 0x2525252525252525ull;
   const U64 fromA = heptets + 0x3F3F3F3F3F3F3F3Full;
   const U64 capitals = fromA & ~aboveZ & ~word & highBits;
   return word | (capitals >> 2);
}

// Up to eight bytes of text from at (count of them left), zero-filled.
inline U64 loadWord(const char* at, size_t left)
{
   U64 word = 0;
   moveBytes(&word, at, left < 8 ? left : 8);
   return word;
}

inline U64 mixWord(U64 hash, U64 word)
{
   hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
   return hash ^ (hash >> 32);
}

inline U64 startHash(size_t length)
{
   return mixWord(0x2545F4914F6CDD1Dull, length);
}

inline U32 finishHash(U64 hash)
{
   hash ^= hash >> 33;
   hash *= 0xFF51AFD7ED558CCDull;
   hash ^= hash >> 33;
   return U32(hash);
}

// The hash of length bytes of text, equal for texts that differ only in
// ASCII letter case.
inline U32 hashFolded(const char* text, size_t length)
{
   U64 mixed = startHash(length);
   for (size_t at = 0; at < length; at += 8)
      mixed = mixWord(mixed, foldWord(loadWord(text + at, length - at)));
   return finishHash(mixed);
}
} // namespace foldedNameHash
