// The upload side of textures without a display: the padded and
// palette-expanded copy byte for byte, the chain built on a padded image, and
// the format table over every bitmap format and setting.
#include "dgl/textureUpload.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Copies one level as a single run of width x height x bytesPerPixel bytes, with no gap between
// rows, so a whole level can be compared with a list.
std::vector<U8> levelPixels(const GBitmap& bitmap, U32 level = 0)
{
   const U8* bits = bitmap.getBits(level);
   return std::vector<U8>(bits, bits + size_t(bitmap.getWidth(level)) * bitmap.getHeight(level) * bitmap.bytesPerPixel);
}

// The added texels copy the nearest edge texel instead of being black or unset, so filtering at
// the border of the picture does not blend in a foreign colour.
TEST(TextureUploadTest, PaddingRepeatsTheLastColumnAndRow)
{
   GBitmap source(3, 2, false, GBitmap::RGB);
   const U8 pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
   std::memcpy(source.getBits(), pixels, sizeof(pixels));
   ASSERT_TRUE(needsUploadCopy(source));

   const std::unique_ptr<GBitmap> copy = makeUploadCopy(source);
   ASSERT_TRUE(copy);
   EXPECT_EQ(GBitmap::RGB, copy->format);
   EXPECT_EQ(4u, copy->getWidth());
   EXPECT_EQ(2u, copy->getHeight());
   // The copy has its base level only. Smaller levels are made afterwards by calling buildMipChain
   // on it.
   EXPECT_EQ(1u, copy->mipCount);
   // The 3x2 image becomes 4x2: the first row repeats its last pixel 7, 8, 9 and the second row
   // repeats 16, 17, 18.
   const std::vector<U8> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 16, 17, 18};
   EXPECT_EQ(expected, levelPixels(*copy));

   // A width of 1 is already a power of two, so only the height grows, from 3 to 4, and the last
   // row, 30, appears twice.
   GBitmap column(1, 3, false, GBitmap::Alpha);
   const U8 alphas[] = {10, 20, 30};
   std::memcpy(column.getBits(), alphas, sizeof(alphas));
   const std::unique_ptr<GBitmap> paddedColumn = makeUploadCopy(column);
   ASSERT_TRUE(paddedColumn);
   EXPECT_EQ((std::vector<U8>{10, 20, 30, 30}), levelPixels(*paddedColumn));
}

// The 2x2 size would need no padding, so it is the palette alone that calls for a copy here.
TEST(TextureUploadTest, PalettedBitmapsExpandThroughTheirPalette)
{
   // Type 0 gives an RGB image and drops the alpha of the palette colours; type 1 gives RGBA and
   // keeps it.
   for (U32 paletteType : {0u, 1u})
   {
      SCOPED_TRACE(paletteType);
      GBitmap source(2, 2, false, GBitmap::Paletted);
      // 255 reaches the last palette colour and would go wrong if an index were read as a signed
      // byte.
      const U8 indices[] = {0, 1, 2, 255};
      std::memcpy(source.getBits(), indices, sizeof(indices));
      source.palette = std::make_unique<GPalette>();
      source.palette->paletteType = paletteType;
      // The four channels of each colour differ, so a swapped or skipped channel changes the
      // expected bytes.
      source.palette->colors[0] = ColorI(10, 11, 12, 13);
      source.palette->colors[1] = ColorI(20, 21, 22, 23);
      source.palette->colors[2] = ColorI(30, 31, 32, 33);
      source.palette->colors[255] = ColorI(250, 251, 252, 253);
      ASSERT_TRUE(needsUploadCopy(source));

      const std::unique_ptr<GBitmap> copy = makeUploadCopy(source);
      ASSERT_TRUE(copy);
      EXPECT_FALSE(copy->palette);
      if (paletteType == 0)
      {
         EXPECT_EQ(GBitmap::RGB, copy->format);
         EXPECT_EQ((std::vector<U8>{10, 11, 12, 20, 21, 22, 30, 31, 32, 250, 251, 252}), levelPixels(*copy));
      }
      else
      {
         EXPECT_EQ(GBitmap::RGBA, copy->format);
         EXPECT_EQ((std::vector<U8>{10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33, 250, 251, 252, 253}),
                   levelPixels(*copy));
      }
   }

   // Without a palette there is nothing to look the indices up in. The result is null, so a caller
   // has to check it before use.
   GBitmap withoutPalette(2, 2, false, GBitmap::Paletted);
   EXPECT_FALSE(makeUploadCopy(withoutPalette));
}

// A copy is needed as soon as one side is not a power of two. A side of 1 counts as one, and an
// existing mip chain makes no difference.
TEST(TextureUploadTest, PowerOfTwoImagesUploadAsTheyAre)
{
   EXPECT_FALSE(needsUploadCopy(GBitmap(256, 1, false, GBitmap::RGBA)));
   EXPECT_FALSE(needsUploadCopy(GBitmap(1, 1, true, GBitmap::Alpha)));
   EXPECT_TRUE(needsUploadCopy(GBitmap(256, 3, false, GBitmap::RGBA)));
   EXPECT_TRUE(needsUploadCopy(GBitmap(300, 256, false, GBitmap::RGB)));
}

// The chain is built on the padded copy, not on the source, so its levels halve evenly from
// 512x256 down to 1x1.
TEST(TextureUploadTest, APaddedImageGetsAWholeChain)
{
   GBitmap source(300, 200, false, GBitmap::RGB);
   // One value everywhere: averaging equal bytes gives the same byte, so any texel that was left
   // unset in the padding or in a level would stand out.
   std::memset(source.getBits(), 0x40, source.byteSize);
   std::unique_ptr<GBitmap> copy = makeUploadCopy(source);
   ASSERT_TRUE(copy);
   copy->buildMipChain(false);

   // 512 is 2 to the 9th, so halving down to 1 takes nine steps and gives ten levels.
   ASSERT_EQ(10u, copy->mipCount);
   for (U32 level = 0; level < copy->mipCount; ++level)
   {
      SCOPED_TRACE(level);
      EXPECT_EQ(512u >> level, copy->getWidth(level));
      // The shorter side reaches 1 at level 8. At level 9 the shift gives 0, so the height is held
      // at 1.
      EXPECT_EQ(std::max(1u, 256u >> level), copy->getHeight(level));
      const std::vector<U8> bytes = levelPixels(*copy, level);
      EXPECT_EQ(std::vector<U8>(bytes.size(), 0x40), bytes);
   }
}

// One row of the format table. The palette type is used only when the format is Paletted, and
// withMips is passed to the bitmap's constructor.
struct FormatCase
{
   GBitmap::BitmapFormat format;
   U32 paletteType;
   bool withMips;
   TextureFormatSettings settings;
   GLTextureFormats expected;
};

TEST(TextureUploadTest, FormatsFollowTheBitmapAndTheSettings)
{
   const TextureFormatSettings plain;
   // The three flags are, in order, compression allowed, compression usable and 16-bit forced.
   const TextureFormatSettings compress{true, true, false};
   const TextureFormatSettings compressUnusable{true, false, false};
   const TextureFormatSettings sixteen{false, false, true};
   const TextureFormatSettings compressAndSixteen{true, true, true};
   // Compression needs both of its flags and a mip chain, and then wins over 16 bits. With all
   // flags set, RGB with mips is compressed, but without mips it falls back to GL_RGB5. Intensity,
   // Alpha, RGB565 and Luminance keep their format even with all flags set. A paletted image is
   // treated as the RGB or RGBA image it expands to.
   const FormatCase cases[] = {
      {GBitmap::Intensity, 0, false, plain, {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_INTENSITY}},
      {GBitmap::Intensity, 0, true, compressAndSixteen, {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_INTENSITY}},
      {GBitmap::RGB, 0, false, plain, {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8}},
      {GBitmap::RGB, 0, false, compress, {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8}},
      {GBitmap::RGB, 0, true, compress, {GL_RGB, GL_UNSIGNED_BYTE, GL_COMPRESSED_RGB_ARB}},
      {GBitmap::RGB, 0, true, compressUnusable, {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8}},
      {GBitmap::RGB, 0, true, sixteen, {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB5}},
      {GBitmap::RGB, 0, true, compressAndSixteen, {GL_RGB, GL_UNSIGNED_BYTE, GL_COMPRESSED_RGB_ARB}},
      {GBitmap::RGB, 0, false, compressAndSixteen, {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB5}},
      {GBitmap::RGBA, 0, false, plain, {GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8}},
      {GBitmap::RGBA, 0, true, compress, {GL_RGBA, GL_UNSIGNED_BYTE, GL_COMPRESSED_RGBA_ARB}},
      {GBitmap::RGBA, 0, false, sixteen, {GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA4}},
      {GBitmap::Alpha, 0, true, compressAndSixteen, {GL_ALPHA, GL_UNSIGNED_BYTE, GL_ALPHA}},
      {GBitmap::RGB565, 0, true, compressAndSixteen, {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB}},
      {GBitmap::RGB5551, 0, false, plain, {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB5_A1}},
      {GBitmap::Luminance, 0, true, compressAndSixteen, {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE}},
      {GBitmap::Paletted, 0, false, plain, {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8}},
      {GBitmap::Paletted, 0, false, sixteen, {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB5}},
      {GBitmap::Paletted, 1, false, plain, {GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8}},
      {GBitmap::Paletted, 1, false, sixteen, {GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA4}},
   };
   for (const FormatCase& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "format " << c.format << " palette " << c.paletteType << " mips "
                                      << c.withMips << " compress " << c.settings.allowCompression
                                      << c.settings.compressionUsable << " 16-bit " << c.settings.force16Bit);
      GBitmap bitmap(4, 4, c.withMips, c.format);
      // The palette type decides between RGB and RGBA, so a paletted bitmap needs a palette before
      // its format is chosen.
      if (c.format == GBitmap::Paletted)
      {
         bitmap.palette = std::make_unique<GPalette>();
         bitmap.palette->paletteType = c.paletteType;
      }
      const GLTextureFormats formats = chooseGLFormats(bitmap, c.settings);
      EXPECT_EQ(c.expected.format, formats.format);
      EXPECT_EQ(c.expected.type, formats.type);
      EXPECT_EQ(c.expected.internalFormat, formats.internalFormat);
   }
}

// One source format with the raw bytes of a pixel, the 16-bit word that pixel must become, and the
// formats that go with it.
struct SixteenBitCase
{
   const char* name;
   GBitmap::BitmapFormat format;
   U32 paletteType;
   std::vector<U8> pixel;
   // Zero when the level goes up as its own bytes.
   U16 word;
   GLTextureFormats expected;
};

// Only RGB, RGBA (a paletted image expanded to them included) and Alpha levels
// take the 16-bit form; every other format goes up as its own bytes, never
// read as wider pixels than it has.
TEST(TextureUploadTest, TheSixteenBitFormAppliesToColourAndAlphaLevelsOnly)
{
   // RGB packs 5, 6 and 5 bits, so full red is 0xF800. RGBA keeps the upper four bits of each
   // channel: 0x10, 0x20, 0x30, 0x40 become 0x1234. Alpha becomes white with its own upper bits
   // last, so 0x80 gives 0xFFF8.
   const SixteenBitCase cases[] = {
      {"RGB", GBitmap::RGB, 0, {0xFF, 0x00, 0x00}, 0xF800, {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB}},
      {"RGBA", GBitmap::RGBA, 0, {0x10, 0x20, 0x30, 0x40}, 0x1234, {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, GL_RGBA}},
      {"Alpha", GBitmap::Alpha, 0, {0x80}, 0xFFF8, {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, GL_RGBA}},
      {"Paletted RGB", GBitmap::Paletted, 0, {7}, 0xF800, {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB}},
      {"Paletted RGBA", GBitmap::Paletted, 1, {7}, 0x1234, {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, GL_RGBA}},
      {"Intensity", GBitmap::Intensity, 0, {0x64}, 0, {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_INTENSITY}},
      {"Luminance", GBitmap::Luminance, 0, {0x42}, 0, {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE}},
      {"RGB565", GBitmap::RGB565, 0, {0x0F, 0xF8}, 0, {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB}},
      {"RGB5551", GBitmap::RGB5551, 0, {0x1F, 0xF8}, 0, {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB5_A1}},
   };
   // The settings stay at their defaults, so the 16-bit form comes from the bitmap's own
   // prefer16Bit and not from force16Bit.
   const TextureFormatSettings settings;
   for (const SixteenBitCase& c : cases)
   {
      SCOPED_TRACE(c.name);
      GBitmap source(2, 1, false, c.format);
      source.prefer16Bit = true;
      // Two equal pixels: the second word is right only if the conversion steps by the true pixel
      // size of the format.
      for (U32 x = 0; x < 2; ++x)
         std::memcpy(source.pixelAddress(x, 0), c.pixel.data(), c.pixel.size());
      if (c.format == GBitmap::Paletted)
      {
         source.palette = std::make_unique<GPalette>();
         source.palette->paletteType = c.paletteType;
         // 7 is the index stored in both pixels. The colours match the plain RGB and RGBA rows, so
         // the same words must come out after expansion.
         source.palette->colors[7] = c.paletteType ? ColorI(0x10, 0x20, 0x30, 0x40) : ColorI(0xFF, 0, 0, 0xFF);
      }
      // Declared outside the condition because levels may refer to it, and the upload may point
      // into its pixels, until the end of the round.
      std::unique_ptr<GBitmap> copy;
      // A 2x1 image needs no padding, so only the paletted rows take this path. The copy has to
      // carry prefer16Bit over from its source, or their words would be missing.
      if (needsUploadCopy(source))
         copy = makeUploadCopy(source);
      const GBitmap& levels = copy ? *copy : source;

      const LevelUpload upload = prepareLevel(levels, 0, settings);
      EXPECT_EQ(c.expected.format, upload.formats.format);
      EXPECT_EQ(c.expected.type, upload.formats.type);
      EXPECT_EQ(c.expected.internalFormat, upload.formats.internalFormat);
      EXPECT_EQ(2u, upload.width);
      EXPECT_EQ(1u, upload.height);
      if (c.word)
      {
         ASSERT_TRUE(upload.words);
         EXPECT_EQ(c.word, upload.words[0]);
         EXPECT_EQ(c.word, upload.words[1]);
      }
      else
      {
         EXPECT_FALSE(upload.words);
         // Without words the upload points straight at the level's own bits, so the bitmap has to
         // live as long as the upload is in use.
         EXPECT_EQ(levels.getBits(0), upload.pixels);
      }

      // Without the preference every format goes up as its own bytes.
      GBitmap wide(2, 1, false, c.format == GBitmap::Paletted ? GBitmap::RGB : c.format);
      // prefer16Bit is left unset on this bitmap. The paletted rows use an RGB one, because a
      // paletted image is expanded before its levels are prepared.
      const LevelUpload plain = prepareLevel(wide, 0, settings);
      EXPECT_FALSE(plain.words);
      EXPECT_EQ(wide.getBits(0), plain.pixels);
   }
}

TEST(TextureUploadTest, EachMipLevelTakesTheSixteenBitFormAtItsOwnSize)
{
   GBitmap source(4, 4, false, GBitmap::RGBA);
   std::memset(source.getBits(), 0x80, source.byteSize);
   // The preference is set once on the bitmap and has to hold for the levels built after it too.
   source.prefer16Bit = true;
   source.buildMipChain(false);
   ASSERT_EQ(3u, source.mipCount);
   // Level 2 of a 4x4 image is 1x1, so the size must come from the level asked for and not from
   // the base.
   const LevelUpload smallest = prepareLevel(source, 2, TextureFormatSettings());
   EXPECT_EQ(1u, smallest.width);
   EXPECT_EQ(1u, smallest.height);
   ASSERT_TRUE(smallest.words);
   // Averaging leaves every byte at 0x80, and the upper four bits of each channel are 8.
   EXPECT_EQ(0x8888, smallest.words[0]);
}
} // namespace
