// The ".uft" font-cache file, field by field and little-endian: the font's
// numbers, its glyph records, its sheets as PNG files, the packing position
// and the code-point map as one zlib block. Files come from outside, so the
// reader checks every count, index and length against the bytes there are
// and the sheets it decodes, and keeps nothing (no font data, no texture)
// until the whole file has passed.
#include "dgl/gFont.h"

#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "dgl/gBitmap.h"
#include "platform/frameAllocator.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace
{
const U32 GlyphRecordBytes = 30;
// Signature, header, one data chunk and the end chunk.
const U32 SmallestPngBytes = 8 + 25 + 12 + 12;
const U32 NothingMappedFirst = 0x7FFFFFFF;
const U32 NoPackingPosition = 0xFFFFFFFF;
// No size, metric, origin or advance of a real font comes near this; larger
// values would only overflow the sums that measure and place glyphs.
const S32 LargestMetric = 0xFFFF;

bool isPlausible(const GlyphRecord& glyph)
{
   const auto small = [](S32 value) { return value >= -LargestMetric && value <= LargestMetric; };
   return glyph.width <= GFont::SheetSize && glyph.height <= GFont::SheetSize && small(glyph.xOrigin) &&
          small(glyph.yOrigin) && small(glyph.xIncrement);
}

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

bool insideSheet(const GlyphRecord& glyph)
{
   return glyph.xOffset <= GFont::SheetSize && glyph.width <= GFont::SheetSize - glyph.xOffset &&
          glyph.yOffset <= GFont::SheetSize && glyph.height <= GFont::SheetSize - glyph.yOffset;
}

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
   if (!stream.read(&version) || version != FileVersion)
      return false;
   U8 nameLength = 0;
   char faceName[256];
   if (!stream.read(&nameLength) || !stream.readExactly(nameLength, faceName))
      return false;
   faceName[nameLength] = 0;
   // Size, charset, height, baseline, ascent, descent.
   U32 numbers[6];
   for (U32& number : numbers)
      if (!stream.read(&number) || number > U32(LargestMetric))
         return false;
   if (numbers[1] >= U32(CharsetCount))
      return false;

   U32 glyphCount = 0;
   if (!stream.read(&glyphCount) || glyphCount > CodePointCount ||
       glyphCount > streamBytesLeft(stream) / GlyphRecordBytes)
      return false;
   std::deque<GlyphRecord> glyphs(glyphCount);
   for (GlyphRecord& glyph : glyphs)
      if (!readGlyphRecord(stream, glyph) || !isPlausible(glyph))
         return false;

   U32 sheetCount = 0;
   if (!stream.read(&sheetCount) || sheetCount > streamBytesLeft(stream) / SmallestPngBytes)
      return false;
   std::vector<std::unique_ptr<GBitmap>> sheetBitmaps;
   for (U32 i = 0; i < sheetCount; ++i)
   {
      std::unique_ptr<GBitmap> bitmap(new GBitmap);
      if (!bitmap->readPng(stream) || bitmap->format != GBitmap::Alpha || bitmap->getWidth() != SheetSize ||
          bitmap->getHeight() != SheetSize)
         return false;
      sheetBitmaps.push_back(std::move(bitmap));
   }
   for (const GlyphRecord& glyph : glyphs)
      if (glyph.sheet != GlyphRecord::NoSheet && (glyph.sheet >= sheetCount || !insideSheet(glyph)))
         return false;

   U32 packing[3];
   for (U32& value : packing)
      if (!stream.read(&value))
         return false;
   const bool unpacked = packing[0] == NoPackingPosition && packing[1] == NoPackingPosition &&
                         packing[2] == NoPackingPosition;
   if (!unpacked && (packing[2] >= sheetCount || packing[0] >= SheetSize || packing[1] >= SheetSize))
      return false;

   U32 first = 0;
   U32 last = 0;
   if (!stream.read(&first) || !stream.read(&last))
      return false;
   std::unique_ptr<S32[]> remap(new S32[CodePointCount]);
   std::fill(remap.get(), remap.get() + CodePointCount, -1);
   if (first != NothingMappedFirst || last != 0)
   {
      if (first > last || last >= CodePointCount)
         return false;
      const uLong expected = uLong(last - first + 1) * 4;
      U32 compressedLength = 0;
      if (!stream.read(&compressedLength) || compressedLength > compressBound(expected) ||
          compressedLength > streamBytesLeft(stream))
         return false;
      ScratchFrame<U8> compressed(compressedLength);
      ScratchFrame<U8> inflated{U32(expected)};
      uLongf inflatedLength = expected;
      if (!stream.readExactly(compressedLength, compressed.data()) ||
          uncompress(inflated.data(), &inflatedLength, compressed.data(), compressedLength) != Z_OK ||
          inflatedLength != expected)
         return false;
      for (U32 c = first; c <= last; ++c)
      {
         const S32 index = S32(readBigEndian(inflated.data() + (c - first) * 4));
         if (index < -1 || index >= S32(glyphCount))
            return false;
         remap[c] = index;
      }
   }
   if (stream.getStatus() != Stream::Ok)
      return false;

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
   for (std::unique_ptr<GBitmap>& bitmap : sheetBitmaps)
      makeSheetTexture(bitmap.release(), "font", true);
   mCurX = S32(packing[0]);
   mCurY = S32(packing[1]);
   mCurSheet = S32(packing[2]);
   mRowHeight = currentRowHeight();
   mDirty = false;
   return true;
}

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
   for (const TextureRef& sheet : mSheets)
      sheet.entry()->bitmap->encodePng(stream);
   stream.write(U32(mCurX));
   stream.write(U32(mCurY));
   stream.write(U32(mCurSheet));

   U32 first = 0;
   U32 last = 0;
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
   uLongf compressedLength = compressBound(entryBytes);
   ScratchFrame<U8> compressed{U32(compressedLength)};
   if (compress2(compressed.data(), &compressedLength, entries.data(), entryBytes, 9) != Z_OK)
      return false;
   stream.write(U32(compressedLength));
   stream.writeRaw(U32(compressedLength), compressed.data());
   return stream.getStatus() == Stream::Ok;
}
