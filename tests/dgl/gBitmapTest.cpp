// The bitmap's block: the mip chain's layout, re-allocation, the half-size
// filters of every format, borders, single pixels, rectangle copies and the
// 16-bit conversion.
#include "dgl/bitmapFilters.h"
#include "dgl/gBitmap.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// One row of the mip chain table. levels counts level 0 too, and byteSize covers the whole chain:
// 2 x 1 RGB has 2 levels, 2 * 3 + 1 * 3 = 9 bytes.
struct AllocationCase
{
   U32 width;
   U32 height;
   GBitmap::BitmapFormat format;
   U32 levels;
   U32 byteSize;
};

TEST(GBitmapTest, MipChainsHoldEveryLevelDownToOnePixel)
{
   // The long, thin sizes check that a side which has reached 1 stays there while the other goes
   // on halving. 16384 x 1 Alpha takes 15 levels of 16384, 8192, ... 1 bytes, which add up to
   // 32767.
   const AllocationCase cases[] = {
      {1, 1, GBitmap::RGBA, 1, 4},
      {2, 1, GBitmap::RGB, 2, 9},
      {256, 64, GBitmap::RGB, 9, U32(GBitmap::chainByteSize(256, 64, 3, 9))},
      {4096, 16, GBitmap::RGBA, 13, U32(GBitmap::chainByteSize(4096, 16, 4, 13))},
      {16384, 1, GBitmap::Alpha, 15, 32767},
   };
   for (const AllocationCase& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
      GBitmap bitmap(c.width, c.height, true, c.format);
      EXPECT_EQ(c.levels, bitmap.mipCount);
      EXPECT_EQ(c.byteSize, bitmap.byteSize);
      EXPECT_EQ(0u, bitmap.mipOffsets[0]);
      EXPECT_EQ(1u, bitmap.getWidth(c.levels - 1));
      EXPECT_EQ(1u, bitmap.getHeight(c.levels - 1));
      // The last level ends the block; the unused entries stay unset.
      EXPECT_EQ(bitmap.byteSize, bitmap.mipOffsets[c.levels - 1] + bitmap.bytesPerPixel);
      for (U32 level = c.levels; level < GBitmap::MaxMipLevels; ++level)
         EXPECT_EQ(GBitmap::NoMipOffset, bitmap.mipOffsets[level]);
   }
   GBitmap small(2, 1, true, GBitmap::RGB);
   // Level 1 starts right after the two 3-byte pixels of level 0, with no padding to a 4-byte row.
   EXPECT_EQ(6u, small.mipOffsets[1]);
}

// Growing a bitmap in place must not lose its pixels, since a mip chain is built from the level 0
// already there. A 4 x 4 RGB bitmap has 48 bytes; levels of 2 x 2 and 1 x 1 add 12 + 3, giving 63,
// and those 15 new bytes must read 0xFF.
TEST(GBitmapTest, ReallocatingKeepsTheOldBytesAndFillsTheNewLevels)
{
   GBitmap bitmap(4, 4, false, GBitmap::RGB);
   for (U32 i = 0; i < 48; ++i)
      bitmap.pixels[i] = U8(i);
   bitmap.allocate(4, 4, true, GBitmap::RGB);
   // Fatal on purpose: the loops below index up to byte 62 and would run past a smaller block.
   ASSERT_EQ(63u, bitmap.byteSize);
   for (U32 i = 0; i < 48; ++i)
      EXPECT_EQ(U8(i), bitmap.pixels[i]);
   for (U32 i = 48; i < 63; ++i)
      EXPECT_EQ(0xFF, bitmap.pixels[i]);
}

// Packs red into the top 5 bits, green into 6 and blue into 5. Nothing is masked, so a red or blue
// above 31 or a green above 63 would spill out of its field.
U16 word565(U32 r, U32 g, U32 b)
{
   return U16((r << 11) | (g << 5) | b);
}

// Three 5-bit fields above a single alpha bit in bit 0. Arguments must fit their fields here too:
// at most 31 for a colour and 1 for alpha.
U16 word5551(U32 r, U32 g, U32 b, U32 a)
{
   return U16((r << 11) | (g << 6) | (b << 1) | a);
}

// level0 must fill the bitmap exactly. level1 holds the expected bytes of the first halved level
// only; smaller levels aren't compared.
struct FilterCase
{
   const char* name;
   GBitmap::BitmapFormat format;
   U32 width;
   U32 height;
   std::vector<U8> level0;
   std::vector<U8> level1;
};

// Stores each word low byte first, as a little-endian machine holds it in memory, so that word
// rows can share the byte vectors of the other formats.
std::vector<U8> words(std::initializer_list<U16> values)
{
   std::vector<U8> bytes;
   for (U16 value : values)
   {
      bytes.push_back(U8(value));
      bytes.push_back(U8(value >> 8));
   }
   return bytes;
}

TEST(GBitmapTest, EveryFormatHalvesWithItsOwnFilter)
{
   // Byte channels and RGB565 fields round halves up: 0, 1, 2, 3 gives (6 + 2) / 4 = 2, and the
   // pair 200, 101 gives 302 / 2 = 151. RGB5551 colours truncate instead: green 1, 2, 3, 4 sums to
   // 10 and gives 2, not 3. Its alpha bit is set for three of four or one of two opaque pixels,
   // but not for one of four. Neighbouring full and empty channels show that no carry leaks
   // between them. Palette indices aren't averaged, so four 7s give 0.
   const FilterCase cases[] = {
      {"RGBA 2 x 2", GBitmap::RGBA, 2, 2, {0, 9, 9, 9, 1, 9, 9, 9, 2, 9, 9, 9, 3, 9, 9, 9}, {2, 9, 9, 9}},
      {"RGBA full channels beside each other", GBitmap::RGBA, 2, 2,
       {255, 0, 1, 254, 255, 0, 2, 255, 255, 0, 1, 255, 254, 0, 2, 255}, {255, 0, 2, 255}},
      {"RGBA one high", GBitmap::RGBA, 2, 1, {255, 1, 0, 200, 254, 2, 0, 101}, {255, 2, 0, 151}},
      {"RGB one wide", GBitmap::RGB, 1, 4, {10, 0, 0, 11, 0, 0, 20, 0, 0, 25, 0, 0}, {11, 0, 0, 23, 0, 0}},
      {"Alpha", GBitmap::Alpha, 2, 2, {0, 0, 255, 255}, {128}},
      {"Intensity", GBitmap::Intensity, 2, 2, {0, 0, 255, 255}, {128}},
      {"Luminance", GBitmap::Luminance, 2, 2, {0, 0, 255, 255}, {128}},
      {"Alpha one high", GBitmap::Alpha, 4, 1, {10, 20, 30, 41}, {15, 36}},
      {"RGB565 per field", GBitmap::RGB565, 2, 2,
       words({word565(31, 63, 1), word565(0, 63, 2), word565(0, 0, 3), word565(0, 0, 4)}), words({word565(8, 32, 3)})},
      {"RGB5551 three of four opaque", GBitmap::RGB5551, 2, 2,
       words({word5551(31, 1, 0, 1), word5551(31, 2, 0, 1), word5551(31, 3, 0, 1), word5551(0, 4, 0, 0)}),
       words({word5551(23, 2, 0, 1)})},
      {"RGB5551 one of four opaque", GBitmap::RGB5551, 2, 2,
       words({word5551(4, 0, 0, 1), word5551(4, 0, 0, 0), word5551(4, 0, 0, 0), word5551(4, 0, 0, 0)}),
       words({word5551(4, 0, 0, 0)})},
      {"RGB5551 pair, one of two opaque", GBitmap::RGB5551, 2, 1,
       words({word5551(3, 0, 0, 1), word5551(4, 0, 0, 0)}), words({word5551(3, 0, 0, 1)})},
      {"Paletted", GBitmap::Paletted, 2, 2, {7, 7, 7, 7}, {0}},
   };
   for (const FilterCase& c : cases)
   {
      SCOPED_TRACE(c.name);
      GBitmap bitmap(c.width, c.height, false, c.format);
      // Guards the copy below, which would overrun the block if a row's level0 were too long.
      ASSERT_EQ(c.level0.size(), bitmap.byteSize);
      std::memcpy(bitmap.getBits(), c.level0.data(), c.level0.size());
      // The bitmap was made without mip levels, so this call also has to extend the block while
      // keeping level 0. The false leaves the borders alone.
      bitmap.buildMipChain(false);
      ASSERT_GE(bitmap.mipCount, 2u);
      EXPECT_EQ(c.level1, std::vector<U8>(bitmap.getBits(1), bitmap.getBits(1) + c.level1.size()));
   }
}

// Each level below level 0 loses its outermost pixels. Every pixel of a 2 x 2 or 1 x 1 level is on
// the border, so the 4 x 4 bitmap ends up with nothing but zeros after level 0. The 8 x 8 one
// keeps the middle 2 x 2 of its 4 x 4 level. Averaging a uniform 200 gives 200, so a zero can only
// come from the clearing.
TEST(GBitmapTest, ClearedBordersLeaveOnlyTheInsideOfLargeLevels)
{
   GBitmap small(4, 4, false, GBitmap::RGBA);
   std::memset(small.getBits(), 200, small.byteSize);
   small.buildMipChain(true);
   ASSERT_EQ(3u, small.mipCount);
   for (U32 i = small.mipOffsets[1]; i < small.byteSize; ++i)
      ASSERT_EQ(0, small.pixels[i]) << "byte " << i;

   GBitmap large(8, 8, false, GBitmap::RGBA);
   std::memset(large.getBits(), 200, large.byteSize);
   large.buildMipChain(true);
   for (U32 y = 0; y < 4; ++y)
      for (U32 x = 0; x < 4; ++x)
      {
         const bool border = x == 0 || y == 0 || x == 3 || y == 3;
         EXPECT_EQ(border ? 0 : 200, large.pixelAddress(x, y, 1)[0]) << x << ", " << y;
      }
}

TEST(GBitmapTest, InstallingTheFiltersPutsThePortableFormsBack)
{
   const BitmapFilterTable installed = gBitmapFilters;
   // The table is global, so this empty filter would stay in place for later tests if
   // installBitmapFilters didn't replace it.
   gBitmapFilters.halveRGB = [](const U8*, U32, U32, U8*) {};
   installBitmapFilters();
   EXPECT_EQ(installed.halveRGB, gBitmapFilters.halveRGB);
   GBitmap bitmap(2, 1, false, GBitmap::RGB);
   const U8 level0[6] = {10, 20, 30, 20, 40, 61};
   std::memcpy(bitmap.getBits(), level0, 6);
   bitmap.buildMipChain(false);
   // Halving the pair must give real averages again: (10 + 20) / 2 = 15 for red, and 30 with 61
   // rounds 45.5 up to 46 for blue.
   EXPECT_EQ(15, bitmap.getBits(1)[0]);
   EXPECT_EQ(46, bitmap.getBits(1)[2]);
}

// Formats without alpha read as opaque, coordinates equal to the width or height are refused, and
// RGB565 can't be read at all.
TEST(GBitmapTest, ReadPixelAnswersByFormat)
{
   GBitmap rgb(2, 2, false, GBitmap::RGB);
   std::memset(rgb.getBits(), 0, rgb.byteSize);
   rgb.pixelAddress(1, 1)[0] = 9;
   ColorI color;
   EXPECT_TRUE(rgb.readPixel(1, 1, color));
   EXPECT_EQ(ColorI(9, 0, 0, 255), color);
   EXPECT_FALSE(rgb.readPixel(2, 0, color));
   EXPECT_FALSE(rgb.readPixel(0, 2, color));

   GBitmap word565Bitmap(1, 1, false, GBitmap::RGB565);
   EXPECT_FALSE(word565Bitmap.readPixel(0, 0, color));

   GBitmap word5551Bitmap(1, 1, false, GBitmap::RGB5551);
   EXPECT_TRUE(word5551Bitmap.readPixel(0, 0, color));
   // The 5-bit fields come back unscaled, so 31 is their largest value, while the alpha bit widens
   // to 255.
   EXPECT_EQ(ColorI(31, 31, 31, 255), color);

   GBitmap paletted(1, 1, false, GBitmap::Paletted);
   paletted.getBits()[0] = 3;
   // An index means nothing without a palette, so the read fails until one is attached; then index
   // 3 yields entry 3.
   EXPECT_FALSE(paletted.readPixel(0, 0, color));
   paletted.palette.reset(new GPalette);
   paletted.palette->colors[3] = ColorI(1, 2, 3, 4);
   EXPECT_TRUE(paletted.readPixel(0, 0, color));
   EXPECT_EQ(ColorI(1, 2, 3, 4), color);

   GBitmap intensity(1, 1, false, GBitmap::Intensity);
   intensity.getBits()[0] = 77;
   EXPECT_TRUE(intensity.readPixel(0, 0, color));
   EXPECT_EQ(ColorI(77, 77, 77, 77), color);
}

// A copy is all or nothing: a rectangle that sticks out of either bitmap is refused, not clipped.
// The refused rows therefore expect a destination that is still entirely zero.
TEST(GBitmapTest, CopyRectCopiesOnlyWhatFitsBothBitmaps)
{
   struct CopyCase
   {
      const char* name;
      GBitmap::BitmapFormat sourceFormat;
      RectI rect;
      Point2I destination;
      bool copies;
   };
   const CopyCase cases[] = {
      {"height 0", GBitmap::RGB, RectI(0, 0, 2, 0), Point2I(0, 0), false},
      {"formats differ", GBitmap::RGBA, RectI(0, 0, 2, 2), Point2I(0, 0), false},
      {"outside the source", GBitmap::RGB, RectI(3, 0, 2, 2), Point2I(0, 0), false},
      {"negative corner", GBitmap::RGB, RectI(-1, 0, 2, 2), Point2I(0, 0), false},
      {"negative width", GBitmap::RGB, RectI(0, 0, -2, 2), Point2I(0, 0), false},
      {"doesn't fit", GBitmap::RGB, RectI(0, 0, 2, 2), Point2I(3, 3), false},
      {"negative destination", GBitmap::RGB, RectI(0, 0, 2, 2), Point2I(0, -1), false},
      {"fits", GBitmap::RGB, RectI(1, 2, 3, 2), Point2I(1, 0), true},
   };
   for (const CopyCase& c : cases)
   {
      SCOPED_TRACE(c.name);
      GBitmap source(4, 4, false, c.sourceFormat);
      for (U32 i = 0; i < source.byteSize; ++i)
         source.pixels[i] = U8(i + 1);
      GBitmap destination(4, 4, false, GBitmap::RGB);
      std::memset(destination.getBits(), 0, destination.byteSize);
      destination.copyRect(source, c.rect, c.destination);
      for (U32 y = 0; y < 4; ++y)
         for (U32 x = 0; x < 4; ++x)
         {
            // The casts keep the comparison signed, as a destination may be -1. Testing copies
            // first makes every pixel of a refused row count as outside, so its bad coordinates
            // never reach pixelAddress below.
            const bool inside = c.copies && S32(x) >= c.destination.x && S32(x) < c.destination.x + c.rect.extent.x &&
                                S32(y) >= c.destination.y && S32(y) < c.destination.y + c.rect.extent.y;
            const U8 expected =
               inside ? source.pixelAddress(x - c.destination.x + c.rect.point.x, y - c.destination.y + c.rect.point.y)[0]
                      : 0;
            EXPECT_EQ(expected, destination.pixelAddress(x, y)[0]) << x << ", " << y;
         }
   }
}

TEST(GBitmapTest, SixteenBitWordsFollowTheSourceFormat)
{
   // The width of the bitmap is words.size(), one word for each pixel, so pixels must hold that
   // many pixels in format.
   struct ConversionCase
   {
      const char* name;
      GBitmap::BitmapFormat format;
      GBitmap::BitmapFormat sourceFormat;
      std::vector<U8> pixels;
      std::vector<U16> words;
      U32 glFormat;
      U32 glType;
   };
   // Channels keep their high bits. 0x12, 0x34, 0x56, 0x78 become the nibbles 0x1357; 0xFF, 0x80,
   // 0x08 become 31, 32 and 1, packed as 0xF800 + 0x0400 + 0x0001 = 0xFC01. Alpha 0xA7 keeps the
   // nibble 0xA under white, giving 0xFFFA.
   const ConversionCase cases[] = {
      {"RGBA", GBitmap::RGBA, GBitmap::RGBA, {0x12, 0x34, 0x56, 0x78}, {0x1357}, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
      {"RGB", GBitmap::RGB, GBitmap::RGB, {0xFF, 0x80, 0x08}, {0xFC01}, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
      {"Alpha is white with its coverage", GBitmap::Alpha, GBitmap::Alpha, {0xA7, 0x00}, {0xFFFA, 0xFFF0}, GL_RGBA,
       GL_UNSIGNED_SHORT_4_4_4_4},
      {"a one-byte level read one byte a pixel", GBitmap::Intensity, GBitmap::Intensity, {0xFF, 0x00},
       {0xFFFF, 0x0000}, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
   };
   for (const ConversionCase& c : cases)
   {
      SCOPED_TRACE(c.name);
      GBitmap bitmap(U32(c.words.size()), 1, false, c.format);
      std::memcpy(bitmap.getBits(), c.pixels.data(), c.pixels.size());
      // Starting from 0 shows that the call itself sets both values, as no row expects 0.
      U32 glFormat = 0;
      U32 glType = 0;
      const std::unique_ptr<U16[]> converted = bitmap.convertLevelTo16Bit(0, c.sourceFormat, glFormat, glType);
      EXPECT_EQ(c.words, std::vector<U16>(converted.get(), converted.get() + c.words.size()));
      EXPECT_EQ(c.glFormat, glFormat);
      EXPECT_EQ(c.glType, glType);
   }
}
} // namespace
