// Small helpers of the 2-D core shared by its scripts and its objects.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

#include <cfloat>
#include <cmath>

// |a - b| <= tolerance.
inline bool isWithinTolerance(F32 a, F32 b, F32 tolerance)
{
   const F32 difference = a - b;
   return (difference < 0 ? -difference : difference) <= tolerance;
}

// The vector of a polar angle in degrees (0 points to negative y, 90 to
// positive x) and a magnitude. A component smaller than the magnitude's own
// float precision is the rounding of pi, and is 0: 90 degrees gives (m, 0).
inline Point2F k2dPolarVector(F32 angleDegrees, F32 magnitude)
{
   const F64 radians = std::fmod(F64(angleDegrees), 360.0) * M_PI / 180.0;
   const F64 precision = std::fabs(F64(magnitude)) * F64(FLT_EPSILON);
   auto component = [precision](F64 value) { return F32(std::fabs(value) < precision ? 0.0 : value); };
   return Point2F(component(magnitude * std::sin(radians)), component(-magnitude * std::cos(radians)));
}
