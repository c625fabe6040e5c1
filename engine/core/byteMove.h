// Moving bytes where the count is usually small (the texts of script values):
// up to 16 bytes inline, without a call; more through memmove. Source and
// destination may overlap.
#pragma once

#include "platform/types.h"

#include <cstring>

namespace byteMoveDetail
{
// The first and the last Word of count bytes (Word fits at most count bytes
// and at least half of them), read both before either is written.
template <class Word>
inline void moveEnds(char* to, const char* from, size_t count)
{
   Word head;
   Word tail;
   std::memcpy(&head, from, sizeof(Word));
   std::memcpy(&tail, from + count - sizeof(Word), sizeof(Word));
   std::memcpy(to, &head, sizeof(Word));
   std::memcpy(to + count - sizeof(Word), &tail, sizeof(Word));
}
} // namespace byteMoveDetail

inline void moveBytes(void* destination, const void* source, size_t count)
{
   char* to = static_cast<char*>(destination);
   const char* from = static_cast<const char*>(source);
   // Every byte is read before any is written, so overlap is harmless.
   if (count >= 8 && count <= 16)
      byteMoveDetail::moveEnds<U64>(to, from, count);
   else if (count >= 4 && count < 8)
      byteMoveDetail::moveEnds<U32>(to, from, count);
   else if (count > 0 && count < 4)
   {
      const char first = from[0];
      const char middle = from[count / 2];
      const char last = from[count - 1];
      to[0] = first;
      to[count / 2] = middle;
      to[count - 1] = last;
   }
   else if (count > 16)
      std::memmove(to, from, count);
}
