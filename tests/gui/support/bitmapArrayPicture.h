// Bitmap-array pictures for tests: pieces of given sizes laid out in bands
// on a separator colour, each piece filled with its own colour inside a
// one-pixel ring of another colour, as RGBA bitmaps.
#pragma once

#include "dgl/gBitmap.h"
#include "math/color.h"
#include "math/point2.h"
#include "math/rect.h"

#include <memory>
#include <vector>

struct BitmapArrayPicture
{
   std::unique_ptr<GBitmap> bitmap;
   // Where each piece landed, in reading order.
   std::vector<RectI> pieces;
};

// bands holds the piece sizes of each band, top band first. A separator row
// lies above every band and a separator column after every piece; with
// closeEdges a separator row closes the picture, without it the last column
// is left off too, so the last piece touches the right and bottom edges.
BitmapArrayPicture makeBitmapArrayPicture(const std::vector<std::vector<Point2I>>& bands, const ColorI& separator,
                                          bool closeEdges = true);
// The fill and ring colours of piece i.
ColorI pieceFill(U32 index);
ColorI pieceRing(U32 index);
