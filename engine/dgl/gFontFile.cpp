// The ".uft" font-cache file, field by field and little-endian: the font's
// numbers, its glyph records, its sheets as PNG files, the packing position
// and the code-point map as one zlib block. Files come from outside, so the
// reader checks every count, index and length against the bytes there are
// and the sheets it decodes, keeps nothing (no font data, no texture) until
// the whole file has passed, and says in one error line why it refused one.
#include "dgl/gFont.h"

#include "console/console.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "dgl/gBitmap.h"
#include "platform/frameAllocator.h"
#include "platform/platformString.h"

#include <zlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace
{
// Turns a font into its cache file and back. GFont::read first gathers everything in locals, in
// file order, because later parts are checked against earlier ones: glyphs against the decoded
// sheets, the packing position against the sheet count, map entries against the glyph count. Only
// then does it move the locals into the members, so a refusal part way leaves the font as it was.
// GFont::write puts out the same fields in the same order; a change to one must be matched in the
// other, with a new FileVersion.
const U32 GlyphRecordBytes = 30;
// Signature, header, one data chunk and the end chunk.
const U32 SmallestPngBytes = 8 + 25 + 12 + 12;
// Stands with a last of 0 for a font without mapped code points. Since first is then greater than
// last, the pair can't be taken for a real range.
const U32 NothingMappedFirst = 0x7FFFFFFF;
// In all three packing fields this means no position yet; cast to the S32 members it becomes -1.
const U32 NoPackingPosition = 0xFFFFFFFF;
// No metric, origin or advance of a real font comes near this; larger
// values would only overflow the sums that measure and place glyphs.
const S32 LargestMetric = 0xFFFF;

// The one error line of a refused font cache; false, for `return refuse(...)`.
bool refuse(const char* reasonFormat, ...) KORVAL_PRINTF(1, 2);
// The text is built in a fixed buffer of 256 bytes, so reasons should stay short. The prefix and
// the final full stop are added here, so the formats carry neither.
bool refuse(const char* reasonFormat, ...)
{
   char reason[256];
   va_list arguments;
   va_start(arguments, reasonFormat);
   formatStringV(reason, sizeof(reason), reasonFormat, arguments);
   va_end(arguments);
   Con::printError("GFont::read - %s.", reason);
   return false;
}

// Offsets are left out because liesInside checks them once the sheets are known. Origins and
// advance may be negative, hence the limit on both sides.
bool isPlausible(const GlyphRecord& glyph)
{
   const auto small = [](S32 value) { return value >= -LargestMetric && value <= LargestMetric; };
   return glyph.width <= GFont::LargestSheetSide && glyph.height <= GFont::LargestSheetSide &&
          small(glyph.xOrigin) && small(glyph.yOrigin) && small(glyph.xIncrement);
}

// Reads in exactly the order of writeGlyphRecord. A new or wider field changes GlyphRecordBytes
// too: it is now 2 bytes for the sheet and seven fields of 4, which makes 30.
bool readGlyphRecord(Stream& stream, GlyphRecord& glyph)
{
   return stream.read(&glyph.sheet) && stream.read(&glyph.xOffset) && stream.read(&glyph.yOffset) &&
          stream.read(&glyph.width) && stream.read(&glyph.height) && stream.read(&glyph.xOrigin) &&
          stream.read(&glyph.yOrigin) && stream.read(&glyph.xIncrement);
}

bool writeGlyphRecord(Stream& stream, const GlyphRecord& glyph)
{
   return stream.write(glyph.sheet) && stream.write(glyph.xOffset) && stream.write(glyph.yOffset) &&
          stream.write(glyph.width) && stream.write(glyph.height) && stream.write(glyph.xOrigin) &&
          stream.write(glyph.yOrigin) && stream.write(glyph.xIncrement);
}

// Glyphs too large for a regular sheet are always placed on one of their own.
bool liesInside(const GlyphRecord& glyph, const std::vector<std::unique_ptr<GBitmap>>& sheets)
{
   if (glyph.sheet == GlyphRecord::NoSheet)
      return glyph.width <= GFont::SheetSize && glyph.height <= GFont::SheetSize;
   if (glyph.sheet >= sheets.size())
      return false;
   // Subtracting after the offset is known to fit avoids a sum that could wrap: offset 0xFFFFFFF0
   // plus width 0x20 would give 0x10 and seem to fit. On a sheet 256 wide, offset 250 leaves 6, so
   // a glyph 10 wide is refused.
   const U32 width = sheets[glyph.sheet]->getWidth();
   const U32 height = sheets[glyph.sheet]->getHeight();
   return glyph.xOffset <= width && glyph.width <= width - glyph.xOffset && glyph.yOffset <= height &&
          glyph.height <= height - glyph.yOffset;
}

// Map entries are the one big-endian part of the file. Each byte is widened to U32 first, since
// shifting a promoted int of 0x80 or more by 24 would run into the sign bit.
U32 readBigEndian(const U8* bytes)
{
   return (U32(bytes[0]) << 24) | (U32(bytes[1]) << 16) | (U32(bytes[2]) << 8) | U32(bytes[3]);
}

void writeBigEndian(U8* bytes, U32 value)
{
   bytes[0] = U8(value >> 24);
   bytes[1] = U8(value >> 16);
   bytes[2] = U8(value >> 8);
   bytes[3] = U8(value);
}
} // namespace

bool GFont::read(Stream& stream)
{
   U32 version = 0;
   if (!stream.read(&version))
      return refuse("the file ends before its version");
   if (version != FileVersion)
      return refuse("version %u, not %u", version, FileVersion);
   // The length is a U8, so at most 255 bytes are read and the closing 0 still fits in the 256.
   U8 nameLength = 0;
   char faceName[256];
   if (!stream.read(&nameLength) || !stream.readExactly(nameLength, faceName))
      return refuse("the file ends in the face name");
   faceName[nameLength] = 0;
   // Size, charset, height, baseline, ascent, descent.
   U32 numbers[6];
   for (U32& number : numbers)
      if (!stream.read(&number))
         return refuse("the file ends in the font's numbers");
   if (numbers[0] > LargestFontSize)
      return refuse("size %u is larger than a font may be (%u)", numbers[0], LargestFontSize);
   if (numbers[1] >= U32(CharsetCount))
      return refuse("no character set has the number %u", numbers[1]);
   // The numbers are unsigned, so a negative metric in the file shows up as a huge one and is
   // refused as well.
   for (U32 i = 2; i < 6; ++i)
      if (numbers[i] > U32(LargestMetric))
         return refuse("metric %u is larger than a font's", numbers[i]);

   U32 glyphCount = 0;
   // Dividing the bytes left by the record size bounds the count before memory is taken for it:
   // 300 bytes left allow 10 glyphs at most.
   if (!stream.read(&glyphCount) || glyphCount > CodePointCount ||
       glyphCount > streamBytesLeft(stream) / GlyphRecordBytes)
      return refuse("the glyph count is larger than the glyphs the file holds");
   std::deque<GlyphRecord> glyphs(glyphCount);
   for (GlyphRecord& glyph : glyphs)
      if (!readGlyphRecord(stream, glyph) || !isPlausible(glyph))
         return refuse("glyph %u is cut short or larger than any glyph", U32(&glyph - &glyphs.front()));

   U32 sheetCount = 0;
   // The same bound for sheets, with 57 bytes as the least a PNG can take.
   if (!stream.read(&sheetCount) || sheetCount > streamBytesLeft(stream) / SmallestPngBytes)
      return refuse("the sheet count is larger than the sheets the file holds");
   std::vector<std::unique_ptr<GBitmap>> sheetBitmaps;
   for (U32 i = 0; i < sheetCount; ++i)
   {
      std::unique_ptr<GBitmap> bitmap(new GBitmap);
      if (!bitmap->readPng(stream))
         return refuse("sheet %u is no PNG picture", i);
      if (bitmap->format != GBitmap::Alpha || bitmap->getWidth() < SheetSize || bitmap->getHeight() < SheetSize ||
          bitmap->getWidth() > LargestSheetSide || bitmap->getHeight() > LargestSheetSide)
         return refuse("sheet %u is no greyscale picture of %u to %u pixels a side", i, SheetSize, LargestSheetSide);
      sheetBitmaps.push_back(std::move(bitmap));
   }
   for (U32 i = 0; i < glyphCount; ++i)
      if (!liesInside(glyphs[i], sheetBitmaps))
         return refuse("glyph %u lies outside its sheet", i);

   U32 packing[3];
   for (U32& value : packing)
      if (!stream.read(&value))
         return refuse("the file ends in the packing position");
   // Either all three fields are unset or all three are checked; a mixture falls through to the
   // range test and is refused there.
   const bool unpacked = packing[0] == NoPackingPosition && packing[1] == NoPackingPosition &&
                         packing[2] == NoPackingPosition;
   if (!unpacked && (packing[2] >= sheetCount || packing[0] >= SheetSize || packing[1] >= SheetSize))
      return refuse("the packing position lies outside the sheets");

   U32 first = 0;
   U32 last = 0;
   if (!stream.read(&first) || !stream.read(&last))
      return refuse("the file ends before the mapped range");
   // Starts as -1 throughout, meaning no glyph, so code points outside the stored range are
   // unmapped.
   std::unique_ptr<S32[]> remap(new S32[CodePointCount]);
   std::fill(remap.get(), remap.get() + CodePointCount, -1);
   if (first != NothingMappedFirst || last != 0)
   {
      if (first > last || last >= CodePointCount)
         return refuse("the mapped range 0x%x to 0x%x holds no code point", first, last);
      // Four bytes for each code point, both ends included: 0x20 to 0x7E is 95 entries, so 380
      // bytes.
      const uLong expected = uLong(last - first + 1) * 4;
      U32 compressedLength = 0;
      if (!stream.read(&compressedLength) || compressedLength > compressBound(expected) ||
          compressedLength > streamBytesLeft(stream))
         return refuse("the code-point map's length is larger than the file holds or the map needs");
      ScratchFrame<U8> compressed(compressedLength);
      ScratchFrame<U8> inflated{U32(expected)};
      // Goes in as the room in the buffer and comes back as the bytes produced, so a block that
      // inflates to less than the range is caught too.
      uLongf inflatedLength = expected;
      if (!stream.readExactly(compressedLength, compressed.data()) ||
          uncompress(inflated.data(), &inflatedLength, compressed.data(), compressedLength) != Z_OK ||
          inflatedLength != expected)
         return refuse("the code-point map doesn't inflate to its range");
      for (U32 c = first; c <= last; ++c)
      {
         // An entry of FF FF FF FF becomes -1, which is allowed and means unmapped. The cast of
         // glyphCount can't go negative, as the count was held to CodePointCount.
         const S32 index = S32(readBigEndian(inflated.data() + (c - first) * 4));
         if (index < -1 || index >= S32(glyphCount))
            return refuse("code point 0x%x maps to no glyph", c);
         remap[c] = index;
      }
   }
   if (stream.getStatus() != Stream::Ok)
      return refuse("the file couldn't be read whole");

   // The file has passed: the font takes it over.
   mFaceName = StringTable::intern(faceName);
   mSize = numbers[0];
   mCharset = S32(numbers[1]);
   mHeight = numbers[2];
   mBaseline = numbers[3];
   mAscent = numbers[4];
   mDescent = numbers[5];
   mGlyphs = std::move(glyphs);
   mRemap = std::move(remap);
   mSheets.clear();
   mSheetChanged.clear();
   // release() hands the bitmap over to makeSheetTexture. The file's order must be kept, because
   // glyph records name their sheet by index.
   for (std::unique_ptr<GBitmap>& bitmap : sheetBitmaps)
      makeSheetTexture(bitmap.release(), "font", true);
   mCurX = S32(packing[0]);
   mCurY = S32(packing[1]);
   mCurSheet = S32(packing[2]);
   // The file holds no row height, so it is worked out here, after the glyphs, sheets and position
   // are in place.
   mRowHeight = currentRowHeight();
   mDirty = false;
   return true;
}

// The single writes aren't tested; the stream's status at the end decides the result. After a
// false, the stream may hold part of a font.
bool GFont::write(Stream& stream)
{
   stream.write(FileVersion);
   stream.writeString8(mFaceName ? mFaceName : "");
   for (U32 number : {mSize, U32(mCharset), mHeight, mBaseline, mAscent, mDescent})
      stream.write(number);
   stream.write(U32(mGlyphs.size()));
   for (const GlyphRecord& glyph : mGlyphs)
      writeGlyphRecord(stream, glyph);
   stream.write(U32(mSheets.size()));
   // Encoded from the bitmap kept with the texture, so sheets must keep their bitmaps for as long
   // as the font may be saved.
   for (const TextureRef& sheet : mSheets)
      sheet.entry()->bitmap->encodePng(stream);
   stream.write(U32(mCurX));
   stream.write(U32(mCurY));
   stream.write(U32(mCurSheet));

   U32 first = 0;
   U32 last = 0;
   // No length and no block follow this pair, and read skips both when it meets it.
   if (!mappedRange(&first, &last))
   {
      stream.write(NothingMappedFirst);
      stream.write(U32(0));
      return stream.getStatus() == Stream::Ok;
   }
   stream.write(first);
   stream.write(last);
   const U32 entryBytes = (last - first + 1) * 4;
   ScratchFrame<U8> entries(entryBytes);
   for (U32 c = first; c <= last; ++c)
      writeBigEndian(entries.data() + (c - first) * 4, U32(mRemap[c]));
   // Holds the buffer's size before compress2 and the size really used after it; the second is
   // what goes into the file ahead of the block.
   uLongf compressedLength = compressBound(entryBytes);
   ScratchFrame<U8> compressed{U32(compressedLength)};
   if (compress2(compressed.data(), &compressedLength, entries.data(), entryBytes, 9) != Z_OK)
      return false;
   stream.write(U32(compressedLength));
   stream.writeRaw(U32(compressedLength), compressed.data());
   return stream.getStatus() == Stream::Ok;
}
