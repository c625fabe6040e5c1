// Matrix4F element access, vector transforms and the in-place product.
#include "math/matrix4.h"

#include "math/mathKernels.h"

void Matrix4F::setIdentity()
{
   // Diagonal elements sit at row x 5, that is 0, 5, 10 and 15.
   for (U32 i = 0; i < 16; ++i)
      m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix4F::getColumn(U32 column, Point3F& out) const
{
   out = Point3F(m[column], m[column + 4], m[column + 8]);
}

void Matrix4F::setColumn(U32 column, const Point3F& value)
{
   // Element column + 12 is left alone, so setPosition keeps w.
   m[column] = value.x;
   m[column + 4] = value.y;
   m[column + 8] = value.z;
}

void Matrix4F::rotateVector(const Point3F& v, Point3F& out) const
{
   // Finished in a local first, because writing out.x early would corrupt the later rows when out
   // is v.
   const Point3F rotated(m[0] * v.x + m[1] * v.y + m[2] * v.z,
                         m[4] * v.x + m[5] * v.y + m[6] * v.z,
                         m[8] * v.x + m[9] * v.y + m[10] * v.z);
   out = rotated;
}

void Matrix4F::transformPoint(const Point3F& p, Point3F& out) const
{
   // The point's w is taken as 1 and the bottom row is ignored, so there is no perspective divide.
   const Point3F transformed(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
                             m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                             m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
   out = transformed;
}

void Matrix4F::multiplyBy(const Matrix4F& other)
{
   // The kernel may not write over either operand.
   const Matrix4F left = *this;
   // Copied as well, since other may be this matrix, which receives the product.
   const Matrix4F right = other;
   matrixMultiply(left, right, *this);
}

bool Matrix4F::operator==(const Matrix4F& other) const
{
   // Exact comparison without tolerance: 0 equals -0, and a matrix holding a NaN differs even from
   // itself.
   for (U32 i = 0; i < 16; ++i)
      if (m[i] != other.m[i])
         return false;
   return true;
}
