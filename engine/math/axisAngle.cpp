// Axis-angle conversions, through quaternions.
#include "math/axisAngle.h"

#include "math/mathScalar.h"
#include "math/quat.h"

void AxisAngleF::setFromQuat(const Quat4F& q)
{
   // A rounding error can carry w of a unit quaternion just past 1, where
   // acos and the square root have no value.
   const F32 w = clampF32(q.w, -1, 1);
   angle = 2 * acosF32(w);
   const F32 d = sqrtF32(1 - w * w);
   if (d == 0)
      axis = Point3F(1, 0, 0);
   else
      axis = Point3F(q.x / d, q.y / d, q.z / d);
}

void AxisAngleF::setFromMatrix(const Matrix4F& m)
{
   Quat4F q;
   q.setFromMatrix(m);
   setFromQuat(q);
}

void AxisAngleF::toMatrix(Matrix4F& out) const
{
   Quat4F q;
   q.setFromAxisAngle(*this);
   q.toMatrix(out);
}
