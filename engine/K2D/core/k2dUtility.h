// Small helpers of the 2-D core shared by its scripts and its objects.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

#include <cmath>

// |a - b| <= tolerance.
inline bool isWithinTolerance(F32 a, F32 b, F32 tolerance)
{
   const F32 difference = a - b;
   return (difference < 0 ? -difference : difference) <= tolerance;
}

// The vector of a polar form given to scripts, where angle 0 points to
// negative y: (m sin a, -m cos a), the angle taken modulo 360.
inline Point2F polarToVector(F32 degrees, F32 magnitude)
{
   const F64 radians = std::fmod(F64(degrees), 360.0) * M_PI / 180.0;
   return Point2F(F32(magnitude * std::sin(radians)), F32(-magnitude * std::cos(radians)));
}
