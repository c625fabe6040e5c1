// RectI and RectF containment and intersection.
#include "math/rect.h"

#include <algorithm>

// Tests points against rectangles and cuts rectangles down to their overlap. The integer version
// works on inclusive last pixels in 64 bits, the float version on plain edges.
bool RectI::containsPoint(const Point2I& p) const
{
   // 64-bit edges: a corner near the end of the range must not wrap.
   return point.x <= p.x && S64(p.x) < S64(point.x) + extent.x &&
          point.y <= p.y && S64(p.y) < S64(point.y) + extent.y;
}

bool RectI::intersectWith(const RectI& other)
{
   const S64 left = std::max(point.x, other.point.x);
   const S64 top = std::max(point.y, other.point.y);
   // Columns 0 to 9 and 5 to 14 give left 5, right 9 and width 5. Rectangles that merely touch
   // give right < left.
   const S64 right = std::min(S64(point.x) + extent.x - 1, S64(other.point.x) + other.extent.x - 1);
   const S64 bottom = std::min(S64(point.y) + extent.y - 1, S64(other.point.y) + other.extent.y - 1);
   if (right < left || bottom < top)
      return false;
   *this = RectI(S32(left), S32(top), S32(right - left + 1), S32(bottom - top + 1));
   return true;
}

bool RectF::intersectWith(const RectF& other)
{
   // Disjoint rectangles are stored too, with a negative extent.
   const F32 left = std::max(point.x, other.point.x);
   const F32 top = std::max(point.y, other.point.y);
   const F32 right = std::min(point.x + extent.x, other.point.x + other.extent.x);
   const F32 bottom = std::min(point.y + extent.y, other.point.y + other.extent.y);
   *this = RectF(left, top, right - left, bottom - top);
   return isNonEmpty();
}

// The centre stays put; nothing stops the extent from going negative.
void RectF::shrinkBy(F32 dx, F32 dy)
{
   point.x += dx;
   point.y += dy;
   extent.x -= 2 * dx;
   extent.y -= 2 * dy;
}
