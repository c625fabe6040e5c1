// Copying frames from the source bitmap onto their pages.
#include "K2D/imageMaps/k2dImageMapPageBuild.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// Copies the inside part of source row sourceY, columns [sourceX, sourceX +
// width), to the page at (pageX, pageY); the columns outside the source are
// left as they are.
void copyRowSpan(const GBitmap& source, S32 sourceX, S32 sourceY, S32 width, GBitmap& page, S32 pageX, S32 pageY)
{
   // A row above or below the source copies nothing, so the page texels meant for it keep their
   // 0xFF fill.
   if (sourceY < 0 || sourceY >= S32(source.getHeight()))
      return;
   // The span is clipped in 64 bits, so sourceX + width cannot overflow. With sourceX -2, width 5
   // and a source at least 3 wide, first is 0 and end is 3.
   const S64 first = std::max<S64>(sourceX, 0);
   const S64 end = std::min<S64>(S64(sourceX) + width, S64(source.getWidth()));
   if (first >= end)
      return;
   const U32 bytes = source.bytesPerPixel;
   // The page column moves by as much as the left clip cut off, which keeps the remaining pixels
   // in their place: in the case of sourceX -2 the copy starts at pageX + 2.
   std::memcpy(page.pixelAddress(U32(pageX + (first - sourceX)), U32(pageY)),
               source.pixelAddress(U32(first), U32(sourceY)), size_t(end - first) * bytes);
}

void copyPagePixel(GBitmap& page, S32 fromX, S32 fromY, S32 toX, S32 toY)
{
   std::memcpy(page.pixelAddress(U32(toX), U32(toY)), page.pixelAddress(U32(fromX), U32(fromY)),
               page.bytesPerPixel);
}
} // namespace

// Works in two passes: a filled page is made for each layout, in the order of pages, then each
// frame is copied onto the page its page index names. That index must therefore be valid for
// pages, and the placed rectangles must lie inside their page, since neither is checked here.
std::vector<std::unique_ptr<GBitmap>> k2dBuildPageBitmaps(const GBitmap& source,
                                                          const std::vector<k2dPageLayout>& pages,
                                                          const std::vector<k2dPackedFrame>& frames, bool filterPad)
{
   std::vector<std::unique_ptr<GBitmap>> bitmaps;
   bitmaps.reserve(pages.size());
   for (const k2dPageLayout& layout : pages)
   {
      auto page = std::make_unique<GBitmap>(U32(layout.width), U32(layout.height), false, source.format);
      page->prefer16Bit = source.prefer16Bit;
      // Paletted pages go up expanded through the source's colours.
      if (source.palette)
      {
         // Each page owns its own copy of the palette, so it does not depend on the source
         // bitmap's lifetime.
         page->palette = std::make_unique<GPalette>();
         page->palette->paletteType = source.palette->paletteType;
         std::copy(std::begin(source.palette->colors), std::end(source.palette->colors), page->palette->colors);
      }
      bitmaps.push_back(std::move(page));
   }

   for (const k2dPackedFrame& frame : frames)
   {
      GBitmap& page = *bitmaps[size_t(frame.page)];
      const S32 sx = frame.sourceX;
      const S32 sy = frame.sourceY;
      const S32 w = frame.sourceWidth;
      const S32 h = frame.sourceHeight;
      const S32 px = frame.placedX;
      const S32 py = frame.placedY;
      // The frame's rows and columns that lie inside the source.
      const S64 firstColumn = std::max<S64>(sx, 0);
      const S64 endColumn = std::min<S64>(S64(sx) + w, S64(source.getWidth()));
      const S64 firstRow = std::max<S64>(sy, 0);
      const S64 endRow = std::min<S64>(S64(sy) + h, S64(source.getHeight()));
      if (firstColumn < endColumn)
      {
         // The page was made in the source's format, so one byte count per pixel serves both sides
         // of the copy.
         const size_t rowBytes = size_t(endColumn - firstColumn) * source.bytesPerPixel;
         const size_t sourceStride = size_t(source.getWidth()) * source.bytesPerPixel;
         const size_t pageStride = size_t(page.getWidth()) * page.bytesPerPixel;
         // Addresses are taken only when at least one row is inside the source; otherwise the loop
         // below does not run and the null pointers are never used. The pointers then advance by
         // whole strides, which relies on rows lying back to back without padding bytes.
         const U8* from = firstRow < endRow ? source.pixelAddress(U32(firstColumn), U32(firstRow)) : nullptr;
         U8* to = firstRow < endRow ? page.pixelAddress(U32(px + (firstColumn - sx)), U32(py + (firstRow - sy)))
                                    : nullptr;
         for (S64 y = firstRow; y < endRow; ++y, from += sourceStride, to += pageStride)
            std::memcpy(to, from, rowBytes);
      }
      if (filterPad)
      {
         // The side columns go one texel left and right of the placed rectangle, so a padded frame
         // must sit at least one texel in from each page edge. The 2 added to the packed size
         // leaves room for this.
         for (S32 i = 0; i < h; ++i)
         {
            copyRowSpan(source, sx, sy + i, 1, page, px - 1, py + i);
            copyRowSpan(source, sx + w - 1, sy + i, 1, page, px + w, py + i);
         }
         copyRowSpan(source, sx, sy, w, page, px, py - 1);
         copyRowSpan(source, sx, sy + h - 1, w, page, px, py + h);
         // The corners repeat the ends of the side columns just written on the page, so these four
         // copies must come after the column loop. Where a column was outside the source, the
         // corner copies the 0xFF found there.
         copyPagePixel(page, px - 1, py, px - 1, py - 1);
         copyPagePixel(page, px + w, py, px + w, py - 1);
         copyPagePixel(page, px - 1, py + h - 1, px - 1, py + h);
         copyPagePixel(page, px + w, py + h - 1, px + w, py + h);
      }
   }
   return bitmaps;
}
