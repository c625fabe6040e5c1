// Rectangles as a corner (upper left) and an extent: RectI in whole pixels for
// the GUI, RectF for the 2-D scene.
#pragma once

#include "math/point2.h"

struct RectI
{
   Point2I point;
   Point2I extent;

   RectI() = default;
   RectI(const Point2I& corner, const Point2I& size) : point(corner), extent(size) {}
   RectI(S32 x, S32 y, S32 width, S32 height) : point(x, y), extent(width, height) {}

   bool operator==(const RectI& other) const { return point == other.point && extent == other.extent; }
   bool operator!=(const RectI& other) const { return !(*this == other); }

   // The far edges are exclusive: x <= p.x < x + width.
   bool containsPoint(const Point2I& p) const;
   // Becomes the overlap (last pixels inclusive) when that is at least 1 x 1,
   // else stays as it was; answers whether it overlapped.
   bool intersectWith(const RectI& other);
};

struct RectF
{
   Point2F point;
   Point2F extent;

   RectF() = default;
   RectF(const Point2F& corner, const Point2F& size) : point(corner), extent(size) {}
   RectF(F32 x, F32 y, F32 width, F32 height) : point(x, y), extent(width, height) {}

   bool isNonEmpty() const { return extent.x > 0 && extent.y > 0; }
   // Becomes the overlap (possibly empty); answers isNonEmpty.
   bool intersectWith(const RectF& other);
   void shrinkBy(F32 dx, F32 dy);
};
