// Bitmap-array pictures for tests.
#include "gui/support/bitmapArrayPicture.h"

#include <algorithm>

// Measures the bands first, then paints the whole bitmap in the separator colour and draws the
// pieces over it, recording each rectangle as it lands. The piece index runs on across bands, so
// pieceFill and pieceRing give the colours of the entry at that index in pieces.
ColorI pieceFill(U32 index)
{
   return ColorI(U8(40 + index * 5), U8(200 - index * 3), U8(index * 7), 255);
}

ColorI pieceRing(U32 index)
{
   return ColorI(U8(250 - index), U8(10 + index), 128, 255);
}

BitmapArrayPicture makeBitmapArrayPicture(const std::vector<std::vector<Point2I>>& bands, const ColorI& separator,
                                          bool closeEdges)
{
   // Pieces start at column 0 of their band: the scan finds bands by the
   // first column.
   S32 width = 0;
   S32 height = 0;
   for (const std::vector<Point2I>& band : bands)
   {
      S32 bandWidth = 0;
      S32 bandHeight = 0;
      for (const Point2I& piece : band)
      {
         bandWidth += piece.x + 1;
         bandHeight = std::max(bandHeight, piece.y);
      }
      width = std::max(width, bandWidth);
      height += bandHeight + 1;
   }
   // Two 6 x 6 pieces in one band measure 14 x 7 here: closed that becomes 14 x 8, open 13 x 7,
   // where the second piece ends on column 12 and row 6.
   if (closeEdges)
      height += 1;
   else
      width -= 1;
   BitmapArrayPicture picture;
   picture.bitmap = std::make_unique<GBitmap>(U32(width), U32(height), false, GBitmap::RGBA);
   auto put = [&](S32 x, S32 y, const ColorI& colour) {
      U8* pixel = picture.bitmap->pixelAddress(U32(x), U32(y));
      pixel[0] = colour.red;
      pixel[1] = colour.green;
      pixel[2] = colour.blue;
      pixel[3] = colour.alpha;
   };
   // Whatever the pieces leave uncovered, below a short piece or right of a narrow band, must stay
   // separator.
   for (S32 y = 0; y < height; ++y)
      for (S32 x = 0; x < width; ++x)
         put(x, y, separator);
   S32 top = 1;
   U32 index = 0;
   for (const std::vector<Point2I>& band : bands)
   {
      S32 left = 0;
      S32 bandHeight = 0;
      for (const Point2I& piece : band)
      {
         for (S32 y = 0; y < piece.y; ++y)
            for (S32 x = 0; x < piece.x; ++x)
            {
               // A piece at most two pixels wide or high is all ring and shows no fill.
               const bool ring = x == 0 || y == 0 || x == piece.x - 1 || y == piece.y - 1;
               put(left + x, top + y, ring ? pieceRing(index) : pieceFill(index));
            }
         picture.pieces.push_back(RectI(left, top, piece.x, piece.y));
         left += piece.x + 1;
         bandHeight = std::max(bandHeight, piece.y);
         ++index;
      }
      top += bandHeight + 1;
   }
   return picture;
}
