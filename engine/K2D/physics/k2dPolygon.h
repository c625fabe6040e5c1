// Convexity of a closed 2-D polygon, shared by the physics record and by the
// 2-D classes that take polygons from scripts.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

// The turn at vertex i + 1 is the z of (v[i+1] - v[i]) x (v[i+2] - v[i+1]),
// vertices taken cyclically. Convex when every turn is above 0 or every turn
// is at or below 0; positive tells which.
bool isPolygonConvex(U32 count, const Point2F* vertices, bool& positive);
