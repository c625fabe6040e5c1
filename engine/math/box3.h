// Axis-aligned boxes given by their smallest and largest corners.
#pragma once

#include "math/point3.h"

struct Box3F
{
   Point3F min;
   Point3F max;

   Box3F() = default;
   Box3F(const Point3F& low, const Point3F& high) : min(low), max(high) {}

   void getCenter(Point3F& out) const
   {
      out.x = (min.x + max.x) / 2;
      out.y = (min.y + max.y) / 2;
      out.z = (min.z + max.z) / 2;
   }
};
