// Textures in a real context on Xvfb with Mesa's software renderer: the
// padded level 0 of an image whose sides aren't powers of two, the bytes each
// bitmap format lands as, the whole chain of a mipmapped kind, and the texel
// count. The window is opened as the canvas's creation will open it.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Installs small bitmaps through TextureManager and then asks GL itself what came of them: texels
// through readLevel, sizes, internal formats, filters and wrapping through the glGet calls. Those
// calls answer for the bound texture, so each query follows a readLevel or a glBindTexture.
// mTexels is the running count of texels held, compared around installs, releases and flushes.
// Tests that write $pref::OpenGL settings write "0" back when done, so that later tests don't
// inherit them.
class TexturesOnDesktop : public OpenGLWindowFixture
{
protected:
   // Level of the bound texture read back as RGBA bytes.
   static std::vector<U8> readLevel(const TextureRef& texture, GLint level, GLint& width, GLint& height)
   {
      // The binding outlasts the call, and several tests rely on that: they query filters or the
      // internal format straight after readLevel without binding again.
      glBindTexture(GL_TEXTURE_2D, texture.glName());
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
      // A level GL doesn't have reports sides of 0 and gives an empty vector, so callers check a
      // size before looking at texels. RGBA rows are multiples of 4 bytes, so GL's default pack
      // alignment adds no padding and texel (x, y) starts at byte (y * width + x) * 4.
      std::vector<U8> bytes(size_t(std::max(width, 0)) * std::max(height, 0) * 4);
      glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
      return bytes;
   }

};

// The length of pixel is taken as the bytes per pixel, so it has to match the format: 1 for Alpha
// or Paletted, 2 for the 16-bit formats, 3 for RGB, 4 for RGBA. The tests pass the result on to
// TextureManager and don't delete it themselves.
GBitmap* filledBitmap(U32 width, U32 height, GBitmap::BitmapFormat format, std::vector<U8> pixel)
{
   GBitmap* bitmap = new GBitmap(width, height, false, format);
   // The pixels are written as one run, without regard to rows: pixel 5 of an RGB bitmap goes to
   // byte 15.
   for (U32 i = 0; i < width * height; ++i)
      std::memcpy(bitmap->getBits() + size_t(i) * pixel.size(), pixel.data(), pixel.size());
   return bitmap;
}

TEST_F(TexturesOnDesktop, AnImageIsPaddedToPowerOfTwoSidesByRepeatingItsEdges)
{
   // Neither side is a power of two, so both directions need padding: 300 grows to 512 and 200 to
   // 256.
   GBitmap* bitmap = new GBitmap(300, 200, false, GBitmap::RGB);
   for (U32 y = 0; y < 200; ++y)
      for (U32 x = 0; x < 300; ++x)
      {
         // Neighbouring columns and rows differ, so padding copied from the wrong one would show.
         // Red wraps at 256: column 299 holds 299 - 256 = 43.
         U8* pixel = bitmap->pixelAddress(x, y);
         pixel[0] = U8(x);
         pixel[1] = U8(y);
         pixel[2] = U8(x + y);
      }
   TextureRef texture(TextureManager::installBitmap(nullptr, bitmap, PlainTexture, false));
   ASSERT_NE(0u, texture.glName());
   // The entry keeps the image's own width beside the padded one.
   EXPECT_EQ(300u, texture.entry()->bitmapWidth);
   EXPECT_EQ(512u, texture.entry()->texWidth);

   GLint width = 0, height = 0;
   const std::vector<U8> level = readLevel(texture, 0, width, height);
   ASSERT_EQ(512, width);
   ASSERT_EQ(256, height);
   auto texel = [&](U32 x, U32 y) { return std::vector<U8>(&level[(y * 512 + x) * 4], &level[(y * 512 + x) * 4 + 4]); };
   // Column 400 lies in the padding to the right of the image, which must repeat column 299 in the
   // first, a middle and the last image row.
   for (U32 row : {0u, 57u, 199u})
      EXPECT_EQ(texel(299, row), texel(400, row)) << row;
   // The rows below the image, 200 to 255, repeat row 199.
   EXPECT_EQ(texel(123, 199), texel(123, 255));
   // An inner texel is neither moved nor scaled by the padding: x = 43, y = 57, and their sum 100.
   // RGB has no alpha, so GL gives 255.
   EXPECT_EQ((std::vector<U8>{43, 57, 100, 255}), texel(43, 57));
   // The count is of the padded level, 131072 texels, not of the image's 60000.
   EXPECT_EQ(512 * 256, mTexels);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   texture.release();
   EXPECT_EQ(0, mTexels);
}

TEST_F(TexturesOnDesktop, EachBitmapFormatLandsAsItsColour)
{
   // The 16-bit cases are words stored low byte first. 0x0F, 0xF8 is 0xF80F: red 31, green 0, blue
   // 15 of 31, which widens to 15 * 255 / 31 = 123. 0x1F, 0xF8 is 0xF81F: the same colours moved
   // up by a bit, with the lowest bit as an alpha of 1.
   const struct
   {
      const char* name;
      GBitmap* bitmap;
      std::vector<U8> rgba;
      GLint internalFormat;
   } cases[] = {
      // Luminance and intensity read back into red alone.
      {"Intensity", filledBitmap(2, 2, GBitmap::Intensity, {100}), {100, 0, 0, 255}, GL_INTENSITY},
      {"RGB565", filledBitmap(2, 2, GBitmap::RGB565, {0x0F, 0xF8}), {255, 0, 123, 255}, GL_RGB},
      {"RGB5551", filledBitmap(2, 2, GBitmap::RGB5551, {0x1F, 0xF8}), {255, 0, 123, 255}, GL_RGB5_A1},
      {"Alpha", filledBitmap(2, 2, GBitmap::Alpha, {77}), {0, 0, 0, 77}, GL_ALPHA},
      {"Luminance", filledBitmap(2, 2, GBitmap::Luminance, {66}), {66, 0, 0, 255}, GL_LUMINANCE},
      {"RGBA", filledBitmap(2, 2, GBitmap::RGBA, {1, 2, 3, 4}), {1, 2, 3, 4}, GL_RGBA8},
      {"Paletted RGB", filledBitmap(3, 2, GBitmap::Paletted, {5}), {10, 20, 30, 255}, GL_RGB8},
      {"Paletted RGBA", filledBitmap(3, 2, GBitmap::Paletted, {5}), {10, 20, 30, 40}, GL_RGBA8},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      if (c.bitmap->format == GBitmap::Paletted)
      {
         // The pixels hold only the index 5, so the colour comes from this palette, which has to
         // be in place before the install uploads the bitmap.
         c.bitmap->palette = std::make_unique<GPalette>();
         // The expected alpha picks the palette type. With type 0 the entry's alpha of 40 is
         // dropped and reads back as 255; with type 1 it is kept.
         c.bitmap->palette->paletteType = c.rgba[3] == 255 ? 0 : 1;
         c.bitmap->palette->colors[5] = ColorI(10, 20, 30, 40);
      }
      TextureRef texture(TextureManager::installBitmap(nullptr, c.bitmap, PlainTexture, false));
      ASSERT_NE(0u, texture.glName());
      GLint width = 0, height = 0;
      const std::vector<U8> level = readLevel(texture, 0, width, height);
      // Guards the iterator arithmetic below, which needs at least one texel. One is enough, as
      // the bitmap is a single colour.
      ASSERT_GE(level.size(), 4u);
      EXPECT_EQ(c.rgba, std::vector<U8>(level.begin(), level.begin() + 4));
      GLint internalFormat = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
      EXPECT_EQ(c.internalFormat, internalFormat);
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   }
}

TEST_F(TexturesOnDesktop, AMipmappedImageOfAnySizeIsComplete)
{
   TextureRef texture(
      TextureManager::installBitmap("held art", filledBitmap(300, 200, GBitmap::RGB, {9, 8, 7}), HeldTexture, false));
   ASSERT_NE(0u, texture.glName());
   GLint width = 0, height = 0;
   // 512 halves to 1 at level 9, while the height of 256 already reached 1 at level 8 and has to
   // stay there. Only the sides matter here, so the bytes are dropped.
   readLevel(texture, 9, width, height);
   EXPECT_EQ(1, width);
   EXPECT_EQ(1, height);
   // 512 >> 4 is 32. Averaging a single colour leaves it as it was, so the texels can be compared
   // exactly.
   const std::vector<U8> level = readLevel(texture, 4, width, height);
   EXPECT_EQ(32, width);
   EXPECT_EQ((std::vector<U8>{9, 8, 7, 255}), std::vector<U8>(level.begin(), level.begin() + 4));
   GLint minification = 0;
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
   EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, minification);
   // 512 x 256 down to 1 x 1.
   S32 chain = 0;
   // The height is held at 1 for the last step, where w is 1 and h / 2 would be 0. The sum runs
   // 131072 + 32768 + ... + 2 + 1 = 174763, and w reaching 0 ends the loop.
   for (U32 w = 512, h = 256; w >= 1; w /= 2, h = std::max(1u, h / 2))
      chain += S32(w * h);
   EXPECT_EQ(chain, mTexels);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   texture.release();
   // A texture of the held kind outlives its last TextureRef. clearHolds lets it go and returns
   // how many it dropped.
   EXPECT_EQ(1, TextureManager::clearHolds());
}
} // namespace

namespace
{
TEST_F(TexturesOnDesktop, AFlushGivesNewNamesAndTheSameTexels)
{
   std::vector<U32> events;
   // The listener writes through a pointer to the local vector, so it must be removed before the
   // test returns.
   const S32 key = TextureManager::addEventListener(
      [](U32 event, void* data) { static_cast<std::vector<U32>*>(data)->push_back(event); }, &events);
   GBitmap* sheet = filledBitmap(100, 20, GBitmap::Alpha, {0x55});
   // Three textures that a flush treats differently: one that can be uploaded again from its
   // bitmap, one that has no GL name to begin with, and one whose texels aren't brought back.
   TextureRef updatable(TextureManager::installUpdatableBitmap(nullptr, sheet, false));
   TextureRef unuploaded(
      TextureManager::installBitmap(nullptr, filledBitmap(4, 4, GBitmap::RGB, {1, 2, 3}), UnuploadedTexture, false));
   TextureRef generated(
      TextureManager::installBitmap(nullptr, filledBitmap(4, 4, GBitmap::RGB, {1, 2, 3}), PlainTexture, false));
   const U32 oldName = updatable.glName();
   ASSERT_NE(0u, oldName);
   ASSERT_NE(0u, generated.glName());
   EXPECT_EQ(0u, unuploaded.glName());
   GLint width = 0, height = 0;
   // A copy taken before the flush, to compare with what is uploaded after it.
   const std::vector<U8> before = readLevel(updatable, 0, width, height);
   const S32 texelsBefore = mTexels;
   // The 100 x 20 sheet is padded to 128 x 32 = 4096 texels and the generated texture adds 16. The
   // texture that wasn't uploaded adds none.
   EXPECT_EQ(128 * 32 + 4 * 4, texelsBefore);

   TextureManager::flush();
   // One flush raises exactly these three events, in this order.
   EXPECT_EQ((std::vector<U32>{TextureZombify, TextureBeginResurrect, TextureEndResurrect}), events);
   ASSERT_NE(0u, updatable.glName());
   EXPECT_EQ(before, readLevel(updatable, 0, width, height));
   EXPECT_EQ(0u, unuploaded.glName());
   // Its owner makes a generated texture again.
   EXPECT_EQ(0u, generated.glName());
   // The generated texture's 16 texels left the count with its name.
   EXPECT_EQ(128 * 32, mTexels);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   TextureManager::removeEventListener(key);
}
} // namespace

namespace
{
TEST_F(TexturesOnDesktop, ARefreshSendsTheChangedBitmapIntoTheSameTexture)
{
   // Both values of the setting must give the same texels, name and count.
   for (const char* disableSubImage : {"0", "1"})
   {
      SCOPED_TRACE(testing::Message() << "disableSubImage " << disableSubImage);
      Con::writeVariable("$pref::OpenGL::disableSubImage", disableSubImage);
      GBitmap* sheet = filledBitmap(100, 20, GBitmap::Alpha, {0x55});
      TextureRef texture(TextureManager::installUpdatableBitmap(nullptr, sheet, false));
      const U32 name = texture.glName();
      ASSERT_NE(0u, name);
      const S32 texels = mTexels;
      *sheet->pixelAddress(3, 2) = 0x99;
      *sheet->pixelAddress(99, 19) = 0xAA;
      // The sheet is still in use after the install: the two bytes written into it reach GL only
      // with this call.
      texture.reupload();

      // An unchanged name and texel count show that the texture was refreshed and not replaced.
      EXPECT_EQ(name, texture.glName());
      EXPECT_EQ(texels, mTexels);
      GLint width = 0, height = 0;
      const std::vector<U8> level = readLevel(texture, 0, width, height);
      ASSERT_EQ(128, width);
      // Alpha is the fourth byte of each texel, and a row is 128 texels long although the sheet is
      // 100 wide. The sheet's last pixel is (99, 19), and its padding ends at column 127 and row
      // 31.
      auto alpha = [&](U32 x, U32 y) { return level[(y * 128 + x) * 4 + 3]; };
      EXPECT_EQ(0x99, alpha(3, 2));
      EXPECT_EQ(0x55, alpha(4, 2));
      // The padding follows the changed edge.
      EXPECT_EQ(0xAA, alpha(127, 19));
      EXPECT_EQ(0xAA, alpha(99, 31));
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   }
   Con::writeVariable("$pref::OpenGL::disableSubImage", "0");
}

TEST_F(TexturesOnDesktop, ARefreshKeepsTheSixteenBitFormAndTheFilters)
{
   GBitmap* frame = filledBitmap(64, 64, GBitmap::RGBA, {0xF0, 0x80, 0x10, 0xFF});
   // Set before the install, so that the first upload already takes the 16-bit form.
   frame->prefer16Bit = true;
   TextureRef texture(TextureManager::installUpdatableBitmap(nullptr, frame, true));
   ASSERT_NE(0u, texture.glName());
   // Set before the refresh, which must leave the filters alone.
   texture.useNearestFiltering();
   // Overwrites all 64 x 64 pixels of 4 bytes, so no texel can still show the old colour.
   std::memset(frame->getBits(), 0x20, 64 * 64 * 4);
   texture.reupload();

   GLint width = 0, height = 0;
   // With eight bits a channel 0x20 would come back unchanged, so reading 0x22 also proves that
   // the refresh didn't widen the texture.
   const std::vector<U8> level = readLevel(texture, 0, width, height);
   // Four bits a channel: 0x20 comes back as 0x22.
   EXPECT_EQ((std::vector<U8>{0x22, 0x22, 0x22, 0x22}), std::vector<U8>(level.begin(), level.begin() + 4));
   GLint minification = 0, magnification = 0, wrap = 0;
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnification);
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
   EXPECT_EQ(GL_NEAREST, minification);
   EXPECT_EQ(GL_NEAREST, magnification);
   EXPECT_EQ(GL_CLAMP_TO_EDGE, wrap);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(TexturesOnDesktop, ARefreshOfATextureWithoutANameUploadsItWhole)
{
   TextureRef texture(
      TextureManager::installBitmap(nullptr, filledBitmap(3, 3, GBitmap::RGB, {7, 8, 9}), UnuploadedTexture, false));
   ASSERT_EQ(0u, texture.glName());
   // With no name there is nothing to refresh, so this creates the texture and sends the whole
   // bitmap, filters included.
   texture.reupload();
   ASSERT_NE(0u, texture.glName());
   GLint width = 0, height = 0;
   const std::vector<U8> level = readLevel(texture, 0, width, height);
   EXPECT_EQ(4, width);
   // The last texel, (3, 3), lies in the padding that takes the 3 x 3 bitmap to 4 x 4, so the
   // first upload through reupload pads as an install does.
   EXPECT_EQ((std::vector<U8>{7, 8, 9, 255}), std::vector<U8>(level.end() - 4, level.end()));
   GLint minification = 0;
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
   EXPECT_EQ(GL_LINEAR, minification);
   EXPECT_EQ(16, mTexels);
   TextureManager::flush();
   // The upload didn't change the texture's kind: a flush drops its name and doesn't make it
   // again.
   EXPECT_EQ(0u, texture.glName());
   EXPECT_EQ(0, mTexels);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(TexturesOnDesktop, NearestFilteringHoldsAcrossAFlush)
{
   GBitmap* art = filledBitmap(300, 200, GBitmap::RGB, {1, 2, 3});
   TextureRef texture(TextureManager::installUpdatableBitmap(nullptr, art, false));
   // Set before the flush, after which GL starts from a new texture object with default filters.
   // The choice survives only if the entry remembers it and applies it again.
   texture.useNearestFiltering();
   TextureManager::flush();
   ASSERT_NE(0u, texture.glName());
   glBindTexture(GL_TEXTURE_2D, texture.glName());
   GLint minification = 0, magnification = 0;
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnification);
   EXPECT_EQ(GL_NEAREST, minification);
   EXPECT_EQ(GL_NEAREST, magnification);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
} // namespace

namespace
{
// Level 0 of kind 8 halves every byte, kind 9 inverts then halves, and the
// chain follows; kind 11 clears the borders of the levels below the first.
TEST_F(TexturesOnDesktop, KindsTransformTheirLevelsAsTheySay)
{
   // From 0x40 = 64: halved is 32 = 0x20; inverted is 191, halved to 95 = 0x5F; the full detail
   // kind leaves it at 0x40.
   const struct
   {
      TextureKind kind;
      U8 expected;
   } cases[] = {{HalvedTexture, 0x20}, {InvertedHalvedTexture, 0x5F}, {FullDetailTexture, 0x40}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.kind);
      TextureRef texture(
         TextureManager::installBitmap(nullptr, filledBitmap(4, 4, GBitmap::RGB, {0x40, 0x40, 0x40}), c.kind, false));
      // A 4 x 4 image has three levels, 4, 2 and 1 wide. All must show the same value, so the
      // change is made once and not again at each level.
      for (GLint level : {0, 1, 2})
      {
         GLint width = 0, height = 0;
         const std::vector<U8> bytes = readLevel(texture, level, width, height);
         ASSERT_EQ(4 >> level, width) << level;
         EXPECT_EQ((std::vector<U8>{c.expected, c.expected, c.expected, 255}),
                   std::vector<U8>(bytes.begin(), bytes.begin() + 4))
            << level;
      }
   }

   TextureRef bordered(TextureManager::installBitmap(
      nullptr, filledBitmap(8, 8, GBitmap::RGBA, {0x80, 0x80, 0x80, 0x80}), ClearBorderTexture, false));
   GLint width = 0, height = 0;
   const std::vector<U8> top = readLevel(bordered, 0, width, height);
   EXPECT_EQ((std::vector<U8>{0x80, 0x80, 0x80, 0x80}), std::vector<U8>(top.begin(), top.begin() + 4));
   // Level 1 of an 8 x 8 image is 4 x 4, so clearing the border leaves only the 2 x 2 texels in
   // the middle.
   const std::vector<U8> second = readLevel(bordered, 1, width, height);
   ASSERT_EQ(4, width);
   auto texel = [&](U32 x, U32 y) { return std::vector<U8>(&second[(y * 4 + x) * 4], &second[(y * 4 + x) * 4 + 4]); };
   // Walks the top, bottom, left and right sides together; the corners are checked twice.
   for (U32 i = 0; i < 4; ++i)
   {
      EXPECT_EQ((std::vector<U8>{0, 0, 0, 0}), texel(i, 0)) << i;
      EXPECT_EQ((std::vector<U8>{0, 0, 0, 0}), texel(i, 3)) << i;
      EXPECT_EQ((std::vector<U8>{0, 0, 0, 0}), texel(0, i)) << i;
      EXPECT_EQ((std::vector<U8>{0, 0, 0, 0}), texel(3, i)) << i;
   }
   EXPECT_EQ((std::vector<U8>{0x80, 0x80, 0x80, 0x80}), texel(1, 2));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// One row of the table below: the first five fields are what is installed and how, the rest is
// what GL must report. The bitmap is a square of the given side.
struct FilterCase
{
   TextureKind kind;
   U32 side;
   bool trilinear;
   bool nearest;
   bool clamp;
   GLint minification;
   GLint magnification;
   GLint wrap;
   // GL levels and the side of GL level 0.
   GLint levels;
   GLint firstSide;
};

TEST_F(TexturesOnDesktop, FiltersAndWrappingFollowKindLevelsAndSettings)
{
   const GLint Mipmapped = GL_LINEAR_MIPMAP_NEAREST;
   const GLint Trilinear = GL_LINEAR_MIPMAP_LINEAR;
   // A single level is never filtered between levels, whatever the trilinear setting, as the held
   // texture of side 1 shows. Nearest filtering wins over a full chain, and the two halving kinds
   // are trilinear even with the setting off. A side of 64 makes 7 levels, and 300 grows to 512,
   // which makes 10.
   const FilterCase cases[] = {
      {PlainTexture, 64, false, false, false, GL_LINEAR, GL_LINEAR, GL_REPEAT, 1, 64},
      {PlainTexture, 64, true, false, true, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 1, 64},
      {KeepBitmapTexture, 64, false, true, false, GL_NEAREST, GL_NEAREST, GL_REPEAT, 1, 64},
      {OwnerRebuiltTexture, 64, false, false, true, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 1, 64},
      {HeldTexture, 64, false, false, false, Mipmapped, GL_LINEAR, GL_REPEAT, 7, 64},
      {HeldTexture, 64, true, false, false, Trilinear, GL_LINEAR, GL_REPEAT, 7, 64},
      {HeldTexture, 64, true, true, true, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, 7, 64},
      {HeldTexture, 1, false, false, false, GL_LINEAR, GL_LINEAR, GL_REPEAT, 1, 1},
      {HalvedTexture, 64, false, false, false, Trilinear, GL_LINEAR, GL_REPEAT, 7, 64},
      {InvertedHalvedTexture, 64, false, false, false, Trilinear, GL_LINEAR, GL_REPEAT, 7, 64},
      {FullDetailTexture, 300, false, false, false, Mipmapped, GL_LINEAR, GL_REPEAT, 10, 512},
      {SkyMipTexture, 256, false, false, false, Mipmapped, GL_LINEAR, GL_REPEAT, 7, 64},
   };
   // Leaves out the first two levels of a sky texture: 256 >> 2 = 64 becomes GL level 0, with 7
   // levels from there down.
   TextureManager::setSkyMipReduction(2);
   for (const FilterCase& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " side " << c.side << " trilinear " << c.trilinear
                                      << " nearest " << c.nearest << " clamp " << c.clamp);
      Con::writeVariable("$pref::OpenGL::textureTrilinear", c.trilinear ? "1" : "0");
      TextureRef texture(TextureManager::installBitmap("filtered", filledBitmap(c.side, c.side, GBitmap::RGB, {1, 2, 3}),
                                                       c.kind, c.clamp));
      if (c.nearest)
      {
         // The flag is the entry's, so a new bitmap for it keeps it.
         texture.useNearestFiltering();
         // The returned texture isn't needed: the name leads to the entry that texture already
         // refers to.
         TextureManager::installBitmap("filtered", filledBitmap(c.side, c.side, GBitmap::RGB, {1, 2, 3}), c.kind,
                                       c.clamp);
      }
      ASSERT_NE(0u, texture.glName());
      glBindTexture(GL_TEXTURE_2D, texture.glName());
      GLint minification = 0, magnification = 0, wrapS = 0, wrapT = 0, firstSide = 0, lastSide = 0, pastLast = 0;
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnification);
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &firstSide);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, c.levels - 1, GL_TEXTURE_WIDTH, &lastSide);
      // The level after the last must not exist, and GL reports a width of 0 for it. Together with
      // lastSide this fixes the exact length of the chain.
      glGetTexLevelParameteriv(GL_TEXTURE_2D, c.levels, GL_TEXTURE_WIDTH, &pastLast);
      EXPECT_EQ(c.minification, minification);
      EXPECT_EQ(c.magnification, magnification);
      EXPECT_EQ(c.wrap, wrapS);
      EXPECT_EQ(c.wrap, wrapT);
      EXPECT_EQ(c.firstSide, firstSide);
      EXPECT_EQ(std::max(1, c.firstSide >> (c.levels - 1)), lastSide);
      EXPECT_EQ(0, pastLast);
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
      if (c.kind == HeldTexture)
      {
         // The rows share one name. A held entry left behind would carry its nearest flag into the
         // next row, so the reference goes first and then the hold.
         texture.release();
         TextureManager::clearHolds();
      }
   }
   Con::writeVariable("$pref::OpenGL::textureTrilinear", "0");
}

TEST_F(TexturesOnDesktop, MipmappedTexturesFilterAnisotropicallyByTheSetting)
{
   // The setting is a fraction of the driver's maximum, on top of 1.
   const struct
   {
      const char* setting;
      F32 expected;
   } cases[] = {{"0", 1.0f}, {"0.5", 9.0f}, {"16", 16.0f}};
   // The expected values below count on this maximum: 1 + 0.5 * 16 = 9, while 1 + 16 * 16 is
   // limited to 16.
   ASSERT_EQ(16.0f, gGLCapabilities.maxAnisotropy);
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.setting);
      Con::writeVariable("$pref::OpenGL::textureAnisotropy", c.setting);
      TextureRef texture(
         TextureManager::installBitmap(nullptr, filledBitmap(16, 16, GBitmap::RGB, {1, 2, 3}), FullDetailTexture, false));
      glBindTexture(GL_TEXTURE_2D, texture.glName());
      GLfloat anisotropy = 0;
      glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
      EXPECT_EQ(c.expected, anisotropy);
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   }

   // The script function gives the bound texture maximum x value, and no
   // anisotropy at all for 0.
   EXPECT_STREQ("16", Con::evaluateText("setOpenGLAnisotropy(100); return $pref::OpenGL::textureAnisotropy;"));
   // The stored setting is limited to 0 ... 16, so -3 becomes 0 just as 100 became 16 above.
   EXPECT_STREQ("0", Con::evaluateText("setOpenGLAnisotropy(-3); return $pref::OpenGL::textureAnisotropy;"));
   GLfloat anisotropy = 0;
   glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
   // GL's 1.0 means no anisotropy. The call with 100 came first, so this is the effect of the
   // second call.
   EXPECT_EQ(1.0f, anisotropy);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   Con::writeVariable("$pref::OpenGL::textureAnisotropy", "0");
}

TEST_F(TexturesOnDesktop, SixteenBitSettingsNarrowColourAndAlphaOnly)
{
   Con::writeVariable("$pref::OpenGL::force16BitTexture", "1");
   // Only the internal format is compared: RGB and RGBA get narrower ones, the single-channel
   // formats keep theirs.
   const struct
   {
      GBitmap::BitmapFormat format;
      std::vector<U8> pixel;
      GLint internalFormat;
   } forced[] = {{GBitmap::RGB, {1, 2, 3}, GL_RGB5},
                 {GBitmap::RGBA, {1, 2, 3, 4}, GL_RGBA4},
                 {GBitmap::Alpha, {5}, GL_ALPHA},
                 {GBitmap::Intensity, {5}, GL_INTENSITY}};
   for (const auto& c : forced)
   {
      SCOPED_TRACE(c.format);
      TextureRef texture(TextureManager::installBitmap(nullptr, filledBitmap(2, 2, c.format, c.pixel), PlainTexture, false));
      glBindTexture(GL_TEXTURE_2D, texture.glName());
      GLint internalFormat = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
      EXPECT_EQ(c.internalFormat, internalFormat);
   }
   // Turned off before the second half, so that only each bitmap's own preference is at work
   // there.
   Con::writeVariable("$pref::OpenGL::force16BitTexture", "0");

   // A bitmap preferring 16 bits: RGB as 5-6-5, Alpha as white 4-4-4-4, the
   // other formats exactly.
   const struct
   {
      GBitmap::BitmapFormat format;
      std::vector<U8> pixel;
      // RGB 0x87, 0x43, 0x21 keeps 16 of 31, 16 of 63 and 4 of 31, which widen to 132, 65 and 33.
      // Alpha 0x80 keeps 8 of 15, which widens to 0x88.
      std::vector<U8> rgba;
   } preferred[] = {{GBitmap::RGB, {0x87, 0x43, 0x21}, {132, 65, 33, 255}},
                    {GBitmap::Alpha, {0x80}, {255, 255, 255, 0x88}},
                    {GBitmap::Intensity, {0x87}, {0x87, 0, 0, 255}},
                    {GBitmap::Luminance, {0x87}, {0x87, 0, 0, 255}},
                    {GBitmap::RGB565, {0x0F, 0xF8}, {255, 0, 123, 255}}};
   for (const auto& c : preferred)
   {
      SCOPED_TRACE(c.format);
      GBitmap* bitmap = filledBitmap(2, 2, c.format, c.pixel);
      bitmap->prefer16Bit = true;
      TextureRef texture(TextureManager::installBitmap(nullptr, bitmap, PlainTexture, false));
      GLint width = 0, height = 0;
      const std::vector<U8> level = readLevel(texture, 0, width, height);
      ASSERT_EQ(2, width);
      EXPECT_EQ(c.rgba, std::vector<U8>(level.begin(), level.begin() + 4));
      EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   }
}

TEST_F(TexturesOnDesktop, AMipmappedImageOfAnySizeDrawsSmall)
{
   TextureRef texture(
      TextureManager::installBitmap(nullptr, filledBitmap(300, 200, GBitmap::RGB, {200, 40, 40}), HeldTexture, false));
   DGL::setDrawClipRect(RectI(0, 0, 320, 320));
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT);
   // Shrinks the image to a quarter of its sides, so the smaller levels are sampled. GL draws as
   // if untextured when a mipmapped texture lacks a level, and then the colour would be wrong.
   DGL::blitTextureStretched(texture.entry(), RectI(0, 0, 75, 50), 0, 0.0f, false);
   glFinish();
   // The first, middle and last pixels of the 75 x 50 rectangle; (75, 50) is the first one past
   // its corner.
   for (const Point2I& at : {Point2I(0, 0), Point2I(37, 25), Point2I(74, 49)})
      EXPECT_EQ((std::vector<U8>{200, 40, 40, 255}), windowPixel(at.x, at.y)) << at.x << ", " << at.y;
   EXPECT_EQ(Black, windowPixel(75, 50));
   texture.release();
   TextureManager::clearHolds();
}
} // namespace
