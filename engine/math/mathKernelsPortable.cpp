// The portable forms of the math kernels: plain float code that every
// processor runs, and the reference the processor forms must match.
#include "math/mathKernels.h"

#include "math/mathScalar.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
   // Matrices lie row by row, so an element is at row x 4 + column. The translation, at 3, 7 and
   // 11, is not part of the block.
   void get3x3(const Matrix4F& m, F32 (&block)[3][3])
   {
      for (U32 row = 0; row < 3; ++row)
         for (U32 column = 0; column < 3; ++column)
            block[row][column] = m.m[row * 4 + column];
   }

   // Leaves the translation and the last row alone; both inverses count on this, as they read the
   // old translation after writing the block.
   void set3x3(Matrix4F& m, const F32 (&block)[3][3])
   {
      for (U32 row = 0; row < 3; ++row)
         for (U32 column = 0; column < 3; ++column)
            m.m[row * 4 + column] = block[row][column];
   }

   // The inverse of the 3x3 block: its adjugate divided by its determinant.
   void invert3x3(const Matrix4F& m, F32 (&inverse)[3][3])
   {
      F32 a[3][3];
      get3x3(m, a);
      // There is no test for a determinant of 0: the block must be invertible, or the entries come
      // out infinite or NaN.
      const F32 scale = 1.0f / PortableMath::matrixDeterminant(m);
      // Each entry is the cofactor of the mirrored position, hence the swapped indices and signs.
      // For a diagonal block 2, 4, 5 the determinant is 40 and this entry is 20 / 40 = 0.5.
      inverse[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * scale;
      inverse[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * scale;
      inverse[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * scale;
      inverse[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * scale;
      inverse[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * scale;
      inverse[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * scale;
      inverse[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * scale;
      inverse[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * scale;
      inverse[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * scale;
   }

   // The translation t replaced by -(block) t.
   void carryTranslation(Matrix4F& m, const F32 (&block)[3][3])
   {
      // Copied first, since the loop overwrites the components that later rows still need.
      const F32 t[3] = {m.m[3], m.m[7], m.m[11]};
      for (U32 row = 0; row < 3; ++row)
         m.m[row * 4 + 3] = -(block[row][0] * t[0] + block[row][1] * t[1] + block[row][2] * t[2]);
   }

   // The offset is in bytes, and copying through memcpy allows points at any alignment inside a
   // larger vertex.
   Point3F readPoint(const void* points, U64 offset)
   {
      F32 xyz[3];
      std::memcpy(xyz, static_cast<const U8*>(points) + offset, sizeof(xyz));
      return Point3F(xyz[0], xyz[1], xyz[2]);
   }
}

namespace PortableMath
{

S32 mulDivS(S32 a, S32 b, S32 c)
{
   if (c == 0)
      return 0;
   // Two 32-bit factors cannot overflow the 64-bit product: 100000 x 100000 / 50000 gives 200000
   // although the product exceeds 32 bits. The division truncates towards zero, so -7 x 1 / 2 is
   // -3.
   const S64 quotient = S64(a) * S64(b) / S64(c);
   // Small factors can get here too: the lowest S32 x 1 / -1 is 2147483648, one more than fits.
   if (quotient > std::numeric_limits<S32>::max())
      return std::numeric_limits<S32>::max();
   if (quotient < std::numeric_limits<S32>::min())
      return std::numeric_limits<S32>::min();
   return S32(quotient);
}

U32 mulDivU(U32 a, U32 b, U32 c)
{
   if (c == 0)
      return 0;
   // Truncates as well; 4000000000 x 2 / 1 is beyond 32 bits and becomes 4294967295.
   const U64 quotient = U64(a) * U64(b) / U64(c);
   return quotient > std::numeric_limits<U32>::max() ? std::numeric_limits<U32>::max() : U32(quotient);
}

F32 catmullRom(F32 t, F32 p0, F32 p1, F32 p2, F32 p3)
{
   const F32 t2 = t * t;
   const F32 t3 = t2 * t;
   // At t = 0 only 2 x p1 is left, and at t = 1 the terms sum to 2 x p2, which the half turns into
   // p1 and p2. Evenly spaced values stay linear: 0, 1, 2, 3 at t = 0.5 give 0.5 x (1 + 2) = 1.5.
   return 0.5f * (t3 * (3 * p1 - 3 * p2 + p3 - p0) + t2 * (2 * p0 - 5 * p1 + 4 * p2 - p3) +
                  t * (p2 - p0) + 2 * p1);
}

// Shares its scaling with normalizePoint2FToUnitIfNonZero, which skips this call while this form
// is installed and must arrive at the same result.
void point2FNormalize(Point2F& point)
{
   scalePoint2FToLength(point, 1.0f, point.length());
}

void point2FNormalizeTo(Point2F& point, F32 length)
{
   scalePoint2FToLength(point, length, point.length());
}

void point2F64Normalize(Point2F64& point)
{
   const F64 factor = 1.0 / std::sqrt(point.x * point.x + point.y * point.y);
   point.x *= factor;
   point.y *= factor;
}

void point2F64NormalizeTo(Point2F64& point, F64 length)
{
   const F64 factor = length / std::sqrt(point.x * point.x + point.y * point.y);
   point.x *= factor;
   point.y *= factor;
}

void point3FNormalize(Point3F& point)
{
   const F32 squared = point.x * point.x + point.y * point.y + point.z * point.z;
   // Tested before the root and the division. Components so small that their squares underflow to
   // 0 take this way out too.
   if (squared == 0)
   {
      point = Point3F(0, 0, 1);
      return;
   }
   const F32 factor = 1.0f / sqrtF32(squared);
   point.x *= factor;
   point.y *= factor;
   point.z *= factor;
}

void point3FNormalizeTo(Point3F& point, F32 length)
{
   // Has no fallback like that of point3FNormalize, so the vector must not be zero.
   const F32 factor = length / sqrtF32(point.x * point.x + point.y * point.y + point.z * point.z);
   point.x *= factor;
   point.y *= factor;
   point.z *= factor;
}

void point3FLerp(const Point3F& from, const Point3F& to, F32 t, Point3F& out)
{
   const F32 keep = 1.0f - t;
   // t is not limited, so values outside 0..1 extrapolate. The whole point is built before it is
   // assigned, so out may be from or to.
   out = Point3F(from.x * keep + to.x * t, from.y * keep + to.y * t, from.z * keep + to.z * t);
}

void point3F64Normalize(Point3F64& point)
{
   const F64 factor = 1.0 / std::sqrt(point.x * point.x + point.y * point.y + point.z * point.z);
   point.x *= factor;
   point.y *= factor;
   point.z *= factor;
}

void point3F64Lerp(const Point3F64& from, const Point3F64& to, F64 t, Point3F64& out)
{
   const F64 keep = 1.0 - t;
   out = Point3F64(from.x * keep + to.x * t, from.y * keep + to.y * t, from.z * keep + to.z * t);
}

void dotProducts(const Point3F& v, const void* points, U32 count, U32 stride, F32* out)
{
   // Widening i keeps the byte offset from wrapping at 32 bits. With a stride of 16, point 2 is
   // read at byte 32.
   for (U32 i = 0; i < count; ++i)
      out[i] = dotProduct(v, readPoint(points, U64(i) * stride));
}

void indexedDotProducts(const Point3F& v, const void* points, U32 count, U32 stride, const S32* indices,
                        F32* out)
{
   // Results follow the order of the indices, not of the points. An index must not be negative:
   // the cast to U64 would make it a huge offset.
   for (U32 i = 0; i < count; ++i)
      out[i] = dotProduct(v, readPoint(points, U64(indices[i]) * stride));
}

void quatToMatrix(F32 x, F32 y, F32 z, F32 w, Matrix4F& out)
{
   // Holds for unit quaternions, as nothing here divides by the length. A quarter turn about z (z
   // = w = 0.7071) gives m[0] = 0, m[1] = 1 and m[4] = -1, the same signs as the z form in
   // eulerToMatrix.
   F32* m = out.m;
   m[0] = 1 - 2 * (y * y + z * z);
   m[1] = 2 * (x * y + w * z);
   m[2] = 2 * (x * z - w * y);
   m[3] = 0;
   m[4] = 2 * (x * y - w * z);
   m[5] = 1 - 2 * (x * x + z * z);
   m[6] = 2 * (y * z + w * x);
   m[7] = 0;
   m[8] = 2 * (x * z + w * y);
   m[9] = 2 * (y * z - w * x);
   m[10] = 1 - 2 * (x * x + y * y);
   m[11] = 0;
   m[12] = 0;
   m[13] = 0;
   m[14] = 0;
   m[15] = 1;
}

void eulerToMatrix(const Point3F& angles, Matrix4F& out)
{
   // Supplies the last row and the zero translation, which set3x3 does not write, and is the whole
   // result when no angle turns.
   out.setIdentity();
   F32 sx, cx, sy, cy, sz, cz;
   sinCosF32(angles.x, sx, cx);
   sinCosF32(angles.y, sy, cy);
   sinCosF32(angles.z, sz, cz);
   F32 block[3][3];

   // Compared with exactly 0: the single-axis forms then hold exact zeros and ones, free of
   // rounding.
   const bool turnsX = angles.x != 0;
   const bool turnsY = angles.y != 0;
   const bool turnsZ = angles.z != 0;
   if (!turnsX && !turnsY && !turnsZ)
      return;
   if (turnsX && !turnsY && !turnsZ)
   {
      const F32 rows[3][3] = {{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}};
      std::memcpy(block, rows, sizeof(block));
   }
   else if (turnsY && !turnsX && !turnsZ)
   {
      const F32 rows[3][3] = {{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}};
      std::memcpy(block, rows, sizeof(block));
   }
   else if (turnsZ && !turnsX && !turnsY)
   {
      const F32 rows[3][3] = {{cz, sz, 0}, {-sz, cz, 0}, {0, 0, 1}};
      std::memcpy(block, rows, sizeof(block));
   }
   else
   {
      // The product Y x X x Z of the three single-axis blocks above: applied to a column vector,
      // the z turn comes first, then x, then y. Changing that order changes every matrix built
      // from more than one angle.
      const F32 rows[3][3] = {
         {cz * cy - sz * sy * sx, sx * sy * cz + sz * cy, -cx * sy},
         {-cx * sz, cx * cz, sx},
         {sy * cz + sx * sz * cy, sz * sy - sx * cz * cy, cx * cy}};
      std::memcpy(block, rows, sizeof(block));
   }
   set3x3(out, block);
}

void eulerPosToMatrix(const Point3F& angles, const Point3F& position, Matrix4F& out)
{
   eulerToMatrix(angles, out);
   // Has to follow eulerToMatrix, which resets the translation to zero.
   out.setPosition(position);
}

void matrixIdentity(Matrix4F& out) { out.setIdentity(); }

void matrixInverse(Matrix4F& m)
{
   F32 inverse[3][3];
   // The block is inverted into a local array before m is written. With a block of 2 on the
   // diagonal and a translation of (6, 0, 0), the result is 0.5 on the diagonal and (-3, 0, 0).
   invert3x3(m, inverse);
   set3x3(m, inverse);
   carryTranslation(m, inverse);
}

void matrixAffineInverse(Matrix4F& m)
{
   F32 block[3][3];
   get3x3(m, block);
   F32 transposed[3][3];
   // For a rotation the transpose is the inverse, which saves the determinant and the division;
   // scale or shear in the block would make the result wrong.
   for (U32 row = 0; row < 3; ++row)
      for (U32 column = 0; column < 3; ++column)
         transposed[row][column] = block[column][row];
   set3x3(m, transposed);
   carryTranslation(m, transposed);
}

void matrixTranspose(Matrix4F& m)
{
   for (U32 row = 0; row < 4; ++row)
      for (U32 column = row + 1; column < 4; ++column)
      {
         const F32 kept = m.m[row * 4 + column];
         m.m[row * 4 + column] = m.m[column * 4 + row];
         m.m[column * 4 + row] = kept;
      }
}

void matrixScale(Matrix4F& m, const Point3F& scale)
{
   // Scaling columns is a product with the scale on the right, so points are scaled before m moves
   // them and the translation column stays as it was.
   for (U32 row = 0; row < 4; ++row)
   {
      m.m[row * 4 + 0] *= scale.x;
      m.m[row * 4 + 1] *= scale.y;
      m.m[row * 4 + 2] *= scale.z;
   }
}

void matrixNormalize(Matrix4F& m)
{
   Point3F column0, column1, column2;
   m.getColumn(0, column0);
   m.getColumn(1, column1);
   // Column 2 is rebuilt first, since the new column 1 is made from it. Column 0 keeps its
   // direction, and the old column 2 is ignored, so a mirrored block loses its mirroring.
   crossProduct(column0, column1, column2);
   crossProduct(column2, column0, column1);
   // Inside this namespace the name means the portable function, not the kernel pointer. The
   // lengths are set last because the cross products of unscaled columns are not of unit length.
   point3FNormalize(column0);
   point3FNormalize(column1);
   point3FNormalize(column2);
   m.setColumn(0, column0);
   m.setColumn(1, column1);
   m.setColumn(2, column2);
}

F32 matrixDeterminant(const Matrix4F& m)
{
   F32 a[3][3];
   get3x3(m, a);
   // Expanded along the first row; a negative result means that the block mirrors.
   return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
          a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
          a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

void matrixMultiply(const Matrix4F& a, const Matrix4F& b, Matrix4F& out)
{
   // Summed k = 0..3 from the first product on: the SSE form adds in the same
   // order, so the two agree bit for bit.
   for (U32 row = 0; row < 4; ++row)
   {
      const F32* left = a.m + row * 4;
      for (U32 column = 0; column < 4; ++column)
      {
         // Row 1, column 2, for example, goes to out.m[6] and is summed from a.m[4] to a.m[7]
         // times b.m[2], b.m[6], b.m[10] and b.m[14].
         F32 sum = left[0] * b.m[column];
         sum = sum + left[1] * b.m[4 + column];
         sum = sum + left[2] * b.m[8 + column];
         sum = sum + left[3] * b.m[12 + column];
         out.m[row * 4 + column] = sum;
      }
   }
}

void matrixMultiplyPoint4(const Matrix4F& m, const Point4F& p, Point4F& out)
{
   // Input and result are held in locals, so out may be the same point as p.
   const F32 in[4] = {p.x, p.y, p.z, p.w};
   F32 result[4];
   for (U32 row = 0; row < 4; ++row)
      result[row] = m.m[row * 4] * in[0] + m.m[row * 4 + 1] * in[1] + m.m[row * 4 + 2] * in[2] +
                    m.m[row * 4 + 3] * in[3];
   out = Point4F(result[0], result[1], result[2], result[3]);
}

void matrixTransformBox(const Matrix4F& m, Point3F& min, Point3F& max)
{
   const F32 lowIn[3] = {min.x, min.y, min.z};
   const F32 highIn[3] = {max.x, max.y, max.z};
   // Both corners start at the translation, and each matrix entry adds its smaller product to the
   // low one and its larger to the high one. This bounds all eight corners without transforming
   // them: a row (-1, 0, 0) with translation 5 takes x from 1..3 to 2..4.
   F32 low[3] = {m.m[3], m.m[7], m.m[11]};
   F32 high[3] = {m.m[3], m.m[7], m.m[11]};
   for (U32 row = 0; row < 3; ++row)
      for (U32 column = 0; column < 3; ++column)
      {
         const F32 fromLow = m.m[row * 4 + column] * lowIn[column];
         const F32 fromHigh = m.m[row * 4 + column] * highIn[column];
         low[row] += minF32(fromLow, fromHigh);
         high[row] += maxF32(fromLow, fromHigh);
      }
   min = Point3F(low[0], low[1], low[2]);
   max = Point3F(high[0], high[1], high[2]);
}

void matrixTransformPlane(const Matrix4F& m, const Point3F& scale, const PlaneF& plane, PlaneF& out)
{
   // Normals go through the inverse transpose of the scaled block:
   // (M S)^-T n = M^-T (n / s).
   F32 inverse[3][3];
   invert3x3(m, inverse);
   // No component of the scale may be 0, as each one divides.
   const Point3F scaledNormal(plane.normal.x / scale.x, plane.normal.y / scale.y, plane.normal.z / scale.z);
   // The indices of inverse run down its columns, which applies the transpose without building it.
   Point3F normal(inverse[0][0] * scaledNormal.x + inverse[1][0] * scaledNormal.y + inverse[2][0] * scaledNormal.z,
                  inverse[0][1] * scaledNormal.x + inverse[1][1] * scaledNormal.y + inverse[2][1] * scaledNormal.z,
                  inverse[0][2] * scaledNormal.x + inverse[1][2] * scaledNormal.y + inverse[2][2] * scaledNormal.z);
   // The inverse transpose does not keep lengths, and the distance worked out below is right only
   // for a unit normal.
   point3FNormalize(normal);

   // For a unit normal this is the plane's point nearest the origin. Normal (0, 0, 1) with d = -5
   // gives (0, 0, 5); a scale of 2 and an identity m move it to (0, 0, 10), so the new d is -10.
   const Point3F onPlane = plane.normal * -plane.d;
   Point3F moved(onPlane.x * scale.x, onPlane.y * scale.y, onPlane.z * scale.z);
   m.transformPoint(moved, moved);
   out = PlaneF(normal, -dotProduct(moved, normal));
}

} // namespace PortableMath
