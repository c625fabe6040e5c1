// Four-component points: homogeneous positions for the 4x4 matrix kernels.
#pragma once

#include "platform/types.h"

struct Point4F
{
   F32 x = 0;
   F32 y = 0;
   F32 z = 0;
   F32 w = 0;

   Point4F() = default;
   Point4F(F32 px, F32 py, F32 pz, F32 pw) : x(px), y(py), z(pz), w(pw) {}

   bool operator==(const Point4F& other) const
   {
      return x == other.x && y == other.y && z == other.z && w == other.w;
   }
   bool operator!=(const Point4F& other) const { return !(*this == other); }
};
