// The geometry of tile collision shapes: a point of a layer's unit space
// taken into one tile's unit space, segment crossings, the even-odd inside
// test, and the clipping of a polygon to a rectangle by which a layer-wide
// polygon is spread over the tiles it covers. Single-precision throughout.
#pragma once

#include "math/point2.h"
#include "math/rect.h"
#include "platform/types.h"

#include <vector>

// The point of the layer's unit space (-1..1 over the whole layer) in the
// unit space of tile (tileX, tileY) of a countX x countY grid.
Point2F layerToTilePoint(U32 tileX, U32 tileY, U32 countX, U32 countY, const Point2F& point);

// Segment a->b against c->d: 1 with the crossing appended to out, 0 for none,
// -1 when the two lie on one line (nothing appended).
S32 intersectSegments(const Point2F& a, const Point2F& b, const Point2F& c, const Point2F& d,
                      std::vector<Point2F>& out);
// Segment a->b against every edge of the polygon in order, the last closing
// back to the first; the sum of the results.
S32 intersectSegmentPolygon(const Point2F& a, const Point2F& b, U32 count, const Point2F* polygon,
                            std::vector<Point2F>& out);
// The even-odd rule.
bool isPointInPolygon(const Point2F& point, U32 count, const Point2F* polygon);

// The part of the polygon inside the rectangle, into out (emptied first):
// the crossings of the rectangle's edges with the polygon, its corners inside
// the polygon, then the polygon's vertices inside the rectangle wherever they
// keep the result convex. Answers the result's vertex count.
U32 clipPolygonToRect(const RectF& rect, U32 count, const Point2F* polygon, std::vector<Point2F>& out);
