// Two-component points: Point2I for GUI positions and extents, Point2F for 2-D
// scene positions, sizes and velocities, Point2F64 for double-precision work.
#pragma once

#include "math/mathScalar.h"
#include "platform/types.h"

class Matrix2F;

struct Point2I
{
   S32 x = 0;
   S32 y = 0;

   Point2I() = default;
   Point2I(S32 px, S32 py) : x(px), y(py) {}

   bool equals(const Point2I& other) const { return x == other.x && y == other.y; }
   bool operator==(const Point2I& other) const { return equals(other); }
   bool operator!=(const Point2I& other) const { return !equals(other); }
   Point2I operator+(const Point2I& other) const { return Point2I(x + other.x, y + other.y); }
   Point2I operator-(const Point2I& other) const { return Point2I(x - other.x, y - other.y); }
};

struct Point2F
{
   F32 x = 0;
   F32 y = 0;

   Point2F() = default;
   Point2F(F32 px, F32 py) : x(px), y(py) {}

   bool operator==(const Point2F& other) const { return x == other.x && y == other.y; }
   bool operator!=(const Point2F& other) const { return !(*this == other); }
   Point2F operator+(const Point2F& other) const { return Point2F(x + other.x, y + other.y); }
   Point2F operator-(const Point2F& other) const { return Point2F(x - other.x, y - other.y); }
   Point2F operator*(F32 scale) const { return Point2F(x * scale, y * scale); }

   // Both coordinates within the engine's float tolerance.
   bool isNearlyEqual(const Point2F& other) const;

   static const Point2F& zero();
   void setZero() { *this = zero(); }

   F32 length() const { return sqrtF32(lengthSquared()); }
   F32 lengthSquared() const { return x * x + y * y; }

   // Scale through the installed normalise kernels when the length is above 0;
   // both answer the length before scaling.
   F32 normalizeToUnitIfNonZero();
   F32 normalizeIfNonZero(F32 length);

   // out = this + t x (target - this)
   void lerpTo(const Point2F& target, F32 t, Point2F& out) const;
   // Counter-clockwise.
   void rotateByDegrees(F32 degrees);
   void transformBy(Point2F& out, const Matrix2F& m) const;
   // out = transpose(m) x this: for a rotation, the inverse rotation.
   void transformByTranspose(Point2F& out, const Matrix2F& m) const;
   // this = m x this.
   Point2F& transformInPlace(const Matrix2F& m);
   void swapWith(Point2F& other);
};

inline F32 dotProduct(const Point2F& a, const Point2F& b) { return a.x * b.x + a.y * b.y; }

struct Point2F64
{
   F64 x = 0;
   F64 y = 0;

   Point2F64() = default;
   Point2F64(F64 px, F64 py) : x(px), y(py) {}
};
