// Planes as a unit normal and a distance: the points p with normal . p + d = 0.
#pragma once

#include "math/point3.h"

struct PlaneF
{
   Point3F normal;
   F32 d = 0;

   PlaneF() = default;
   PlaneF(const Point3F& planeNormal, F32 distance) : normal(planeNormal), d(distance) {}

   F32 distanceTo(const Point3F& point) const { return dotProduct(normal, point) + d; }
};
