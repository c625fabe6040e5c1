// Point2F operations that call the scalar helpers and the kernel table.
#include "math/point2.h"

#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "math/matrix2.h"

bool Point2F::isNearlyEqual(const Point2F& other) const
{
   // Tested per axis, so offsets of 0.00009 on both pass although the distance is about 0.00013.
   return isEqualF32(x, other.x) && isEqualF32(y, other.y);
}

const Point2F& Point2F::zero()
{
   static const Point2F origin;
   return origin;
}

F32 Point2F::normalizeToUnitIfNonZero()
{
   return normalizePoint2FToUnitIfNonZero(*this);
}

F32 Point2F::normalizeIfNonZero(F32 newLength)
{
   // Measured before scaling because it is also the return value; a zero or NaN length leaves the
   // point unchanged.
   const F32 before = length();
   if (before > 0)
      normalizePoint2FFromLength(*this, before, newLength);
   return before;
}

void Point2F::lerpTo(const Point2F& target, F32 t, Point2F& out) const
{
   // t isn't clamped, so 2 overshoots to twice the distance. Each axis reads only its own
   // coordinate, so out may be this point or target.
   out.x = x + t * (target.x - x);
   out.y = y + t * (target.y - y);
}

void Point2F::rotateByDegrees(F32 degrees)
{
   F32 sine, cosine;
   sinCosF32(degreesToRadians(degrees), sine, cosine);
   // Both results are computed before either is stored, as the second still needs the old x.
   const F32 rotatedX = x * cosine - y * sine;
   const F32 rotatedY = x * sine + y * cosine;
   x = rotatedX;
   y = rotatedY;
}

void Point2F::transformBy(Point2F& out, const Matrix2F& m) const
{
   // multiplyPoint returns a new point, so out may be this one; transformInPlace relies on that.
   out = m.multiplyPoint(*this);
}

void Point2F::transformByTranspose(Point2F& out, const Matrix2F& m) const
{
   // Locals keep the old x and y readable for both sums when out is this point.
   const F32 transformedX = m.m0 * x + m.m2 * y;
   const F32 transformedY = m.m1 * x + m.m3 * y;
   out.x = transformedX;
   out.y = transformedY;
}

Point2F& Point2F::transformInPlace(const Matrix2F& m)
{
   transformBy(*this, m);
   return *this;
}

void Point2F::swapWith(Point2F& other)
{
   const Point2F kept = *this;
   *this = other;
   other = kept;
}
