// Tile collision-shape geometry.
#include "K2D/tiles/k2dTileCollisionShapes.h"

#include "K2D/physics/k2dPolygon.h"
#include "math/mathScalar.h"

// Supplies the geometry for spreading a polygon over tiles. clipPolygonToRect combines the other
// tests: segment crossings and the even-odd corner test build an outline, then inner vertices are
// fitted in. Results gather in the caller's vector, whose order is the outline's order.
Point2F layerToTilePoint(U32 tileX, U32 tileY, U32 countX, U32 countY, const Point2F& point)
{
   auto axis = [](F32 p, U32 tile, U32 count) {
      const F32 c = F32(count);
      const F32 u = (p + 1.0f) * 0.5f;
      // With p 0.5, tile 1 and count 2, u is 0.75 and the result 0: the middle of the second tile.
      return (u - F32(tile) / c) * c * 2.0f - 1.0f;
   };
   return Point2F(axis(point.x, tileX, countX), axis(point.y, tileY, countY));
}

S32 intersectSegments(const Point2F& a, const Point2F& b, const Point2F& c, const Point2F& d,
                      std::vector<Point2F>& out)
{
   const F32 denominator = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
   const F32 numeratorA = (d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x);
   const F32 numeratorB = (b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x);
   // Parallel segments have no single crossing, and dividing would fail; a numerator of exactly 0
   // marks them as lying on one line.
   if (isEqualF32(denominator, 0.0f))
      return numeratorA == 0.0f || numeratorB == 0.0f ? -1 : 0;
   const F32 ua = numeratorA / denominator;
   const F32 ub = numeratorB / denominator;
   // Both ends count, so a crossing at a polygon vertex can be appended once for each edge meeting
   // there.
   if (ua < 0.0f || ua > 1.0f || ub < 0.0f || ub > 1.0f)
      return 0;
   out.push_back(Point2F(a.x + ua * (b.x - a.x), a.y + ua * (b.y - a.y)));
   return 1;
}

S32 intersectSegmentPolygon(const Point2F& a, const Point2F& b, U32 count, const Point2F* polygon,
                            std::vector<Point2F>& out)
{
   S32 total = 0;
   for (U32 i = 0; i < count; ++i)
      total += intersectSegments(a, b, polygon[i], polygon[(i + 1) % count], out);
   return total;
}

bool isPointInPolygon(const Point2F& point, U32 count, const Point2F* polygon)
{
   bool inside = false;
   for (U32 i = 0, j = count - 1; i < count; j = i++)
   {
      const Point2F& vi = polygon[i];
      const Point2F& vj = polygon[j];
      // Half-open in y: a vertex shared by two edges is not counted twice, and a horizontal edge
      // never reaches the division below.
      if ((vi.y <= point.y && point.y < vj.y) || (vj.y <= point.y && point.y < vi.y))
      {
         const F32 crossingX = (point.y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y) + vi.x;
         if (point.x <= crossingX)
            inside = !inside;
      }
   }
   return inside;
}

namespace
{
bool isConvex(const std::vector<Point2F>& polygon)
{
   bool positive = false;
   return isPolygonConvex(U32(polygon.size()), polygon.data(), positive);
}

// The crossings of one rectangle edge; when it met the polygon exactly twice
// and the two made the result concave, they were found in the wrong order.
void appendEdgeCrossings(const Point2F& from, const Point2F& to, U32 count, const Point2F* polygon,
                         std::vector<Point2F>& out, bool swapConcavePair)
{
   const S32 crossings = intersectSegmentPolygon(from, to, count, polygon, out);
   // Each result adds at most 1 per point appended, so a sum of 2 guarantees two entries to swap.
   if (swapConcavePair && crossings == 2 && !isConvex(out))
      std::swap(out[out.size() - 1], out[out.size() - 2]);
}

void appendCornerInside(const Point2F& corner, U32 count, const Point2F* polygon, std::vector<Point2F>& out)
{
   if (isPointInPolygon(corner, count, polygon))
      out.push_back(corner);
}
} // namespace

U32 clipPolygonToRect(const RectF& rect, U32 count, const Point2F* polygon, std::vector<Point2F>& out)
{
   // polygon must not point into out, which is emptied here and grows below.
   out.clear();
   if (count == 0)
      return 0;
   const Point2F p0(rect.point.x, rect.point.y);
   const Point2F p1(rect.point.x + rect.extent.x, rect.point.y);
   const Point2F p2(rect.point.x + rect.extent.x, rect.point.y + rect.extent.y);
   const Point2F p3(rect.point.x, rect.point.y + rect.extent.y);

   // Each edge's crossings come before the corner that ends it, so the points follow the
   // rectangle's outline.
   appendEdgeCrossings(p0, p1, count, polygon, out, false);
   appendCornerInside(p1, count, polygon, out);
   appendEdgeCrossings(p1, p2, count, polygon, out, false);
   appendCornerInside(p2, count, polygon, out);
   appendEdgeCrossings(p2, p3, count, polygon, out, true);
   appendCornerInside(p3, count, polygon, out);
   appendEdgeCrossings(p3, p0, count, polygon, out, true);
   appendCornerInside(p0, count, polygon, out);

   for (U32 i = 0; i < count; ++i)
   {
      const Point2F& vertex = polygon[i];
      if (vertex.x < p0.x || vertex.x > p2.x || vertex.y < p0.y || vertex.y > p2.y)
         continue;
      if (out.empty())
      {
         out.push_back(vertex);
         continue;
      }
      // Tries the vertex before each point and keeps the first slot that leaves the outline
      // convex; a vertex that fits nowhere is dropped. The end needs no try, since in a closed
      // outline it equals the slot before index 0.
      for (size_t k = 0; k < out.size(); ++k)
      {
         out.insert(out.begin() + std::ptrdiff_t(k), vertex);
         if (isConvex(out))
            break;
         out.erase(out.begin() + std::ptrdiff_t(k));
      }
   }
   return U32(out.size());
}
