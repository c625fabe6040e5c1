// Rotations as unit quaternions (x, y, z, w), their products, and conversion
// to and from Euler angles, axis-angles and rotation matrices.
#pragma once

#include "math/matrix4.h"
#include "math/point3.h"

struct AxisAngleF;

struct Quat4F
{
   F32 x = 0;
   F32 y = 0;
   F32 z = 0;
   F32 w = 1;

   Quat4F() = default;
   Quat4F(F32 qx, F32 qy, F32 qz, F32 qw) : x(qx), y(qy), z(qz), w(qw) {}

   bool operator==(const Quat4F& other) const
   {
      return x == other.x && y == other.y && z == other.z && w == other.w;
   }
   bool operator!=(const Quat4F& other) const { return !(*this == other); }

   // Angles in radians.
   void setFromEuler(const Point3F& angles);
   // The axis is used as given (not normalised).
   void setFromAxisAngle(const AxisAngleF& axisAngle);
   // this = this x other (Hamilton product, this on the left).
   void multiplyBy(const Quat4F& other);
   // A zero length gives the identity.
   void normalizeOrIdentity();
   void setFromMatrix(const Matrix4F& m);
   // Through the installed quatToMatrix kernel; a vanishing vector part gives
   // the identity.
   void toMatrix(Matrix4F& out) const;
};
