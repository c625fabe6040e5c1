// Moving bytes where the count is usually small (the texts of script values):
// up to 16 bytes inline, without a call; more through memmove. Source and
// destination may overlap.
#pragma once

#include "platform/types.h"

#include <cstring>

inline void moveBytes(void* destination, const void* source, size_t count)
{
   char* to = static_cast<char*>(destination);
   const char* from = static_cast<const char*>(source);
   // Both ends are read before either is written, so overlap is harmless.
   if (count >= 8 && count <= 16)
   {
      U64 head;
      U64 tail;
      std::memcpy(&head, from, 8);
      std::memcpy(&tail, from + count - 8, 8);
      std::memcpy(to, &head, 8);
      std::memcpy(to + count - 8, &tail, 8);
   }
   else if (count >= 4 && count < 8)
   {
      U32 head;
      U32 tail;
      std::memcpy(&head, from, 4);
      std::memcpy(&tail, from + count - 4, 4);
      std::memcpy(to, &head, 4);
      std::memcpy(to + count - 4, &tail, 4);
   }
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
