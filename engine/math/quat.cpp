// Quaternion conversions and the Hamilton product.
#include "math/quat.h"

#include "math/axisAngle.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"

// Converts between quaternions and the other rotation forms, and multiplies and normalises them.
// Angles are halved on the way in, since a unit quaternion holds the sine and cosine of half the
// turn. No conversion normalises its result, so a caller with an unnormalised axis or matrix has
// to see to that itself.
void Quat4F::setFromEuler(const Point3F& angles)
{
   F32 sx, cx, sy, cy, sz, cz;
   sinCosF32(-angles.x / 2, sx, cx);
   sinCosF32(-angles.y / 2, sy, cy);
   sinCosF32(-angles.z / 2, sz, cz);
   x = cz * cy * sx + sz * sy * cx;
   y = cz * sy * cx - sz * cy * sx;
   z = sz * cy * cx - cz * sy * sx;
   w = cz * cy * cx + sz * sy * sx;
}

void Quat4F::setFromAxisAngle(const AxisAngleF& axisAngle)
{
   F32 sine, cosine;
   sinCosF32(axisAngle.angle / 2, sine, cosine);
   x = axisAngle.axis.x * sine;
   y = axisAngle.axis.y * sine;
   z = axisAngle.axis.z * sine;
   w = cosine;
}

void Quat4F::multiplyBy(const Quat4F& o)
{
   // Built apart from *this because each part reads all four old components, and o may be this
   // same object.
   const Quat4F product(w * o.x + x * o.w + o.z * y - z * o.y,
                        w * o.y + o.w * y + o.x * z - x * o.z,
                        w * o.z + o.w * z + x * o.y - o.x * y,
                        w * o.w - o.x * x - y * o.y - o.z * z);
   *this = product;
}

void Quat4F::normalizeOrIdentity()
{
   const F32 length = sqrtF32(x * x + y * y + z * z + w * w);
   if (length == 0)
   {
      *this = Quat4F();
      return;
   }
   x /= length;
   y /= length;
   z /= length;
   w /= length;
}

void Quat4F::setFromMatrix(const Matrix4F& matrix)
{
   const F32* m = matrix.m;
   const F32 trace = m[0] + m[5] + m[10];
   // A positive trace keeps the divisor well away from zero: the identity has trace 3, so s = 2
   // and w = 1.
   if (trace > 0)
   {
      F32 s = sqrtF32(trace + 1);
      w = s / 2;
      s = 0.5f / s;
      x = (m[6] - m[9]) * s;
      y = (m[8] - m[2]) * s;
      z = (m[1] - m[4]) * s;
      return;
   }

   // Otherwise the largest diagonal entry picks the part to divide by. Diagonal 1, -1, -1 gives i
   // = 0, s = 2 and x = 1.
   U32 i = m[0] < m[5] ? 1 : 0;
   if (m[10] > m[5 * i])
      i = 2;
   const U32 j = (i + 1) % 3;
   const U32 k = (j + 1) % 3;
   F32* parts[3] = {&x, &y, &z};
   F32 s = sqrtF32(m[5 * i] - (m[5 * k] + m[5 * j]) + 1);
   *parts[i] = s / 2;
   s = 0.5f / s;
   *parts[j] = (m[i + 4 * j] + m[j + 4 * i]) * s;
   *parts[k] = (m[i + 4 * k] + m[4 * i + k]) * s;
   w = (m[4 * j + k] - m[j + 4 * k]) * s;
}

void Quat4F::toMatrix(Matrix4F& out) const
{
   if (x * x + y * y + z * z < 1e-19f)
      out.setIdentity();
   else
      quatToMatrix(x, y, z, w, out);
}
