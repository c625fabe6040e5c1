// Small helpers of the 2-D core shared by its scripts and its objects.
#pragma once

#include "platform/types.h"

// |a - b| <= tolerance.
inline bool isWithinTolerance(F32 a, F32 b, F32 tolerance)
{
   const F32 difference = a - b;
   return (difference < 0 ? -difference : difference) <= tolerance;
}
