// Every image reader through its resource create function: the formats and
// pixels good files give, crafted files refused with one error line and the
// frame allocator as it was, PNG chunks claiming more than the file or the
// limit refused before their memory is taken, and seeded mutations of a good
// file of each form that never crash and never give a bitmap whose block
// lies.
#include "core/memStream.h"
#include "dgl/bitmapReadError.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"
#include "dgl/imageFixtures.h"
#include "platform/frameAllocator.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <zlib.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>

namespace
{
// Turns file bytes into a bitmap by looking up the create function for an extension and running it
// on a memory stream; the tests here all go through this path. Tables of cases feed it good files
// with the format, size and pixels expected, and damaged or inconsistent ones with the start of
// the error expected. Console output is captured around the reads, so a test can also check what
// was logged. Two tests read in a child process with a capped address space, and the last applies
// seeded random damage. The caller owns the bitmap; null means no bitmap was made.
std::unique_ptr<GBitmap> createFrom(const char* extension, const Bytes& file)
{
   ResourceCreateFunction create = findBitmapCreateFunction(extension);
   EXPECT_NE(nullptr, create) << extension;
   Bytes copy(file);
   MemStream stream(U32(copy.size()), copy.data(), true, false);
   ResourceInstance* instance = create ? create(stream) : nullptr;
   GBitmap* bitmap = dynamic_cast<GBitmap*>(instance);
   if (instance && !bitmap)
      ADD_FAILURE() << "not a bitmap";
   return std::unique_ptr<GBitmap>(bitmap);
}

Bytes greyRows(std::initializer_list<U8> values)
{
   return Bytes(values);
}

Bytes noise(size_t count, U32 seed)
{
   // The standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and
   // platform, and a failing case can be repeated.
   std::mt19937 random(seed);
   Bytes bytes(count);
   for (U8& b : bytes)
      b = U8(random());
   return bytes;
}

// --- Good files --------------------------------------------------------------

struct PixelCheck
{
   U32 x;
   U32 y;
   ColorI color;
   // Lossy formats come back within this of what was written.
   S32 tolerance;
};

struct ResultCase
{
   const char* name;
   const char* extension;
   Bytes file;
   GBitmap::BitmapFormat format;
   U32 width;
   U32 height;
   U32 mipCount;
   std::vector<PixelCheck> pixels;
};

PngFixture png(U32 width, U32 height, int colorType, Bytes rows)
{
   PngFixture fixture;
   fixture.width = width;
   fixture.height = height;
   fixture.colorType = colorType;
   fixture.rows = std::move(rows);
   return fixture;
}

std::vector<ResultCase> pngCases()
{
   std::vector<ResultCase> cases;
   // Grey without transparency loads as the one-channel Alpha format, and readPixel gives that
   // value in all four channels: 200 reads back as (200, 200, 200, 200).
   cases.push_back({"PNG grey", ".png", writePngFixture(png(2, 1, PNG_COLOR_TYPE_GRAY, greyRows({10, 200}))),
                    GBitmap::Alpha, 2, 1, 1, {{1, 0, ColorI(200, 200, 200, 200), 0}}});
   cases.push_back({"PNG grey + alpha", ".png",
                    writePngFixture(png(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, greyRows({10, 255, 200, 0}))), GBitmap::RGBA,
                    2, 1, 1, {{0, 0, ColorI(10, 10, 10, 255), 0}, {1, 0, ColorI(200, 200, 200, 0), 0}}});
   PngFixture greyKeyed = png(2, 1, PNG_COLOR_TYPE_GRAY, greyRows({10, 200}));
   greyKeyed.hasTransparentColor = true;
   // Grey 200 is the transparent value, so the second pixel must come back with alpha 0 and its
   // grey kept, and the format must widen to RGBA.
   greyKeyed.transparentColor.gray = 200;
   cases.push_back({"PNG grey + tRNS", ".png", writePngFixture(greyKeyed), GBitmap::RGBA, 2, 1, 1,
                    {{0, 0, ColorI(10, 10, 10, 255), 0}, {1, 0, ColorI(200, 200, 200, 0), 0}}});
   PngFixture palette = png(2, 1, PNG_COLOR_TYPE_PALETTE, greyRows({0, 1}));
   palette.palette = {{255, 0, 0}, {0, 0, 255}};
   cases.push_back({"PNG palette", ".png", writePngFixture(palette), GBitmap::RGB, 2, 1, 1,
                    {{0, 0, ColorI(255, 0, 0), 0}, {1, 0, ColorI(0, 0, 255), 0}}});
   // One alpha for two palette entries: entry 0 gets 128, and entry 1, which tRNS doesn't cover,
   // must be opaque.
   palette.paletteAlpha = {128};
   cases.push_back({"PNG palette + tRNS", ".png", writePngFixture(palette), GBitmap::RGBA, 2, 1, 1,
                    {{0, 0, ColorI(255, 0, 0, 128), 0}, {1, 0, ColorI(0, 0, 255, 255), 0}}});
   PngFixture rgbKeyed = png(2, 1, PNG_COLOR_TYPE_RGB, greyRows({0, 255, 0, 1, 2, 3}));
   rgbKeyed.hasTransparentColor = true;
   // Red and blue stay 0 from the default, so the transparent colour is (0, 255, 0), the first
   // pixel.
   rgbKeyed.transparentColor.green = 255;
   cases.push_back({"PNG RGB + tRNS", ".png", writePngFixture(rgbKeyed), GBitmap::RGBA, 2, 1, 1,
                    {{0, 0, ColorI(0, 255, 0, 0), 0}, {1, 0, ColorI(1, 2, 3, 255), 0}}});
   // Each 16-bit channel must be cut to its high byte: 0x1234 gives 0x12 and 0xABCD gives 0xAB.
   // The last, 0xFF00, tells cutting from scaling: scaled to 8 bits it would round to 0xFE, not
   // 0xFF.
   PngFixture deep = png(1, 1, PNG_COLOR_TYPE_RGB, greyRows({0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}));
   deep.bitDepth = 16;
   cases.push_back({"PNG 16-bit RGB", ".png", writePngFixture(deep), GBitmap::RGB, 1, 1, 1,
                    {{0, 0, ColorI(0x12, 0xAB, 0xFF), 0}}});
   // Each row holds the low byte of its number, so a row out of place shows: row 2999 must read
   // 183, which is 2999 - 11 x 256.
   Bytes tall(3000);
   for (U32 y = 0; y < 3000; ++y)
      tall[y] = U8(y);
   cases.push_back({"PNG of 3000 rows", ".png", writePngFixture(png(1, 3000, PNG_COLOR_TYPE_GRAY, tall)),
                    GBitmap::Alpha, 1, 3000, 1, {{0, 2999, ColorI(2999 & 255, 2999 & 255, 2999 & 255, 2999 & 255), 0}}});
   // Every pixel has its own value, so a pass put in the wrong place changes a checked one: (2, 1)
   // is the sixth value and (1, 2) the eighth.
   PngFixture interlaced = png(3, 3, PNG_COLOR_TYPE_GRAY, greyRows({1, 2, 3, 4, 5, 6, 7, 8, 9}));
   interlaced.interlaced = true;
   cases.push_back({"PNG interlaced", ".png", writePngFixture(interlaced), GBitmap::Alpha, 3, 3, 1,
                    {{0, 0, ColorI(1, 1, 1, 1), 0}, {2, 1, ColorI(6, 6, 6, 6), 0}, {1, 2, ColorI(8, 8, 8, 8), 0}}});
   return cases;
}

std::vector<ResultCase> jpegCases()
{
   std::vector<ResultCase> cases;
   // One flat colour over the 8 x 8 block leaves little for the compression to lose, so a
   // tolerance of 2 is enough; RGB below also goes through a colour conversion and gets 4.
   cases.push_back({"JPEG grey", ".jpg", writeJpegFixture(8, 8, 1, JCS_GRAYSCALE, Bytes(64, 100)), GBitmap::Alpha, 8,
                    8, 1, {{3, 3, ColorI(100, 100, 100, 100), 2}}});
   Bytes rgb;
   for (int i = 0; i < 64; ++i)
      rgb.insert(rgb.end(), {200, 100, 50});
   cases.push_back({"JPEG RGB", ".jpg", writeJpegFixture(8, 8, 3, JCS_RGB, rgb), GBitmap::RGB, 8, 8, 1,
                    {{5, 2, ColorI(200, 100, 50), 4}}});
   return cases;
}

GifImageFixture gifImage(U32 width, U32 height, Bytes indices)
{
   GifImageFixture image;
   image.width = width;
   image.height = height;
   image.indices = std::move(indices);
   return image;
}

// A GIF made by hand: 2 x 1 screen, with a two-colour table or none, whose
// image holds the indices 3 and 0 (LZW code size 2), so the first lies past
// the table.
Bytes handMadeGif(U8 background, bool withTable = true)
{
   ByteBuilder file;
   // 0x80 announces a global table of two entries, the smallest size; without the flag the image
   // data follows with no table in the file at all.
   file.bytes({'G', 'I', 'F', '8', '9', 'a'}).u16(2).u16(1).u8(withTable ? 0x80 : 0).u8(background).u8(0);
   if (withTable)
      file.bytes({10, 20, 30, 40, 50, 60});
   file.u8(0x2C).u16(0).u16(0).u16(2).u16(1).u8(0);
   // With code size 2 the codes are 3 bits wide, taken from the low end: 0x1C, 0x0A reads as 4
   // (clear), 3, 0, 5 (end). The first 2 is the code size, the second the length of the data
   // block; 0 ends the blocks and 0x3B the file.
   file.u8(2).u8(2).u8(0x1C).u8(0x0A).u8(0).u8(0x3B);
   return file.result();
}

std::vector<ResultCase> gifCases()
{
   const std::vector<GifColorType> twoColors = {{10, 20, 30}, {40, 50, 60}};
   std::vector<ResultCase> cases;
   GifFixture plain;
   plain.screenWidth = 2;
   plain.globalColors = twoColors;
   plain.extensionFirst = true;
   plain.images = {gifImage(2, 1, {0, 1})};
   cases.push_back({"GIF background 0", ".gif", writeGifFixture(plain), GBitmap::RGB, 2, 1, 1,
                    {{0, 0, ColorI(10, 20, 30), 0}, {1, 0, ColorI(40, 50, 60), 0}}});
   // A nonzero background index is treated as transparent: pixels of index 1 come back as (0, 0,
   // 0, 0) and the format becomes RGBA. With background 0, as in the case before, index 0 stays an
   // opaque colour and the format is RGB.
   GifFixture keyed = plain;
   keyed.background = 1;
   cases.push_back({"GIF background 1", ".gif", writeGifFixture(keyed), GBitmap::RGBA, 2, 1, 1,
                    {{0, 0, ColorI(10, 20, 30, 255), 0}, {1, 0, ColorI(0, 0, 0, 0), 0}}});
   // The first image has other indices than the two after it, so the expected pixels show that the
   // first one is kept and later ones don't draw over it.
   GifFixture three = plain;
   three.images = {gifImage(2, 1, {1, 1}), gifImage(2, 1, {0, 0}), gifImage(2, 1, {0, 0})};
   cases.push_back({"GIF of three images", ".gif", writeGifFixture(three), GBitmap::RGB, 2, 1, 1,
                    {{0, 0, ColorI(40, 50, 60), 0}, {1, 0, ColorI(40, 50, 60), 0}}});
   GifFixture interlaced;
   interlaced.screenHeight = 9;
   for (int i = 0; i < 16; ++i)
      interlaced.globalColors.push_back({GifByteType(i * 10), 0, 0});
   // Index y in row y with a red of y x 10 makes each row's place readable. Nine rows are enough
   // for each of the four passes to hold at least one.
   interlaced.images = {gifImage(1, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8})};
   interlaced.images[0].interlaced = true;
   ResultCase rows = {"GIF interlaced, 9 rows", ".gif", writeGifFixture(interlaced), GBitmap::RGB, 1, 9, 1, {}};
   for (U32 y = 0; y < 9; ++y)
      rows.pixels.push_back({0, y, ColorI(U8(y * 10), 0, 0), 0});
   cases.push_back(rows);
   // The global table stays in the file, so its colours would show if the reader preferred it.
   GifFixture local = plain;
   local.images[0].localColors = {{100, 0, 0}, {0, 100, 0}};
   cases.push_back({"GIF local table over the global one", ".gif", writeGifFixture(local), GBitmap::RGB, 2, 1, 1,
                    {{0, 0, ColorI(100, 0, 0), 0}, {1, 0, ColorI(0, 100, 0), 0}}});
   // The bitmap takes the size of the screen, not of the image: the 2 x 1 image lands at (1, 1) of
   // 4 x 3, and pixels it doesn't cover are white.
   GifFixture placed = plain;
   placed.screenWidth = 4;
   placed.screenHeight = 3;
   placed.images[0].left = 1;
   placed.images[0].top = 1;
   cases.push_back({"GIF image inside a larger screen", ".gif", writeGifFixture(placed), GBitmap::RGB, 4, 3, 1,
                    {{1, 1, ColorI(10, 20, 30), 0}, {2, 1, ColorI(40, 50, 60), 0}, {0, 0, ColorI(255, 255, 255), 0}}});
   // A 3 x 2 image at left 1 on a 2 x 1 screen: just its first pixel, index 1, falls inside, at
   // (1, 0). The rest must be dropped, not wrapped into another row.
   GifFixture clipped = plain;
   clipped.images = {gifImage(3, 2, {1, 0, 0, 0, 0, 0})};
   clipped.images[0].left = 1;
   cases.push_back({"GIF image past the screen's edge", ".gif", writeGifFixture(clipped), GBitmap::RGB, 2, 1, 1,
                    {{0, 0, ColorI(255, 255, 255), 0}, {1, 0, ColorI(40, 50, 60), 0}}});
   // Index 3 has no entry in a table of two and must read as black; index 0 after it shows that
   // decoding went on normally.
   cases.push_back({"GIF index past the table", ".gif", handMadeGif(0), GBitmap::RGB, 2, 1, 1,
                    {{0, 0, ColorI(0, 0, 0), 0}, {1, 0, ColorI(10, 20, 30), 0}}});
   // The same indices with background 3: an index past the table still counts as transparent when
   // it equals the background, so the first pixel has alpha 0 instead of being opaque black.
   cases.push_back({"GIF index past the table, the background", ".gif", handMadeGif(3), GBitmap::RGBA, 2,
                    1, 1, {{0, 0, ColorI(0, 0, 0, 0), 0}, {1, 0, ColorI(10, 20, 30, 255), 0}}});
   return cases;
}

BmpFixture bmp(S32 width, S32 height, U16 bitCount, Bytes rows)
{
   BmpFixture fixture;
   fixture.width = width;
   fixture.height = height;
   fixture.bitCount = bitCount;
   fixture.rows = std::move(rows);
   return fixture;
}

std::vector<ResultCase> bmpCases()
{
   std::vector<ResultCase> cases;
   // Bottom row first, blue, green, red.
   cases.push_back({"BMP 24-bit 3 x 2, padded rows", ".bmp",
                    writeBmpFixture(bmp(3, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19})),
                    GBitmap::RGB, 3, 2, 1,
                    {{0, 0, ColorI(13, 12, 11), 0}, {2, 0, ColorI(19, 18, 17), 0}, {1, 1, ColorI(6, 5, 4), 0}}});
   // The row of 5 bytes is padded to 8. Index 2 lies past the two colours given and must read as
   // opaque black.
   BmpFixture paletted = bmp(5, 1, 8, {0, 1, 1, 0, 2});
   paletted.colorsUsed = 2;
   paletted.colorTable = {30, 20, 10, 0, 60, 50, 40, 0};
   cases.push_back({"BMP 8-bit 5 x 1 of 2 colours", ".bmp", writeBmpFixture(paletted), GBitmap::Paletted, 5, 1, 1,
                    {{0, 0, ColorI(10, 20, 30), 0}, {1, 0, ColorI(40, 50, 60), 0}, {4, 0, ColorI(0, 0, 0, 255), 0}}});
   // The fourth byte of each pixel, 99, must be dropped and not come back as alpha, so the format
   // is RGB.
   cases.push_back({"BMP 32-bit", ".bmp", writeBmpFixture(bmp(2, 1, 32, {1, 2, 3, 99, 4, 5, 6, 99})), GBitmap::RGB,
                    2, 1, 1, {{0, 0, ColorI(3, 2, 1), 0}, {1, 0, ColorI(6, 5, 4), 0}}});
   BmpFixture masked = bmp(1, 1, 32, {1, 2, 3, 0});
   // With the 40-byte header this makes the writer put 12 bytes of masks before the pixels; a
   // reader that ignored the pixel offset would take a mask for the pixel.
   masked.compression = 3;
   cases.push_back({"BMP 32-bit with bit masks", ".bmp", writeBmpFixture(masked), GBitmap::RGB, 1, 1, 1,
                    {{0, 0, ColorI(3, 2, 1), 0}}});
   // The height of -2 means that the first row in the file is also the top row, so (0, 0) is the
   // first pixel stored.
   cases.push_back({"BMP top row first", ".bmp", writeBmpFixture(bmp(1, -2, 24, {1, 2, 3, 4, 5, 6})), GBitmap::RGB, 1,
                    2, 1, {{0, 0, ColorI(3, 2, 1), 0}, {0, 1, ColorI(6, 5, 4), 0}}});
   BmpFixture gap = bmp(1, 1, 24, {7, 8, 9});
   gap.headerSize = 124;
   gap.gap = 5;
   cases.push_back({"BMP 124-byte header, gap before the pixels", ".bmp", writeBmpFixture(gap), GBitmap::RGB, 1, 1, 1,
                    {{0, 0, ColorI(9, 8, 7), 0}}});
   return cases;
}

std::vector<ResultCase> engineFormCases()
{
   std::vector<ResultCase> cases;
   // A 4 x 4 chain of three levels takes 16 + 4 + 1 bytes.
   Bytes levels(21);
   // Each index equals its offset: pixel (3, 1) is at 1 x 4 + 3 = 7, and palette entry 7 is (7,
   // 248, 3).
   for (U32 i = 0; i < 21; ++i)
      levels[i] = U8(i);
   ResultCase bm8 = {"BM8 4 x 4 of 3 levels", ".bm8", writeBm8Fixture(4, 4, 3, levels), GBitmap::Paletted, 4, 4, 3,
                     {{3, 1, ColorI(7, 248, 3), 0}}};
   cases.push_back(bm8);
   const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
   // Pixel (1, 1) starts at byte (1 x 2 + 1) x 4 = 12, so it holds 13 to 16; the order in the file
   // is red, green, blue, alpha.
   cases.push_back({"DBM 2 x 2 RGBA", ".dbm", writeDbmFixture(GBitmap::RGBA, 2, 2, 1, rgba), GBitmap::RGBA, 2, 2, 1,
                    {{1, 1, ColorI(13, 14, 15, 16), 0}}});
   // Five bytes of pixels: four for 2 x 2 and one for 1 x 1. Index 1 at (1, 0) gives palette entry
   // 1, (1, 254, 0).
   cases.push_back({"DBM paletted with mips", ".dbm", writeDbmFixture(GBitmap::Paletted, 2, 2, 2, {0, 1, 2, 3, 4}),
                    GBitmap::Paletted, 2, 2, 2, {{1, 0, ColorI(1, 254, 0), 0}}});
   return cases;
}

TEST(ImageReadersTest, GoodFilesGiveTheirFormatsSizesAndPixels)
{
   std::vector<ResultCase> cases;
   for (auto group : {pngCases(), jpegCases(), gifCases(), bmpCases(), engineFormCases()})
      cases.insert(cases.end(), group.begin(), group.end());
   for (const ResultCase& c : cases)
   {
      SCOPED_TRACE(c.name);
      OutputCapture capture;
      const std::unique_ptr<GBitmap> bitmap = createFrom(c.extension, c.file);
      // The checks below use the bitmap, so this must stop on null; the cases after a failing one
      // then don't run.
      ASSERT_NE(nullptr, bitmap);
      EXPECT_TRUE(capture.lines().empty());
      EXPECT_EQ(c.format, bitmap->format);
      EXPECT_EQ(c.width, bitmap->width);
      EXPECT_EQ(c.height, bitmap->height);
      EXPECT_EQ(c.mipCount, bitmap->mipCount);
      // Ties the block size to the dimensions the file should have, which a match of width and
      // height alone wouldn't show.
      EXPECT_EQ(GBitmap::chainByteSize(c.width, c.height, bitmap->bytesPerPixel, c.mipCount), bitmap->byteSize);
      for (const PixelCheck& check : c.pixels)
      {
         ColorI color;
         // Stops here if the pixel can't be read, since color wouldn't hold a pixel to compare.
         ASSERT_TRUE(bitmap->readPixel(check.x, check.y, color)) << check.x << ", " << check.y;
         EXPECT_NEAR(check.color.red, color.red, check.tolerance) << check.x << ", " << check.y;
         EXPECT_NEAR(check.color.green, color.green, check.tolerance) << check.x << ", " << check.y;
         EXPECT_NEAR(check.color.blue, color.blue, check.tolerance) << check.x << ", " << check.y;
         EXPECT_NEAR(check.color.alpha, color.alpha, check.tolerance) << check.x << ", " << check.y;
      }
   }
}

// --- Crafted files -----------------------------------------------------------

struct CraftedCase
{
   const char* name;
   const char* extension;
   Bytes file;
   // What the one error line begins with.
   const char* errorStart;
};

// Takes the file by value, as the with... helpers do, so a good file serves many cases and calls
// can be nested.
Bytes cut(Bytes file, size_t keep)
{
   file.resize(keep);
   return file;
}

Bytes withU32(Bytes file, size_t offset, U32 value)
{
   patchU32(file, offset, value);
   return file;
}

Bytes withU16(Bytes file, size_t offset, U16 value)
{
   patchU16(file, offset, value);
   return file;
}

// Big-endian 16-bit field, as PNG and JPEG store them.
Bytes withBigU16(Bytes file, size_t offset, U16 value)
{
   file.at(offset) = U8(value >> 8);
   file.at(offset + 1) = U8(value);
   return file;
}

// A PNG chunk's data changed, with its CRC made right again.
Bytes withPngChunkData(Bytes file, const char* type, size_t dataOffset, const Bytes& data)
{
   const size_t chunk = findPngChunk(file, type);
   const U32 length = (U32(file[chunk]) << 24) | (U32(file[chunk + 1]) << 16) | (U32(file[chunk + 2]) << 8) | file[chunk + 3];
   // Overwrites in place and keeps the chunk's length, so dataOffset plus the size of data must
   // not go past that length.
   std::copy(data.begin(), data.end(), file.begin() + chunk + 8 + dataOffset);
   // The CRC covers type and data but not the length field: for IHDR that is 4 + 13 bytes from
   // offset 12, and the result goes big-endian to offset 29. With it right, a reader gets past the
   // CRC check to the changed data.
   const U32 crc = U32(crc32(crc32(0, nullptr, 0), &file[chunk + 4], 4 + length));
   for (int i = 0; i < 4; ++i)
      file[chunk + 8 + length + i] = U8(crc >> (24 - 8 * i));
   return file;
}

std::vector<CraftedCase> craftedCases()
{
   std::vector<CraftedCase> cases;
   const char* bmpError = "GBitmap::readBmp - ";
   const Bytes goodBmp = writeBmpFixture(bmp(2, 2, 24, Bytes(12, 7)));
   BmpFixture palettedFixture = bmp(2, 1, 8, {0, 1});
   palettedFixture.colorsUsed = 2;
   palettedFixture.colorTable = Bytes(8, 1);
   const Bytes paletted = writeBmpFixture(palettedFixture);
   // At 3 bytes per pixel this needs 30,000,000,000 bytes, more than 32 bits can hold, so a size
   // computed in U32 would wrap to a smaller one.
   cases.push_back({"BMP 100000 x 100000", ".bmp", withU32(withU32(goodBmp, BmpWidth, 100000), BmpHeight, 100000),
                    bmpError});
   cases.push_back({"BMP width 0", ".bmp", withU32(goodBmp, BmpWidth, 0), bmpError});
   cases.push_back({"BMP 300 colours", ".bmp", withU32(paletted, BmpColorsUsed, 300), bmpError});
   cases.push_back({"BMP 4 bits per pixel", ".bmp", withU16(goodBmp, BmpBitCount, 4), bmpError});
   cases.push_back({"BMP compression 1", ".bmp", withU32(goodBmp, BmpCompression, 1), bmpError});
   cases.push_back({"BMP pixel offset past the end", ".bmp", withU32(goodBmp, BmpPixelOffset, U32(goodBmp.size() + 10)),
                    bmpError});
   // The headers take 14 + 40 bytes, so offset 20 points into the info header.
   cases.push_back({"BMP pixel offset inside the headers", ".bmp", withU32(goodBmp, BmpPixelOffset, 20), bmpError});
   // Each 6-byte row is padded to 8, so the two bytes removed are only the last row's padding; the
   // file must be refused even so.
   cases.push_back({"BMP rows cut short", ".bmp", cut(goodBmp, goodBmp.size() - 2), bmpError});
   cases.push_back({"BMP headers cut short", ".bmp", cut(goodBmp, 30), bmpError});

   const char* bm8Error = "GBitmap::readBm8 - ";
   const Bytes goodBm8 = writeBm8Fixture(4, 4, 3, Bytes(21, 1));
   cases.push_back({"BM8 of 13 levels", ".bm8", withU32(goodBm8, Bm8MipCount, 13), bm8Error});
   cases.push_back({"BM8 byte size off the chain", ".bm8", withU32(goodBm8, Bm8ByteSize, 22), bm8Error});
   // The second offset, the start of the 2 x 2 level, is 16 in a good file.
   cases.push_back({"BM8 offsets off the chain", ".bm8", withU32(goodBm8, Bm8Offsets + 4, 17), bm8Error});
   cases.push_back({"BM8 of 3 bytes per pixel", ".bm8", withU32(goodBm8, Bm8BytesPerPixel, 3), bm8Error});
   cases.push_back({"BM8 pixels cut short", ".bm8", cut(goodBm8, goodBm8.size() - 1), bm8Error});
   // A 1 x 1 image has no smaller level. The file is written for two levels throughout, so the
   // count itself has to be refused.
   cases.push_back({"BM8 of 2 levels for a 1 x 1", ".bm8", writeBm8Fixture(1, 1, 2, Bytes(2, 1)), bm8Error});

   const char* dbmError = "GBitmap::readStream - ";
   const Bytes goodDbm = writeDbmFixture(GBitmap::RGBA, 2, 2, 2, Bytes(20, 1));
   // The sizes come after the pixels: width at 12 + 20 = 32, height at 36 and the mip count at 40.
   // The level offsets start at 44, so mipCountAt + 8 below is the second one, 16 in a good file.
   const size_t mipCountAt = dbmSizesOffset(20) + 8;
   cases.push_back({"DBM mip count 0", ".dbm", withU32(goodDbm, mipCountAt, 0), dbmError});
   cases.push_back({"DBM mip count 13", ".dbm", withU32(goodDbm, mipCountAt, 13), dbmError});
   // The chain of 2 x 2 and 1 x 1 RGBA takes 20 bytes; here the byte size field and the data agree
   // on 24, and just the chain disagrees.
   cases.push_back({"DBM byte size off the chain", ".dbm", writeDbmFixture(GBitmap::RGBA, 2, 2, 2, Bytes(24, 1)),
                    dbmError});
   cases.push_back({"DBM offsets off the chain", ".dbm", withU32(goodDbm, mipCountAt + 8, 12), dbmError});
   cases.push_back({"DBM cut inside the pixels", ".dbm", cut(goodDbm, 20), dbmError});
   // Offset 8 is the byte size, which comes before the pixels, so the reader meets the claim
   // before it has seen the dimensions.
   cases.push_back({"DBM byte size past the file", ".dbm", withU32(goodDbm, 8, 0x7FFFFFFF), dbmError});
   const Bytes palettedDbm = writeDbmFixture(GBitmap::Paletted, 2, 2, 1, Bytes(4, 1));
   cases.push_back({"DBM of format 0 with the palette cut", ".dbm", cut(palettedDbm, palettedDbm.size() - 100),
                    dbmError});

   const char* gifError = "GBitmap::readGif - ";
   GifFixture gif;
   gif.screenWidth = 16;
   gif.screenHeight = 16;
   gif.globalColors = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
   gif.extensionFirst = true;
   // Random indices hardly compress: 256 of 2 bits need about 64 bytes, so the cut of 40 bytes
   // below ends inside the LZW data.
   Bytes indices = noise(256, 5);
   for (U8& index : indices)
      index &= 3;
   gif.images = {gifImage(16, 16, indices)};
   const Bytes goodGif = writeGifFixture(gif);
   // In a GIF the screen width is at offset 6 and the height at 8, both little-endian.
   cases.push_back({"GIF screen of 0 x 0", ".gif", withU16(withU16(goodGif, 6, 0), 8, 0), gifError});
   cases.push_back({"GIF screen of 20000 x 20000", ".gif", withU16(withU16(goodGif, 6, 20000), 8, 20000), gifError});
   cases.push_back({"GIF without colour table", ".gif", handMadeGif(0, false), gifError});
   GifFixture empty = gif;
   empty.images.clear();
   cases.push_back({"GIF ending before any image", ".gif", writeGifFixture(empty), gifError});
   // Header 6, screen 7, table 12, then the extension's introducer, code and
   // its first block's length.
   cases.push_back({"GIF extension cut short", ".gif", cut(goodGif, 6 + 7 + 12 + 4), gifError});
   cases.push_back({"GIF LZW data cut short", ".gif", cut(goodGif, goodGif.size() - 40), gifError});

   const char* jpegError = "GBitmap::readJpeg - ";
   const Bytes goodJpeg = writeJpegFixture(16, 16, 3, JCS_RGB, noise(16 * 16 * 3, 9));
   const size_t scan = findJpegMarker(goodJpeg, 0xDA);
   // The segment length is big-endian and counts its own two bytes, so this is the first byte of
   // coded data: the cut keeps the whole header and no pixel data.
   const size_t scanHeader = scan + 2 + ((size_t(goodJpeg[scan + 2]) << 8) | goodJpeg[scan + 3]);
   cases.push_back({"JPEG cut after the header", ".jpg", cut(goodJpeg, scanHeader), jpegError});
   cases.push_back({"JPEG in CMYK", ".jpg", writeJpegFixture(8, 8, 4, JCS_CMYK, noise(8 * 8 * 4, 3)), jpegError});
   // After the 0xC0 marker come two bytes of length and one of precision, so the height is at + 5
   // and the width at + 7.
   const size_t frame = findJpegMarker(goodJpeg, 0xC0);
   cases.push_back({"JPEG of 65000 x 65000", ".jpg",
                    withBigU16(withBigU16(goodJpeg, frame + 5, 65000), frame + 7, 65000), jpegError});
   Bytes badHuffman = goodJpeg;
   // After the marker, length and table id this is the count of 1-bit codes. No more than two can
   // exist, so 255 can't form a table.
   badHuffman.at(findJpegMarker(goodJpeg, 0xC4) + 5) = 255;
   cases.push_back({"JPEG with a damaged Huffman table", ".jpg", badHuffman, jpegError});

   const char* pngError = "Error reading PNG file:\n ";
   const Bytes goodPng = writePngFixture(png(16, 16, PNG_COLOR_TYPE_RGB, noise(16 * 16 * 3, 4)));
   Bytes badSignature = goodPng;
   badSignature[1] = 'Q';
   cases.push_back({"PNG with a bad signature", ".png", badSignature, pngError});
   Bytes badCrc = goodPng;
   // The signature takes 8 bytes, length and type 8 and the IHDR data 13, so the CRC starts at 29.
   // The XOR makes sure that the byte changes.
   badCrc[29] ^= 0x55;
   cases.push_back({"PNG with a wrong IHDR CRC", ".png", badCrc, pngError});
   // The eight bytes are width and height, big-endian: 0x000186A0 is 100000. The CRC is made to
   // match, so the size is what gets refused.
   cases.push_back({"PNG of 100000 x 1", ".png", withPngChunkData(goodPng, "IHDR", 0, {0, 1, 0x86, 0xA0, 0, 0, 0, 1}),
                    pngError});
   const size_t data = findPngChunk(goodPng, "IDAT");
   // Keeps the chunk's 8-byte header and 32 bytes of its data, so the file ends before the length
   // it claims.
   cases.push_back({"PNG with IDAT cut short", ".png", cut(goodPng, data + 40), pngError});
   // 0x78, 0x9C is a valid zlib header; the 0xFF after it asks for a deflate block of the reserved
   // type 3. With the CRC right, the error comes from decompressing.
   cases.push_back({"PNG with bad zlib data", ".png", withPngChunkData(goodPng, "IDAT", 0, {0x78, 0x9C, 0xFF, 0xFF}),
                    pngError});
   cases.push_back({"PNG holding JPEG bytes", ".png", goodJpeg, pngError});
   return cases;
}

TEST(ImageReadersTest, CraftedFilesGiveOneErrorLineAndNoBitmap)
{
   for (const CraftedCase& c : craftedCases())
   {
      SCOPED_TRACE(c.name);
      // Taken before the read and compared after it: a refusal must also give back whatever frame
      // memory the reader took on its way.
      const U32 top = FrameAllocator::getTop();
      OutputCapture capture;
      EXPECT_EQ(nullptr, createFrom(c.extension, c.file));
      EXPECT_EQ(top, FrameAllocator::getTop());
      // Must stop on another count, since the lines below index the first entry.
      ASSERT_EQ(1u, capture.lines().size());
      EXPECT_EQ(ConsoleLogError, capture.lines()[0].level);
      // find returns 0 only when the text begins with errorStart, so an error from another reader
      // doesn't pass.
      EXPECT_EQ(0u, capture.lines()[0].text.find(c.errorStart)) << capture.lines()[0].text;
   }
}

// --- Chunk lengths -----------------------------------------------------------

// A PNG chunk: length, type, data and CRC.
Bytes pngChunk(const char* type, const Bytes& data)
{
   Bytes chunk;
   for (int shift = 24; shift >= 0; shift -= 8)
      chunk.push_back(U8(data.size() >> shift));
   chunk.insert(chunk.end(), type, type + 4);
   chunk.insert(chunk.end(), data.begin(), data.end());
   // Starts at offset 4, since the CRC leaves the length field out.
   const U32 crc = U32(crc32(crc32(0, nullptr, 0), &chunk[4], uInt(4 + data.size())));
   for (int shift = 24; shift >= 0; shift -= 8)
      chunk.push_back(U8(crc >> shift));
   return chunk;
}

// The signature and header of a 1 x 1 PNG, then a chunk header claiming
// 2^31 - 1 bytes and three of them: 44 bytes.
Bytes shortFileClaimingTwoGigabytes(const char* type)
{
   const Bytes good = writePngFixture(png(1, 1, PNG_COLOR_TYPE_RGB, Bytes(3, 1)));
   // An RGB fixture without extras has IDAT right after IHDR, so this keeps 8 + 25 = 33 bytes; the
   // claim, the type and "abc" make it 44.
   Bytes file(good.begin(), good.begin() + long(findPngChunk(good, "IDAT")));
   file.insert(file.end(), {0x7F, 0xFF, 0xFF, 0xFF});
   file.insert(file.end(), type, type + 4);
   file.insert(file.end(), {'a', 'b', 'c'});
   return file;
}

// A good PNG with a text chunk of that many bytes before its image data.
Bytes withTextChunkOf(size_t bytes)
{
   const Bytes good = writePngFixture(png(1, 1, PNG_COLOR_TYPE_RGB, Bytes(3, 1)));
   // A tEXt chunk starts with a keyword and a zero byte. These 8 bytes count in the requested
   // size, and the rest is filled with 'x'.
   Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
   text.resize(bytes, 'x');
   const Bytes chunk = pngChunk("tEXt", text);
   Bytes file = good;
   file.insert(file.begin() + long(findPngChunk(good, "IDAT")), chunk.begin(), chunk.end());
   return file;
}

// In a child of the test: the address space capped at that many MiB above
// what the test already has (not under AddressSanitizer, whose shadow memory
// the cap would take away), the file read as "huge" with the extension, its
// lines printed to stderr; exits 0 when it was refused with one error line.
[[noreturn]] void readUnderMemoryCap(const Bytes& file, const char* extension = ".png", U32 capMiB = 256)
{
#if !defined(__SANITIZE_ADDRESS__)
   size_t pages = 0;
   // The first number in statm is the size of the whole address space in pages, the quantity
   // RLIMIT_AS limits.
   std::ifstream("/proc/self/statm") >> pages;
   const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(capMiB) << 20);
   const rlimit limit = {cap, cap};
   setrlimit(RLIMIT_AS, &limit);
#endif
   OutputCapture capture;
   bool refused;
   {
      const std::string fileName = std::string("huge") + extension;
      // Gives the reader the name that shows in its error lines, such as "huge.png"; it must stay
      // in scope during the read.
      BitmapFileName name(fileName.c_str());
      refused = createFrom(extension, file) == nullptr;
   }
   // The capture holds the lines back, and the parent's EXPECT_EXIT can match only what the child
   // writes to stderr.
   for (const CapturedLine& line : capture.lines())
      std::fprintf(stderr, "[%s]\n", line.text.c_str());
   const bool oneError = capture.lines().size() == 1 && capture.lines()[0].level == ConsoleLogError;
   std::exit(refused && oneError ? 0 : 1);
}

TEST(ImageReadersTest, PngChunksLongerThanTheFileOrTheLimitAreRefusedBeforeTheirMemoryIsTaken)
{
   const struct
   {
      const char* name;
      Bytes file;
      const char* line;
   } cases[] = {
      {"tEXt of 2^31 - 1 bytes in 44", shortFileClaimingTwoGigabytes("tEXt"),
       "huge.png: chunk tEXt claims 2147483647 bytes, more than the file holds"},
      {"iCCP of 2^31 - 1 bytes in 44", shortFileClaimingTwoGigabytes("iCCP"),
       "huge.png: chunk iCCP claims 2147483647 bytes, more than the file holds"},
      {"zTXt of 2^31 - 1 bytes in 44", shortFileClaimingTwoGigabytes("zTXt"),
       "huge.png: chunk zTXt claims 2147483647 bytes, more than the file holds"},
      {"tEXt of 9 MiB that is there", withTextChunkOf(9 << 20),
       "huge.png: chunk tEXt of 9437184 bytes is larger than 8 MiB"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      // The cap and the exit stay in the child process. The escaped bracket at the front and the
      // one at the end match the "[%s]" print, so the line must hold this text and nothing more.
      EXPECT_EXIT(readUnderMemoryCap(c.file), testing::ExitedWithCode(0),
                  std::string("\\[Error reading PNG file:\n ") + c.line + "]");
   }
   // An 8 MiB text chunk is within the limit.
   OutputCapture capture;
   // Exactly 8 MiB must load and 9 MiB above must not, so the limit itself is allowed. This read
   // runs in the test process, without a cap.
   EXPECT_NE(nullptr, createFrom(".png", withTextChunkOf(8 << 20)));
   EXPECT_TRUE(capture.lines().empty());
}

// A GIF of a few hundred bytes whose screen claims 8000 x 8000 pixels (183
// MiB) and whose image data runs out: refused before the screen is made.
TEST(ImageReadersTest, AGifWhoseDataRunsOutIsRefusedBeforeItsScreenIsMade)
{
   GifFixture gif;
   gif.screenWidth = 8000;
   gif.screenHeight = 8000;
   gif.globalColors = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
   Bytes indices = noise(64 * 64, 3);
   for (U8& index : indices)
      index &= 3;
   gif.images = {gifImage(64, 64, indices)};
   const Bytes whole = writeGifFixture(gif);
   // Half the file ends inside the image data, since the 4096 random indices take most of it.
   const Bytes file(whole.begin(), whole.begin() + long(whole.size() / 2));
   // The screen would need 8000 x 8000 x 3 = 192,000,000 bytes, far above the 64 MiB allowed here,
   // so making it before the data is checked would fail for lack of memory.
   EXPECT_EXIT(readUnderMemoryCap(file, ".gif", 64), testing::ExitedWithCode(0),
               "\\[GBitmap::readGif - huge.gif: ");
}

// --- Mutations ---------------------------------------------------------------

Bytes mutate(const Bytes& file, std::mt19937& random)
{
   Bytes mutated = file;
   switch (random() % 3)
   {
   case 0:
      // Overwrites one to four bytes. The file must not be empty here or in the next case, as its
      // size is a divisor.
      for (U32 changes = 1 + random() % 4; changes > 0; --changes)
         mutated[random() % mutated.size()] = U8(random());
      break;
   case 1:
      // Cuts at any length from 0 to one byte less than the file has, so an empty file is
      // possible.
      mutated.resize(random() % mutated.size());
      break;
   default:
   {
      // The + 1 lets the one to eight new bytes also go after the end. In front of it they shift
      // what follows, which puts later offsets and lengths out of step.
      const size_t at = random() % (mutated.size() + 1);
      const Bytes inserted = noise(1 + random() % 8, U32(random()));
      mutated.insert(mutated.begin() + long(at), inserted.begin(), inserted.end());
      break;
   }
   }
   return mutated;
}

TEST(ImageReadersTest, MutatedFilesNeverCrashNorGiveABlockThatLies)
{
   GifFixture gif;
   gif.screenWidth = 8;
   gif.screenHeight = 4;
   // A nonzero background, used by some of the pixels, takes the damaged files through the RGBA
   // path.
   gif.background = 2;
   gif.globalColors = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
   Bytes indices = noise(32, 2);
   for (U8& index : indices)
      index &= 3;
   gif.images = {gifImage(8, 4, indices)};
   gif.images[0].interlaced = true;
   PngFixture palettePng = png(8, 4, PNG_COLOR_TYPE_PALETTE, Bytes(32, 1));
   palettePng.palette = {{1, 2, 3}, {4, 5, 6}};
   palettePng.paletteAlpha = {7};
   // Random bytes as indices against a table of 16 colours, so many lie past it even before any
   // damage.
   BmpFixture palettedBmp = bmp(5, 3, 8, noise(15, 6));
   palettedBmp.colorsUsed = 16;
   palettedBmp.colorTable = noise(64, 8);
   const std::pair<const char*, Bytes> seeds[] = {
      {".png", writePngFixture(png(8, 4, PNG_COLOR_TYPE_RGB_ALPHA, noise(128, 1)))},
      {".png", writePngFixture(palettePng)},
      {".jpg", writeJpegFixture(8, 8, 3, JCS_RGB, noise(192, 3))},
      {".gif", writeGifFixture(gif)},
      {".bmp", writeBmpFixture(bmp(3, 2, 24, noise(18, 4)))},
      {".bmp", writeBmpFixture(palettedBmp)},
      {".bm8", writeBm8Fixture(4, 4, 3, noise(21, 5))},
      {".dbm", writeDbmFixture(GBitmap::RGB, 4, 2, 3, noise(33, 7))},
   };
   // One generator runs through all seeds, so a mutation depends on every draw before it: adding
   // or moving a seed changes the ones after, and repeating a failure means running the loop from
   // the start.
   std::mt19937 random(25);
   for (const auto& seed : seeds)
   {
      SCOPED_TRACE(seed.first);
      // The undamaged file must load, or its mutations would mostly test a file that was bad from
      // the start.
      ASSERT_NE(nullptr, createFrom(seed.first, seed.second));
      U32 loaded = 0;
      for (int i = 0; i < 2000; ++i)
      {
         const Bytes mutated = mutate(seed.second, random);
         OutputCapture quiet;
         const std::unique_ptr<GBitmap> bitmap = createFrom(seed.first, mutated);
         // A refusal is a good result here, whatever it logged; only bitmaps that were made are
         // checked.
         if (!bitmap)
            continue;
         ++loaded;
         ASSERT_NE(nullptr, bitmap->pixels);
         // Uses the bitmap's own fields, since damage may change the dimensions in a legal way;
         // the block must then match what the bitmap now claims.
         ASSERT_EQ(GBitmap::chainByteSize(bitmap->width, bitmap->height, bitmap->bytesPerPixel, bitmap->mipCount),
                   bitmap->byteSize)
            << "mutation " << i;
      }
      // If no mutation loaded, the checks on the block never ran and the test would pass without
      // proving anything.
      EXPECT_GT(loaded, 0u);
   }
}
} // namespace
