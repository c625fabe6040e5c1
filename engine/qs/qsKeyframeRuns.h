// Keyframe runs of files before version 17, which keep each keyframe's
// animated items together: turned into the order sequences index (each
// item's keyframes together).
#pragma once

#include "platform/types.h"

#include <cstring>
#include <vector>

// Moves the run of items × keys elements (each `width` values of T) starting
// at element `start` from keyframe-major to item-major order, in place; false
// when the run lies outside the `total` elements.
template <class T>
bool transposeKeyframeRun(T* base, size_t total, S64 start, S64 items, S64 keys, size_t width)
{
   if (items == 0 || keys == 0)
      return true;
   if (start < 0 || keys < 0 || U64(start) + U64(items * keys) > total)
      return false;
   T* run = base + size_t(start) * width;
   std::vector<T> copy(run, run + size_t(items * keys) * width);
   for (S64 k = 0; k < keys; ++k)
      for (S64 j = 0; j < items; ++j)
         std::memcpy(run + size_t(j * keys + k) * width, copy.data() + size_t(k * items + j) * width, width * sizeof(T));
   return true;
}
