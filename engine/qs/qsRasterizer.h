// The triangle rasterizer: a mesh's primitives over integer points set the
// bits of a one-bit-per-pixel coverage image. The image's rows hold
// dimension / 32 words, row y from word y x (dimension / 32); pixel x of a
// row is bit x & 31 of word x >> 5.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

struct QSPrimitive;

namespace QSRasterizer
{
// What one rasterizing pass reads and writes. Indices that name no point
// and primitives outside the index array are skipped.
struct Target
{
   const U16* indices;
   U32 indexCount;
   const Point2I* points;
   U32 pointCount;
   S32 dimension;
   U32* bits;
};

// Every primitive (stride bytes apart) as a strip: a triangle for each index
// after the first two, alternately turned so all keep one winding; those
// with two equal indices are skipped.
void rasterizeStrips(const QSPrimitive* primitives, U32 count, U32 stride, const Target& target);
// Every primitive as a list of triangles, three indices each.
void rasterizeTriangles(const QSPrimitive* primitives, U32 count, U32 stride, const Target& target);
// One triangle; skipped when (a - b) x (c - b) is positive.
void rasterizeTriangle(const Point2I& a, const Point2I& b, const Point2I& c, S32 dimension, U32* bits);
} // namespace QSRasterizer
