// 4x4 matrices stored by rows (element = row x 4 + column). The upper-left 3x3
// block rotates column vectors, column 3 (elements 3, 7, 11) is the translation
// and element 15 the homogeneous w.
#pragma once

#include "math/point3.h"

class Matrix4F
{
public:
   F32 m[16];

   // The identity.
   Matrix4F() { setIdentity(); }

   void setIdentity();

   F32 operator[](U32 index) const { return m[index]; }
   F32& operator[](U32 index) { return m[index]; }
   F32 at(U32 row, U32 column) const { return m[row * 4 + column]; }

   // Column 0, 1 or 2 of the 3x3 block, or the translation (column 3).
   void getColumn(U32 column, Point3F& out) const;
   void setColumn(U32 column, const Point3F& value);
   Point3F getPosition() const { return Point3F(m[3], m[7], m[11]); }
   void setPosition(const Point3F& position) { setColumn(3, position); }

   // The 3x3 block times v, no translation; out may be v.
   void rotateVector(const Point3F& v, Point3F& out) const;
   // The 3x3 block times p plus the translation; out may be p.
   void transformPoint(const Point3F& p, Point3F& out) const;
   // this = this x other through the installed multiply; other may be this.
   void multiplyBy(const Matrix4F& other);

   bool operator==(const Matrix4F& other) const;
   bool operator!=(const Matrix4F& other) const { return !(*this == other); }
};
