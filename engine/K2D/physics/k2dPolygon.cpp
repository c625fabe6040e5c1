// Convexity of a closed 2-D polygon.
#include "K2D/physics/k2dPolygon.h"

// Sorts the cross product at each corner into above zero or not, and accepts the polygon when only
// one kind occurs.
bool isPolygonConvex(U32 count, const Point2F* vertices, bool& positive)
{
   bool anyPositive = false;
   bool anyOther = false;
   for (U32 i = 0; i < count; ++i)
   {
      const Point2F& a = vertices[i];
      const Point2F& b = vertices[(i + 1) % count];
      const Point2F& c = vertices[(i + 2) % count];
      // Corner (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 0 = 1, a positive turn.
      const F32 turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
      if (turn > 0)
         anyPositive = true;
      else
         anyOther = true;
   }
   positive = anyPositive;
   return !(anyPositive && anyOther);
}
