// The point list of 2-D fields (collision polygons, link points): a growable
// array of points, held by fields of the console type "point2FList".
#pragma once

#include "core/tVector.h"
#include "math/point2.h"

using k2dPointList = Vector<Point2F>;

// Reads pairs of numbers from one text, each number after a single blank, and
// stops at the first pair that is incomplete: "1 2 3" holds only (1, 2).
void readPointList(k2dPointList& points, const char* text);
