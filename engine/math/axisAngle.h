// Rotations as an axis and an angle in radians.
#pragma once

#include "math/matrix4.h"
#include "math/point3.h"

struct Quat4F;

struct AxisAngleF
{
   Point3F axis;
   F32 angle = 0;

   AxisAngleF() = default;
   AxisAngleF(const Point3F& rotationAxis, F32 radians) : axis(rotationAxis), angle(radians) {}

   // A rotation of 0 gets the axis (1, 0, 0).
   void setFromQuat(const Quat4F& q);
   void setFromMatrix(const Matrix4F& m);
   void toMatrix(Matrix4F& out) const;
};
