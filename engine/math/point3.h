// Three-component points and vectors (audio positions, rotation axes, 3-D
// shapes), their double-precision twin, and the dot and cross products.
#pragma once

#include "platform/types.h"

struct Point3F
{
   F32 x = 0;
   F32 y = 0;
   F32 z = 0;

   Point3F() = default;
   Point3F(F32 px, F32 py, F32 pz) : x(px), y(py), z(pz) {}

   bool operator==(const Point3F& other) const { return x == other.x && y == other.y && z == other.z; }
   bool operator!=(const Point3F& other) const { return !(*this == other); }
   Point3F operator+(const Point3F& other) const { return Point3F(x + other.x, y + other.y, z + other.z); }
   Point3F operator-(const Point3F& other) const { return Point3F(x - other.x, y - other.y, z - other.z); }
   Point3F operator*(F32 scale) const { return Point3F(x * scale, y * scale, z * scale); }

   // Each squared component within the engine's float tolerance.
   bool isNearZero() const;
   F32 length() const;
   F32 lengthSquared() const { return x * x + y * y + z * z; }
};

struct Point3F64
{
   F64 x = 0;
   F64 y = 0;
   F64 z = 0;

   Point3F64() = default;
   Point3F64(F64 px, F64 py, F64 pz) : x(px), y(py), z(pz) {}
};

inline F32 dotProduct(const Point3F& a, const Point3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// out may be a or b.
inline void crossProduct(const Point3F& a, const Point3F& b, Point3F& out)
{
   const Point3F product(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
   out = product;
}
