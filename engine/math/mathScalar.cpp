// Scalar helpers: float results of the double-precision library functions and
// the saturating float-to-integer conversions.
#include "math/mathScalar.h"

#include "math/processRandom.h"

#include <cmath>
#include <limits>

F32 absF32(F32 value) { return F32(std::fabs(F64(value))); }
F32 floorF32(F32 value) { return F32(std::floor(F64(value))); }
F32 ceilF32(F32 value) { return F32(std::ceil(F64(value))); }
F32 sinF32(F32 radians) { return F32(std::sin(F64(radians))); }
F32 cosF32(F32 radians) { return F32(std::cos(F64(radians))); }
// Input outside [-1, 1] gives NaN, so callers whose value may drift past 1 by rounding clamp it
// first, as solveCubic does.
F32 acosF32(F32 value) { return F32(std::acos(F64(value))); }
F32 asinF32(F32 value) { return F32(std::asin(F64(value))); }
F32 tanF32(F32 radians) { return F32(std::tan(F64(radians))); }
F32 logF32(F32 value) { return F32(std::log(F64(value))); }

void sinCosF32(F32 radians, F32& sine, F32& cosine)
{
   sine = sinF32(radians);
   cosine = cosF32(radians);
}

F32 powFloat(F32 base, F32 exponent) { return F32(std::pow(F64(base), F64(exponent))); }
F32 powF32(F32 base, F32 exponent) { return powFloat(base, exponent); }
// The result takes the dividend's sign: -5 by 3 gives -2, not 1.
F32 fmodFloat(F32 dividend, F32 divisor) { return F32(std::fmod(F64(dividend), F64(divisor))); }
F32 modF32(F32 dividend, F32 divisor) { return fmodFloat(dividend, divisor); }
F32 atan2F32(F32 y, F32 x) { return F32(std::atan2(F64(y), F64(x))); }

F32 randomRangeF32(F32 min, F32 max)
{
   // Crossed bounds work too: min 5, max 2 and a draw of 0.5 give 3.5.
   return min + generalRandom().nextUnitFloat() * (max - min);
}

S32 saturateToS32(F64 value)
{
   // NaN must be caught first: it fails both range comparisons below and would reach the cast.
   if (std::isnan(value))
      return 0;
   // F64 holds both S32 limits exactly, so these comparisons need no margin; 3e9 returns
   // 2147483647.
   if (value >= F64(std::numeric_limits<S32>::max()))
      return std::numeric_limits<S32>::max();
   if (value <= F64(std::numeric_limits<S32>::min()))
      return std::numeric_limits<S32>::min();
   // The cast drops the fraction, so -2.7 passed directly gives -2.
   return S32(value);
}

// Rounding happens before the cast, which then has no fraction to drop: -2.5 becomes -3 here, -2
// in ceilToS32 and -3 in roundToS32.
S32 floorToS32(F32 value) { return saturateToS32(std::floor(F64(value))); }
S32 ceilToS32(F32 value) { return saturateToS32(std::ceil(F64(value))); }
S32 roundToS32(F32 value) { return saturateToS32(std::round(F64(value))); }
