// Matrix2F rotation, scaling and products.
#include "math/matrix2.h"

#include "math/mathScalar.h"

void Matrix2F::setRotation(F32 degrees)
{
   // For 90 degrees the sine is -1, so multiplyPoint turns (1, 0) into (0, 1), the same direction
   // as Point2F::rotateByDegrees.
   const F32 radians = degrees * kPiF32 / -180.0f;
   F32 sine, cosine;
   sinCosF32(radians, sine, cosine);
   m0 = cosine;
   m1 = sine;
   m2 = -sine;
   m3 = cosine;
}

const Matrix2F& Matrix2F::identity()
{
   static const Matrix2F unit;
   return unit;
}

void Matrix2F::scaleColumns(Matrix2F& out, const Point2F& scale) const
{
   // The product is complete before the assignment, so out may be this matrix.
   out = Matrix2F(m0 * scale.x, m1 * scale.y, m2 * scale.x, m3 * scale.y);
}
