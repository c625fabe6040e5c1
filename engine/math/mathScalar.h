// Scalar helpers every numeric path of the engine goes through: float forms of
// the run-time library's functions, tolerance tests, minimum, maximum and clamp,
// and the saturating float-to-integer conversions.
#pragma once

#include "platform/types.h"

#include <cmath>

// The one value of pi used for degree and radian conversions.
constexpr F64 kPi = 3.141592653589793;
constexpr F32 kPiF32 = F32(kPi);

// Distance below which two floats count as the same.
constexpr F32 kFloatTolerance = 0.0001f;

// The library functions are evaluated in double precision and rounded to float,
// so results don't depend on which float variants the run-time library offers.
F32 absF32(F32 value);
F32 floorF32(F32 value);
F32 ceilF32(F32 value);
// Defined here so that the collision tests' inner loops make no call for it:
// the double root rounded to float is the correctly rounded float root.
inline F32 sqrtF32(F32 value) { return F32(std::sqrt(F64(value))); }
F32 sinF32(F32 radians);
F32 cosF32(F32 radians);
F32 acosF32(F32 value);
F32 asinF32(F32 value);
F32 tanF32(F32 radians);
F32 logF32(F32 value);
void sinCosF32(F32 radians, F32& sine, F32& cosine);
F32 powFloat(F32 base, F32 exponent);
F32 powF32(F32 base, F32 exponent);
F32 fmodFloat(F32 dividend, F32 divisor);
F32 modF32(F32 dividend, F32 divisor);
F32 atan2F32(F32 y, F32 x);

inline F32 minF32(F32 a, F32 b) { return b < a ? b : a; }
inline F32 maxF32(F32 a, F32 b) { return b < a ? a : b; }
// The low bound wins when the bounds are crossed.
inline F32 clampF32(F32 value, F32 low, F32 high) { return maxF32(minF32(value, high), low); }

inline bool isZeroF32(F32 value) { return (value < 0 ? -value : value) < kFloatTolerance; }
inline bool isEqualF32(F32 a, F32 b) { return isZeroF32(a - b); }
inline bool isLessF32(F32 a, F32 b) { return a < b; }
inline bool isGreaterF32(F32 a, F32 b) { return a > b; }
// The tolerance only decides between values that compare neither less nor
// greater, so these never accept a value beyond the bound (and never a NaN).
inline bool isLessOrEqualF32(F32 a, F32 b) { return a < b || (!(a > b) && isEqualF32(a, b)); }
inline bool isGreaterOrEqualF32(F32 a, F32 b) { return a > b || (!(a < b) && isEqualF32(a, b)); }

inline void minMaxF32(F32 a, F32 b, F32& low, F32& high)
{
   if (isGreaterF32(a, b))
   {
      low = b;
      high = a;
   }
   else
   {
      low = a;
      high = b;
   }
}

// min + r x (max - min), r the next [0, 1) value of the general generator.
F32 randomRangeF32(F32 min, F32 max);

// Float to 32-bit integer: values beyond the range saturate and NaN gives 0
// (the plain conversion is undefined there). Rounding goes half away from zero.
S32 saturateToS32(F64 value);
S32 floorToS32(F32 value);
S32 ceilToS32(F32 value);
S32 roundToS32(F32 value);

// In float arithmetic, in the order the script functions document.
inline F32 degreesToRadians(F32 degrees) { return degrees * kPiF32 / 180.0f; }
inline F32 radiansToDegrees(F32 radians) { return radians * 180.0f / kPiF32; }
