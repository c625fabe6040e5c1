// The table of replaceable math kernels: one process-wide pointer per kernel,
// every caller goes through it. The pointers start out holding the portable
// forms (constant-initialised), so code running before the first installation
// never meets an empty slot; installMathKernels (mathKernelInstall.h) swaps in
// the processor forms.
#pragma once

#include "math/matrix4.h"
#include "math/plane.h"
#include "math/point2.h"
#include "math/point3.h"
#include "math/point4.h"

// a x b / c through a 64-bit product. A divisor of 0 gives 0 and a quotient
// beyond 32 bits saturates.
extern S32 (*mulDivS)(S32 a, S32 b, S32 c);
extern U32 (*mulDivU)(U32 a, U32 b, U32 c);

// The Catmull-Rom spline through p1 (t = 0) and p2 (t = 1).
extern F32 (*catmullRom)(F32 t, F32 p0, F32 p1, F32 p2, F32 p3);

// Scale by one reciprocal of the length; callers rule out a zero length first.
extern void (*point2FNormalize)(Point2F& point);
extern void (*point2FNormalizeTo)(Point2F& point, F32 length);
// The portable forms' scaling, point x (length / current), current being the
// point's length: for callers that have worked that out already.
inline void scalePoint2FToLength(Point2F& point, F32 length, F32 current)
{
   const F32 factor = length / current;
   point.x *= factor;
   point.y *= factor;
}
extern void (*point2F64Normalize)(Point2F64& point);
extern void (*point2F64NormalizeTo)(Point2F64& point, F64 length);
// A zero vector becomes (0, 0, 1).
extern void (*point3FNormalize)(Point3F& point);
extern void (*point3FNormalizeTo)(Point3F& point, F32 length);
// out = from x (1 - t) + to x t
extern void (*point3FLerp)(const Point3F& from, const Point3F& to, F32 t, Point3F& out);
extern void (*point3F64Normalize)(Point3F64& point);
extern void (*point3F64Lerp)(const Point3F64& from, const Point3F64& to, F64 t, Point3F64& out);

// out[i] = v . the point at points + i x stride (stride in bytes).
extern void (*dotProducts)(const Point3F& v, const void* points, U32 count, U32 stride, F32* out);
// out[i] = v . the point at points + indices[i] x stride.
extern void (*indexedDotProducts)(const Point3F& v, const void* points, U32 count, U32 stride,
                                  const S32* indices, F32* out);

extern void (*quatToMatrix)(F32 x, F32 y, F32 z, F32 w, Matrix4F& out);
// Euler angles in radians; the single-axis cases take their short forms.
extern void (*eulerToMatrix)(const Point3F& angles, Matrix4F& out);
extern void (*eulerPosToMatrix)(const Point3F& angles, const Point3F& position, Matrix4F& out);
extern void (*matrixIdentity)(Matrix4F& out);
// The 3x3 block inverted through its adjugate, the translation carried along;
// the last row is left as it is.
extern void (*matrixInverse)(Matrix4F& m);
// The 3x3 block transposed: the inverse of rotations only.
extern void (*matrixAffineInverse)(Matrix4F& m);
extern void (*matrixTranspose)(Matrix4F& m);
// Columns 0, 1 and 2 scaled by scale.x, .y and .z in all four rows.
extern void (*matrixScale)(Matrix4F& m, const Point3F& scale);
// Rebuilds an orthonormal 3x3 block from columns 0 and 1.
extern void (*matrixNormalize)(Matrix4F& m);
// Of the 3x3 block.
extern F32 (*matrixDeterminant)(const Matrix4F& m);
// out = a x b; out may be neither a nor b.
extern void (*matrixMultiply)(const Matrix4F& a, const Matrix4F& b, Matrix4F& out);
extern void (*matrixMultiplyPoint4)(const Matrix4F& m, const Point4F& p, Point4F& out);
// The axis-aligned box (min, max) replaced by the box around it once transformed.
extern void (*matrixTransformBox)(const Matrix4F& m, Point3F& min, Point3F& max);
// The plane after scaling by scale and then transforming by m.
extern void (*matrixTransformPlane)(const Matrix4F& m, const Point3F& scale, const PlaneF& plane,
                                    PlaneF& out);

// Every slot of the table, for code that fills or lists them all.
#define KORVAL_MATH_KERNELS(X)                                                               \
   X(mulDivS) X(mulDivU) X(catmullRom) X(point2FNormalize) X(point2FNormalizeTo)             \
   X(point2F64Normalize) X(point2F64NormalizeTo) X(point3FNormalize) X(point3FNormalizeTo)   \
   X(point3FLerp) X(point3F64Normalize) X(point3F64Lerp) X(dotProducts) X(indexedDotProducts) \
   X(quatToMatrix) X(eulerToMatrix) X(eulerPosToMatrix) X(matrixIdentity) X(matrixInverse)   \
   X(matrixAffineInverse) X(matrixTranspose) X(matrixScale) X(matrixNormalize)               \
   X(matrixDeterminant) X(matrixMultiply) X(matrixMultiplyPoint4) X(matrixTransformBox)      \
   X(matrixTransformPlane)

// The forms themselves, for tests and benchmarks that compare them.
namespace PortableMath
{
   S32 mulDivS(S32 a, S32 b, S32 c);
   U32 mulDivU(U32 a, U32 b, U32 c);
   F32 catmullRom(F32 t, F32 p0, F32 p1, F32 p2, F32 p3);
   void point2FNormalize(Point2F& point);
   void point2FNormalizeTo(Point2F& point, F32 length);
   void point2F64Normalize(Point2F64& point);
   void point2F64NormalizeTo(Point2F64& point, F64 length);
   void point3FNormalize(Point3F& point);
   void point3FNormalizeTo(Point3F& point, F32 length);
   void point3FLerp(const Point3F& from, const Point3F& to, F32 t, Point3F& out);
   void point3F64Normalize(Point3F64& point);
   void point3F64Lerp(const Point3F64& from, const Point3F64& to, F64 t, Point3F64& out);
   void dotProducts(const Point3F& v, const void* points, U32 count, U32 stride, F32* out);
   void indexedDotProducts(const Point3F& v, const void* points, U32 count, U32 stride,
                           const S32* indices, F32* out);
   void quatToMatrix(F32 x, F32 y, F32 z, F32 w, Matrix4F& out);
   void eulerToMatrix(const Point3F& angles, Matrix4F& out);
   void eulerPosToMatrix(const Point3F& angles, const Point3F& position, Matrix4F& out);
   void matrixIdentity(Matrix4F& out);
   void matrixInverse(Matrix4F& m);
   void matrixAffineInverse(Matrix4F& m);
   void matrixTranspose(Matrix4F& m);
   void matrixScale(Matrix4F& m, const Point3F& scale);
   void matrixNormalize(Matrix4F& m);
   F32 matrixDeterminant(const Matrix4F& m);
   void matrixMultiply(const Matrix4F& a, const Matrix4F& b, Matrix4F& out);
   void matrixMultiplyPoint4(const Matrix4F& m, const Point4F& p, Point4F& out);
   void matrixTransformBox(const Matrix4F& m, Point3F& min, Point3F& max);
   void matrixTransformPlane(const Matrix4F& m, const Point3F& scale, const PlaneF& plane, PlaneF& out);
}

namespace SSEMath
{
   void matrixMultiply(const Matrix4F& a, const Matrix4F& b, Matrix4F& out);
}

// Point2F::normalizeToUnitIfNonZero, and the scaling of a point whose length,
// above 0, is known already, inline for callers that normalise many times a
// frame: while the portable kernels are installed, the length already found
// does their scaling without a second root or an indirect call.
inline F32 normalizePoint2FToUnitIfNonZero(Point2F& point)
{
   const F32 before = point.length();
   if (before > 0)
   {
      if (point2FNormalize == PortableMath::point2FNormalize)
         scalePoint2FToLength(point, 1.0f, before);
      else
         point2FNormalize(point);
   }
   return before;
}

inline void normalizePoint2FFromLength(Point2F& point, F32 currentLength, F32 newLength)
{
   if (point2FNormalizeTo == PortableMath::point2FNormalizeTo)
      scalePoint2FToLength(point, newLength, currentLength);
   else
      point2FNormalizeTo(point, newLength);
}
