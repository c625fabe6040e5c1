// Font strips: every glyph of a font side by side in one PNG, each in a cell
// with padding round it and kerning before it, on one shared baseline, so the
// glyphs can be edited by hand and read back into new sheets.
#include "dgl/gFont.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"

#include <algorithm>
#include <cstring>

namespace
{
// Takes a font's glyphs out to one editable picture and back. stripLayout measures the strip for
// both directions, and both walk mGlyphs in order with the same cell widths, so the glyph list,
// padding and kerning must not change between export and import. Import checks all the cells
// before it touches the font, then packs them into new sheets and rewrites the glyph records.
// Glyphs without pixels take up their width in the strip but are not copied.
bool hasPixels(const GlyphRecord& glyph)
{
   return glyph.sheet != GlyphRecord::NoSheet && glyph.width && glyph.height;
}

// x and y are the cell's corner in the strip, and width and height include padding and kerning.
// The last three fields are filled in by the packing loop.
struct Cell
{
   U32 glyph;
   S32 x;
   S32 y;
   U32 width;
   U32 height;
   U32 sheet = 0;
   S32 sheetX = 0;
   S32 sheetY = 0;
};
} // namespace

bool GFont::stripLayout(U32 padding, U32 kerning, U32* width, S32* top, U32* height) const
{
   // Both start at 0, so top is never positive. With baseline 20, a glyph of yOrigin 24 reaches up
   // to -4, and the whole strip moves down by 4. 64-bit sums keep large metrics from wrapping
   // before the limits are tested.
   S64 highest = 0;
   S64 lowest = 0;
   U64 columns = 0;
   for (const GlyphRecord& glyph : mGlyphs)
   {
      const S64 glyphTop = S64(mBaseline) - glyph.yOrigin;
      highest = std::min(highest, glyphTop);
      lowest = std::max(lowest, glyphTop + S64(glyph.height));
      // Width 10, padding 2 and kerning 1 take 10 + 4 + 1 = 15 columns.
      columns += U64(glyph.width) + 2 * U64(padding) + kerning;
   }
   const S64 rows = lowest + 2 * S64(padding) - highest;
   if (columns > GBitmap::MaxSide || rows > S64(GBitmap::MaxSide))
      return false;
   *width = U32(columns);
   *top = S32(highest);
   *height = U32(rows);
   return true;
}

void GFont::exportStrip(const char* fileName, U32 padding, U32 kerning)
{
   if (mSheets.empty())
      return;
   U32 width = 0;
   S32 top = 0;
   U32 height = 0;
   if (!stripLayout(padding, kerning, &width, &top, &height))
   {
      Con::printError("GFont::exportStrip - the strip for '%s' would be too large.", fileName);
      return;
   }

   // At least one pixel a side, for a font whose glyphs measure nothing.
   GBitmap strip(std::max(width, 1u), std::max(height, 1u), false, mSheets[0].entry()->bitmap->format);
   std::memset(strip.getBits(), 0, strip.byteSize);
   // Points at the glyph's pixels, not its cell: with padding 2 and kerning 1 the first glyph
   // lands at 3 and the next, after a cell of 15, at 18.
   S32 x = S32(padding + kerning);
   for (const GlyphRecord& glyph : mGlyphs)
   {
      if (hasPixels(glyph))
         strip.copyRect(*mSheets[glyph.sheet].entry()->bitmap,
                        RectI(S32(glyph.xOffset), S32(glyph.yOffset), S32(glyph.width), S32(glyph.height)),
                        Point2I(x, S32(mBaseline) + S32(padding) - glyph.yOrigin - top));
      x += S32(glyph.width + 2 * padding + kerning);
   }

   FileStream stream;
   if (!ResManager::openForWriting(stream, fileName))
   {
      Con::printError("GFont::exportStrip - failed to open '%s' for writing.", fileName);
      return;
   }
   strip.encodePng(stream);
}

void GFont::importStrip(const char* fileName, U32 padding, U32 kerning)
{
   std::unique_ptr<GBitmap> strip(loadBitmapSearchingUp(fileName));
   if (!strip)
   {
      Con::printError("GFont::importStrip - could not load file '%s'!", fileName);
      return;
   }
   if (strip->format != GBitmap::Alpha)
   {
      Con::printError("GFont::importStrip - '%s' is not a greyscale image!", fileName);
      return;
   }

   // Cells in the export's layout; every one must lie in the strip and fit a sheet.
   U32 stripWidth = 0;
   S32 top = 0;
   U32 stripHeight = 0;
   // A larger picture passes, so an editor may add room at the right or bottom, but not at the
   // left or top, where it would shift the cells.
   if (!stripLayout(padding, kerning, &stripWidth, &top, &stripHeight) || stripWidth > strip->getWidth() ||
       stripHeight > strip->getHeight())
   {
      Con::printError("GFont::importStrip - '%s' doesn't hold the font's cells!", fileName);
      return;
   }
   std::vector<Cell> cells;
   S32 x = 0;
   for (U32 i = 0; i < mGlyphs.size(); ++i)
   {
      const GlyphRecord& glyph = mGlyphs[i];
      const U32 cellWidth = glyph.width + 2 * padding + kerning;
      if (hasPixels(glyph))
      {
         const Cell cell{i, x, S32(mBaseline) - glyph.yOrigin - top, cellWidth, glyph.height + 2 * padding};
         if (cell.y < 0 || U32(cell.x) + cell.width > strip->getWidth() ||
             U32(cell.y) + cell.height > strip->getHeight() || cell.width > SheetSize || cell.height > SheetSize)
         {
            Con::printError("GFont::importStrip - '%s' doesn't hold the font's cells!", fileName);
            return;
         }
         cells.push_back(cell);
      }
      // Advances for glyphs without pixels too, as the export does; otherwise later cells would be
      // cut from the wrong place.
      x += S32(cellWidth);
   }

   // Tallest first, in rows, into as many sheets as it takes.
   std::vector<Cell*> order;
   // These pointers lead into cells, which must not grow from here on.
   for (Cell& cell : cells)
      order.push_back(&cell);
   // With falling heights, the first cell of a row sets its height. Equal heights keep glyph
   // order, so the result is repeatable.
   std::stable_sort(order.begin(), order.end(), [](const Cell* a, const Cell* b) { return a->height > b->height; });
   U32 sheetCount = 0;
   S32 penX = 0;
   S32 penY = 0;
   U32 rowHeight = 0;
   for (Cell* cell : order)
   {
      if (sheetCount == 0)
         sheetCount = 1;
      // On a sheet 256 wide, cells of 100 go to 0 and 100; a third would end at 300, so it opens a
      // new row.
      if (penX + S32(cell->width) > S32(SheetSize))
      {
         penX = 0;
         penY += S32(rowHeight);
         rowHeight = 0;
      }
      if (penY + S32(cell->height) > S32(SheetSize))
      {
         ++sheetCount;
         penX = 0;
         penY = 0;
         rowHeight = 0;
      }
      cell->sheet = sheetCount - 1;
      cell->sheetX = penX;
      cell->sheetY = penY;
      penX += S32(cell->width);
      rowHeight = std::max(rowHeight, cell->height);
   }

   // From here the old pixels are gone, which is why the checks that can refuse a strip come
   // earlier.
   mSheets.clear();
   mSheetChanged.clear();
   for (U32 i = 0; i < sheetCount; ++i)
   {
      GBitmap* sheet = new GBitmap(SheetSize, SheetSize, false, strip->format);
      std::memset(sheet->getBits(), 0, sheet->byteSize);
      makeSheetTexture(sheet, "newfont", false);
   }
   for (const Cell& cell : cells)
   {
      mSheets[cell.sheet].entry()->bitmap->copyRect(*strip, RectI(cell.x, cell.y, S32(cell.width), S32(cell.height)),
                                                    Point2I(cell.sheetX, cell.sheetY));
      GlyphRecord& glyph = mGlyphs[cell.glyph];
      glyph.sheet = U16(cell.sheet);
      glyph.xOffset = U32(cell.sheetX);
      glyph.yOffset = U32(cell.sheetY);
      // The border stays part of the glyph, so the origins move out by the same amount to keep the
      // ink in place: with padding 2 and kerning 1, xOrigin drops by 3, yOrigin rises by 2 and the
      // advance grows by 1.
      glyph.width = cell.width;
      glyph.height = cell.height;
      glyph.xOrigin -= S32(padding + kerning);
      glyph.yOrigin += S32(padding);
      glyph.xIncrement += S32(kerning);
      glyph.bits.reset();
      markSheetChanged(cell.sheet);
   }
   // New glyphs go on after the last cell packed, never over one.
   if (sheetCount)
   {
      mCurSheet = S32(sheetCount - 1);
      // A full row leaves penX at SheetSize, a position GFont::read refuses, so it is held one
      // below.
      mCurX = std::min(penX, S32(SheetSize) - 1);
      mCurY = penY;
      mRowHeight = std::max(rowHeight, std::min(mHeight, SheetSize - 1));
   }
   else
      addSheet();
   // Comes last, so the textures receive the sheets with all the cells copied in.
   uploadChangedSheets();
}
