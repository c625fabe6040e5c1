// Point3F operations that call the scalar helpers.
#include "math/point3.h"

#include "math/mathScalar.h"

bool Point3F::isNearZero() const
{
   return x * x <= kFloatTolerance && y * y <= kFloatTolerance && z * z <= kFloatTolerance;
}

F32 Point3F::length() const { return sqrtF32(lengthSquared()); }
