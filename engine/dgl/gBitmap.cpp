// The bitmap's block and its mip chain: layout, allocation, the half-size
// filters by format, single pixels, rectangle copies and the 16-bit
// conversion for textures.
#include "dgl/gBitmap.h"

#include "dgl/bitmapFilters.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <iterator>

// Keeps all levels of a bitmap in one block, largest first, with layOutLevels setting the sizes,
// offsets and byte count that describe it. The allocate functions lay out and then exchange the
// block, while readStream lays out and installs a block already read. buildMipChain derives each
// level from the one before, so level 0 needs its pixels first. Pixel access relies on the layout
// and the block matching.
S32 GBitmap::jpegQuality = 90;

// An empty bitmap has no block and no levels, and its offsets are all marked as absent.
GBitmap::GBitmap()
   : format(RGB), byteSize(0), width(0), height(0), bytesPerPixel(0), mipCount(0), prefer16Bit(0)
{
   std::fill(std::begin(mipOffsets), std::end(mipOffsets), NoMipOffset);
}

// Delegating first gives allocate a zero byte size and no block, so there is nothing old to copy
// and the pixels start as 0xFF.
GBitmap::GBitmap(U32 width, U32 height, bool withMips, BitmapFormat format) : GBitmap()
{
   allocate(width, height, withMips, format);
}

GBitmap::~GBitmap() = default;

U32 GBitmap::bytesPerPixelOf(U32 format)
{
   switch (format)
   {
   case RGB:
      return 3;
   case RGBA:
      return 4;
   case RGB565:
   case RGB5551:
      return 2;
   // Covers the one-byte formats, but also numbers that are no format, so a result of 1 doesn't
   // prove a format valid.
   default:
      return 1;
   }
}

// Counts until both sides are 1: 8 x 2 passes through 4 x 1 and 2 x 1 to 1 x 1, which makes 4
// levels. A side that reaches 1 stays there while the other shrinks.
U32 GBitmap::chainLength(U32 width, U32 height)
{
   U32 levels = 1;
   while ((width > 1 || height > 1) && levels < MaxMipLevels)
   {
      width = std::max(1u, width >> 1);
      height = std::max(1u, height >> 1);
      ++levels;
   }
   return levels;
}

// The sum of the first n levels is also the offset of level n, and layOutLevels uses it for both.
// RGB at 4 x 4 takes 48 + 12 + 3 = 63 bytes for three levels.
size_t GBitmap::chainByteSize(U32 width, U32 height, U32 bytesPerPixel, U32 levelCount)
{
   size_t total = 0;
   for (U32 level = 0; level < levelCount; ++level)
   {
      total += size_t(width) * height * bytesPerPixel;
      width = std::max(1u, width >> 1);
      height = std::max(1u, height >> 1);
   }
   return total;
}

// The sides are bounded before the product is formed, so the multiplication works on limited
// numbers only.
bool GBitmap::isReadableSize(U32 width, U32 height, U32 bytesPerPixel)
{
   return width >= 1 && height >= 1 && width <= MaxSide && height <= MaxSide &&
          size_t(width) * height * bytesPerPixel <= MaxLevelZeroBytes;
}

void GBitmap::allocate(U32 newWidth, U32 newHeight, bool withMips, BitmapFormat newFormat)
{
   allocateLevels(newWidth, newHeight, withMips ? chainLength(newWidth, newHeight) : 1, newFormat);
}

// Old bytes are carried over as they lie, without regard to a new width or format. Level 0
// therefore keeps its picture only when size and format stay the same, as in buildMipChain.
void GBitmap::allocateLevels(U32 newWidth, U32 newHeight, U32 levelCount, BitmapFormat newFormat)
{
   // Taken before layOutLevels overwrites byteSize; the copy below must not read more than the old
   // block holds.
   const size_t oldSize = byteSize;
   layOutLevels(newWidth, newHeight, levelCount, newFormat);
   std::unique_ptr<U8[]> block(new U8[byteSize]);
   std::memset(block.get(), 0xFF, byteSize);
   if (pixels)
      std::memcpy(block.get(), pixels.get(), std::min(oldSize, size_t(byteSize)));
   pixels = std::move(block);
}

// Changes only the description, not the pixels. The caller must then install a block of byteSize
// bytes, or addresses will point outside the old one.
void GBitmap::layOutLevels(U32 newWidth, U32 newHeight, U32 levelCount, BitmapFormat newFormat)
{
   // A request for 0 levels gives 1, and one longer than the full chain is cut to it.
   levelCount = std::max(1u, std::min(levelCount, chainLength(newWidth, newHeight)));
   format = newFormat;
   width = newWidth;
   height = newHeight;
   bytesPerPixel = bytesPerPixelOf(newFormat);
   std::fill(std::begin(mipOffsets), std::end(mipOffsets), NoMipOffset);
   // Each offset is the size of the levels before it: RGB at 4 x 4 gives 0, 48 and 60. Offsets
   // past the last level keep the absent mark.
   for (U32 level = 0; level < levelCount; ++level)
      mipOffsets[level] = U32(chainByteSize(newWidth, newHeight, bytesPerPixel, level));
   mipCount = levelCount;
   byteSize = U32(chainByteSize(newWidth, newHeight, bytesPerPixel, levelCount));
}

// A side never falls below 1: height 2 at level 2 would shift to 0. An empty bitmap therefore also
// reports 1, so this can't serve as a test for emptiness.
U32 GBitmap::getWidth(U32 level) const
{
   return std::max(1u, width >> level);
}

U32 GBitmap::getHeight(U32 level) const
{
   return std::max(1u, height >> level);
}

// Rows have no padding: in an RGB level 4 wide, pixel (2, 1) is at (2 + 4) * 3 = 18 bytes. Nothing
// is checked here, so callers must keep x, y and the level in range.
U8* GBitmap::pixelAddress(U32 x, U32 y, U32 level) const
{
   return getBits(level) + (x + size_t(y) * getWidth(level)) * bytesPerPixel;
}

void GBitmap::buildMipChain(bool clearBorders)
{
   // A single level grows to a full chain, and its pixels survive at the front of the new block.
   // An existing chain keeps its length, even if shorter than full. An empty bitmap becomes 1 x 1.
   if (mipCount <= 1)
      allocate(std::max(1u, width), std::max(1u, height), true, format);

   for (U32 level = 1; level < mipCount; ++level)
   {
      const U8* source = getBits(level - 1);
      U8* destination = getBits(level);
      const U32 sourceWidth = getWidth(level - 1);
      const U32 sourceHeight = getHeight(level - 1);
      switch (format)
      {
      case RGB:
         gBitmapFilters.halveRGB(source, sourceWidth, sourceHeight, destination);
         break;
      case RGBA:
         gBitmapFilters.halveRGBA(source, sourceWidth, sourceHeight, destination);
         break;
      case RGB5551:
         gBitmapFilters.halveRGB5551(source, sourceWidth, sourceHeight, destination);
         break;
      case RGB565:
         gBitmapFilters.halveRGB565(source, sourceWidth, sourceHeight, destination);
         break;
      case Alpha:
      case Intensity:
      case Luminance:
         gBitmapFilters.halveOneByte(source, sourceWidth, sourceHeight, destination);
         break;
      case Paletted:
         // Palette indices can't be averaged, since the number between two indices may stand for
         // an unrelated colour.
         gBitmapFilters.clearPalettedLevel(destination, getWidth(level), getHeight(level));
         break;
      }
   }

   // Waits until the whole chain is built; borders cleared earlier would be averaged into the
   // smaller levels. Level 0 keeps its border.
   if (clearBorders)
      for (U32 level = 1; level < mipCount; ++level)
         clearLevelBorders(level);
}

void GBitmap::clearLevelBorders(U32 level)
{
   const U32 levelWidth = getWidth(level);
   const U32 levelHeight = getHeight(level);
   const size_t rowBytes = size_t(levelWidth) * bytesPerPixel;
   U8* bits = getBits(level);
   // With a side under 3 each pixel lies on the border, so the whole level is cleared.
   if (levelWidth < 3 || levelHeight < 3)
   {
      std::memset(bits, 0, rowBytes * levelHeight);
      return;
   }
   std::memset(bits, 0, rowBytes);
   std::memset(bits + rowBytes * (levelHeight - 1), 0, rowBytes);
   for (U32 y = 1; y + 1 < levelHeight; ++y)
   {
      U8* row = bits + rowBytes * y;
      std::memset(row, 0, bytesPerPixel);
      std::memset(row + rowBytes - bytesPerPixel, 0, bytesPerPixel);
   }
}

// Reads level 0 only. On false the output is left as it was: outside the bitmap, without pixels,
// without a needed palette, or for RGB565, which falls to the default.
bool GBitmap::readPixel(U32 x, U32 y, ColorI& out) const
{
   if (x >= width || y >= height || !pixels)
      return false;
   const U8* at = pixelAddress(x, y);
   switch (format)
   {
   case Paletted:
      if (!palette)
         return false;
      out = palette->colors[at[0]];
      return true;
   case Intensity:
   case Alpha:
   case Luminance:
      out = ColorI(at[0], at[0], at[0], at[0]);
      return true;
   case RGB:
      out = ColorI(at[0], at[1], at[2], 255);
      return true;
   case RGBA:
      out = ColorI(at[0], at[1], at[2], at[3]);
      return true;
   case RGB5551:
   {
      U16 word;
      std::memcpy(&word, at, sizeof(word));
      // The colour channels keep their stored range of 0 to 31 here, while decodePixel widens them
      // to 0 to 255. Alpha is a single bit and becomes 0 or 255.
      out = ColorI(U8(word >> 11), U8((word >> 6) & 31), U8((word >> 1) & 31), (word & 1) ? 255 : 0);
      return true;
   }
   default:
      return false;
   }
}

// Copies the whole rectangle or nothing; it doesn't clip. Formats must match because bytes are
// moved unconverted, and for paletted bitmaps the indices are copied without the palette.
void GBitmap::copyRect(const GBitmap& source, const RectI& sourceRect, const Point2I& destination)
{
   // Sums are made in 64 bits, so a large position plus extent can't wrap round and pass the
   // bounds tests.
   const S64 x = sourceRect.point.x;
   const S64 y = sourceRect.point.y;
   const S64 w = sourceRect.extent.x;
   const S64 h = sourceRect.extent.y;
   if (format != source.format || h <= 0 || w < 0 || x < 0 || y < 0 || destination.x < 0 || destination.y < 0)
      return;
   // The source test takes sizes as at least 1, as a one-pixel copy would.
   if (x + std::max<S64>(1, w) > S64(source.width) || y + std::max<S64>(1, h) > S64(source.height))
      return;
   if (destination.x + w > S64(width) || destination.y + h > S64(height))
      return;
   const size_t rowBytes = size_t(w) * bytesPerPixel;
   for (S64 row = 0; row < h; ++row)
      std::memmove(pixelAddress(U32(destination.x), U32(destination.y + row)),
                   source.pixelAddress(U32(x), U32(y + row)), rowBytes);
}

namespace
{
// Repeating the top bits at the bottom reaches both ends of the range: 31 becomes 248 + 7 = 255,
// 16 becomes 132 and 0 stays 0. A plain shift would stop at 248.
U8 widen5(U32 value)
{
   return U8((value << 3) | (value >> 2));
}

// The same for six bits: 63 becomes 252 + 3 = 255.
U8 widen6(U32 value)
{
   return U8((value << 2) | (value >> 4));
}

// A pixel of any format as four bytes, each channel scaled to 0..255.
ColorI decodePixel(const U8* at, U32 format, const GPalette* palette)
{
   // Unlike readPixel, this has an answer for each format: alpha is coverage over white, and a
   // paletted pixel without a palette shows its index as grey.
   switch (format)
   {
   case GBitmap::RGB:
      return ColorI(at[0], at[1], at[2], 255);
   case GBitmap::RGBA:
      return ColorI(at[0], at[1], at[2], at[3]);
   case GBitmap::Alpha:
      return ColorI(255, 255, 255, at[0]);
   case GBitmap::Paletted:
      if (palette)
         return palette->colors[at[0]];
      return ColorI(at[0], at[0], at[0], 255);
   case GBitmap::RGB565:
   case GBitmap::RGB5551:
   {
      U16 word;
      // Copied bytewise because a pixel address in a byte block needn't be aligned for a 16-bit
      // read.
      std::memcpy(&word, at, sizeof(word));
      if (format == GBitmap::RGB565)
         return ColorI(widen5(word >> 11), widen6((word >> 5) & 63), widen5(word & 31), 255);
      return ColorI(widen5(word >> 11), widen5((word >> 6) & 31), widen5((word >> 1) & 31), (word & 1) ? 255 : 0);
   }
   default:
      return ColorI(at[0], at[0], at[0], 255);
   }
}
} // namespace

// The sourceFormat argument picks the word layout that comes out, while the bitmap's own format
// decides how pixels are read. glFormat and glType are set to match the words and must go to GL
// with them.
std::unique_ptr<U16[]> GBitmap::convertLevelTo16Bit(U32 level, BitmapFormat sourceFormat, U32& glFormat,
                                                    U32& glType) const
{
   const U32 levelWidth = getWidth(level);
   const U32 levelHeight = getHeight(level);
   const size_t count = size_t(levelWidth) * levelHeight;
   std::unique_ptr<U16[]> words(new U16[count]);
   const U8* bits = getBits(level);
   const GPalette* table = palette.get();

   // Each pixel is read at the level's own size, whatever the source format
   // asks for, so a one- or two-byte level is never read past its end.
   switch (sourceFormat)
   {
   case RGBA:
      glFormat = GL_RGBA;
      glType = GL_UNSIGNED_SHORT_4_4_4_4;
      for (size_t i = 0; i < count; ++i)
      {
         const ColorI c = decodePixel(bits + i * bytesPerPixel, format, table);
         // Keeps the top four bits of each channel: (255, 128, 0, 255) becomes 0xF80F.
         words[i] = U16(((c.red >> 4) << 12) | ((c.green >> 4) << 8) | ((c.blue >> 4) << 4) | (c.alpha >> 4));
      }
      break;
   case Alpha:
      // White with the level's coverage, as an alpha texture draws.
      glFormat = GL_RGBA;
      glType = GL_UNSIGNED_SHORT_4_4_4_4;
      for (size_t i = 0; i < count; ++i)
         words[i] = U16(0xFFF0 | (decodePixel(bits + i * bytesPerPixel, format, table).alpha >> 4));
      break;
   default:
      glFormat = GL_RGB;
      glType = GL_UNSIGNED_SHORT_5_6_5;
      for (size_t i = 0; i < count; ++i)
      {
         const ColorI c = decodePixel(bits + i * bytesPerPixel, format, table);
         // Green keeps six bits and alpha is dropped: (255, 128, 0) becomes 0xF800 + 0x0400 =
         // 0xFC00.
         words[i] = U16(((c.red >> 3) << 11) | ((c.green >> 2) << 5) | (c.blue >> 3));
      }
      break;
   }
   return words;
}

bool GBitmap::encodePng(Stream& stream) const
{
   return writePngWith(stream, 6, 0, 0xF8);
}
