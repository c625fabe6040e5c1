// Transform texts, rotations and numeric texts for the script math functions.
#include "math/scriptMath.h"

#include "math/mathKernels.h"
#include "math/quat.h"
#include "platform/platformString.h"

#include <time.h>

// Turns script texts into vectors, rotations and transforms and back, and supplies the clock seed.
// The parsers rely on the zero defaults of their result for numbers the text lacks. Transforms
// pass through a matrix or a quaternion where the rotation has to change form.
Point3F parseVector(const char* text)
{
   Point3F vector;
   scanString(text, "%g %g %g", &vector.x, &vector.y, &vector.z);
   return vector;
}

AxisAngleF parseAxisAngle(const char* text)
{
   AxisAngleF rotation;
   scanString(text, "%g %g %g %g", &rotation.axis.x, &rotation.axis.y, &rotation.axis.z, &rotation.angle);
   return rotation;
}

TransformF parseTransform(const char* text)
{
   TransformF transform;
   scanString(text, "%g %g %g %g %g %g %g", &transform.position.x, &transform.position.y,
              &transform.position.z, &transform.rotation.axis.x, &transform.rotation.axis.y,
              &transform.rotation.axis.z, &transform.rotation.angle);
   return transform;
}

void formatTransform(const TransformF& transform, char* buffer, U32 size)
{
   // Same order as parseTransform reads, but %g keeps six significant digits, so a round trip can
   // lose precision.
   formatString(buffer, size, "%g %g %g %g %g %g %g", transform.position.x, transform.position.y,
                transform.position.z, transform.rotation.axis.x, transform.rotation.axis.y,
                transform.rotation.axis.z, transform.rotation.angle);
}

void transformToMatrix(const TransformF& transform, Matrix4F& out)
{
   // The rotation goes in first, and the position is then set on the finished matrix.
   transform.rotation.toMatrix(out);
   out.setPosition(transform.position);
}

TransformF matrixToTransform(const Matrix4F& m)
{
   TransformF transform;
   transform.position = m.getPosition();
   transform.rotation.setFromMatrix(m);
   point3FNormalize(transform.rotation.axis);
   return transform;
}

AxisAngleF eulerToAxisAngle(const Point3F& angles)
{
   Quat4F q;
   q.setFromEuler(angles);
   AxisAngleF rotation;
   rotation.setFromQuat(q);
   return rotation;
}

void orthoBasisColumns(const AxisAngleF& rotation, Point3F (&columns)[3])
{
   Matrix4F m;
   rotation.toMatrix(m);
   for (U32 i = 0; i < 3; ++i)
      m.getColumn(i, columns[i]);
}

void formatFloatLength(F32 value, S32 decimals, char* buffer, U32 size)
{
   // The cast turns a negative count into a huge one, so -1 ends up as 9 too. The cap also keeps
   // the count to the single digit the format has room for: 2 gives "%.2f".
   const U32 digits = U32(decimals) <= 9 ? U32(decimals) : 9;
   const char format[] = {'%', '.', char('0' + digits), 'f', '\0'};
   formatString(buffer, size, format, value);
}

S32 clockRandomSeed()
{
   timespec now;
   clock_gettime(CLOCK_MONOTONIC, &now);
   // 3 s and 250000000 ns give 3250. The cut to 32 bits wraps after about 49.7 days.
   const U64 milliseconds = U64(now.tv_sec) * 1000u + U64(now.tv_nsec) / 1000000u;
   return S32(U32(milliseconds));
}
