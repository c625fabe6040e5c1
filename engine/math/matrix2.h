// 2x2 matrices for 2-D rotations, stored by rows: (m0, m1) and (m2, m3).
#pragma once

#include "math/point2.h"

class Matrix2F
{
public:
   F32 m0 = 1;
   F32 m1 = 0;
   F32 m2 = 0;
   F32 m3 = 1;

   Matrix2F() = default;
   explicit Matrix2F(F32 degrees) { setRotation(degrees); }
   Matrix2F(F32 e0, F32 e1, F32 e2, F32 e3) : m0(e0), m1(e1), m2(e2), m3(e3) {}

   // The angle is negated before its sine and cosine are taken, so 90 degrees
   // gives (0, -1, 1, 0).
   void setRotation(F32 degrees);

   static const Matrix2F& identity();
   void setIdentity() { *this = identity(); }

   // (m0 s.x, m1 s.y, m2 s.x, m3 s.y)
   void scaleColumns(Matrix2F& out, const Point2F& scale) const;
   // this x transpose(other); out may be this or other. Defined here, as a
   // collision test's inner loop calls it.
   void multiplyTransposed(Matrix2F& out, const Matrix2F& other) const
   {
      out = Matrix2F(m0 * other.m0 + m1 * other.m1, m0 * other.m2 + m1 * other.m3,
                     m2 * other.m0 + m3 * other.m1, m2 * other.m2 + m3 * other.m3);
   }

   // This x p: (m0 p.x + m1 p.y, m2 p.x + m3 p.y). Defined here, as the
   // collision tests and a body's turned outline call it in their loops.
   Point2F multiplyPoint(const Point2F& p) const { return Point2F(m0 * p.x + m1 * p.y, m2 * p.x + m3 * p.y); }

   bool operator!=(const Matrix2F& other) const
   {
      return m0 != other.m0 || m1 != other.m1 || m2 != other.m2 || m3 != other.m3;
   }
   bool operator==(const Matrix2F& other) const { return !(*this != other); }
};
