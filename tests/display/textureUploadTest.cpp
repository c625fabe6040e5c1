// Textures in a real context on Xvfb with Mesa's software renderer: the
// padded level 0 of an image whose sides aren't powers of two, the bytes each
// bitmap format lands as, the whole chain of a mipmapped kind, and the texel
// count. The window is opened as the canvas's creation will open it.
#include "openGLWindowFixture.h"

#include "console/console.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
class TexturesOnDesktop : public OpenGLWindowFixture
{
protected:
   // Level of the bound texture read back as RGBA bytes.
   static std::vector<U8> readLevel(const TextureRef& texture, GLint level, GLint& width, GLint& height)
   {
      glBindTexture(GL_TEXTURE_2D, texture.glName());
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
      std::vector<U8> bytes(size_t(std::max(width, 0)) * std::max(height, 0) * 4);
      glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
      return bytes;
   }

};

GBitmap* filledBitmap(U32 width, U32 height, GBitmap::BitmapFormat format, std::vector<U8> pixel)
{
   GBitmap* bitmap = new GBitmap(width, height, false, format);
   for (U32 i = 0; i < width * height; ++i)
      std::memcpy(bitmap->getBits() + size_t(i) * pixel.size(), pixel.data(), pixel.size());
   return bitmap;
}

TEST_F(TexturesOnDesktop, AnImageIsPaddedToPowerOfTwoSidesByRepeatingItsEdges)
{
   GBitmap* bitmap = new GBitmap(300, 200, false, GBitmap::RGB);
   for (U32 y = 0; y < 200; ++y)
      for (U32 x = 0; x < 300; ++x)
      {
         U8* pixel = bitmap->pixelAddress(x, y);
         pixel[0] = U8(x);
         pixel[1] = U8(y);
         pixel[2] = U8(x + y);
      }
   TextureRef texture(TextureManager::installBitmap(nullptr, bitmap, PlainTexture, false));
   ASSERT_NE(0u, texture.glName());
   EXPECT_EQ(300u, texture.entry()->bitmapWidth);
   EXPECT_EQ(512u, texture.entry()->texWidth);

   GLint width = 0, height = 0;
   const std::vector<U8> level = readLevel(texture, 0, width, height);
   ASSERT_EQ(512, width);
   ASSERT_EQ(256, height);
   auto texel = [&](U32 x, U32 y) { return std::vector<U8>(&level[(y * 512 + x) * 4], &level[(y * 512 + x) * 4 + 4]); };
   for (U32 row : {0u, 57u, 199u})
      EXPECT_EQ(texel(299, row), texel(400, row)) << row;
   EXPECT_EQ(texel(123, 199), texel(123, 255));
   EXPECT_EQ((std::vector<U8>{43, 57, 100, 255}), texel(43, 57));
   EXPECT_EQ(512 * 256, mTexels);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   texture.release();
   EXPECT_EQ(0, mTexels);
}

TEST_F(TexturesOnDesktop, EachBitmapFormatLandsAsItsColour)
{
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
         c.bitmap->palette = std::make_unique<GPalette>();
         c.bitmap->palette->paletteType = c.rgba[3] == 255 ? 0 : 1;
         c.bitmap->palette->colors[5] = ColorI(10, 20, 30, 40);
      }
      TextureRef texture(TextureManager::installBitmap(nullptr, c.bitmap, PlainTexture, false));
      ASSERT_NE(0u, texture.glName());
      GLint width = 0, height = 0;
      const std::vector<U8> level = readLevel(texture, 0, width, height);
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
   readLevel(texture, 9, width, height);
   EXPECT_EQ(1, width);
   EXPECT_EQ(1, height);
   const std::vector<U8> level = readLevel(texture, 4, width, height);
   EXPECT_EQ(32, width);
   EXPECT_EQ((std::vector<U8>{9, 8, 7, 255}), std::vector<U8>(level.begin(), level.begin() + 4));
   GLint minification = 0;
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
   EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, minification);
   // 512 x 256 down to 1 x 1.
   S32 chain = 0;
   for (U32 w = 512, h = 256; w >= 1; w /= 2, h = std::max(1u, h / 2))
      chain += S32(w * h);
   EXPECT_EQ(chain, mTexels);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   texture.release();
   EXPECT_EQ(1, TextureManager::clearHolds());
}
} // namespace

namespace
{
TEST_F(TexturesOnDesktop, AFlushGivesNewNamesAndTheSameTexels)
{
   std::vector<U32> events;
   const S32 key = TextureManager::addEventListener(
      [](U32 event, void* data) { static_cast<std::vector<U32>*>(data)->push_back(event); }, &events);
   GBitmap* sheet = filledBitmap(100, 20, GBitmap::Alpha, {0x55});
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
   const std::vector<U8> before = readLevel(updatable, 0, width, height);
   const S32 texelsBefore = mTexels;
   EXPECT_EQ(128 * 32 + 4 * 4, texelsBefore);

   TextureManager::flush();
   EXPECT_EQ((std::vector<U32>{TextureZombify, TextureBeginResurrect, TextureEndResurrect}), events);
   ASSERT_NE(0u, updatable.glName());
   EXPECT_EQ(before, readLevel(updatable, 0, width, height));
   EXPECT_EQ(0u, unuploaded.glName());
   // Its owner makes a generated texture again.
   EXPECT_EQ(0u, generated.glName());
   EXPECT_EQ(128 * 32, mTexels);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
   TextureManager::removeEventListener(key);
}
} // namespace

namespace
{
TEST_F(TexturesOnDesktop, ARefreshSendsTheChangedBitmapIntoTheSameTexture)
{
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
      texture.reupload();

      EXPECT_EQ(name, texture.glName());
      EXPECT_EQ(texels, mTexels);
      GLint width = 0, height = 0;
      const std::vector<U8> level = readLevel(texture, 0, width, height);
      ASSERT_EQ(128, width);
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
   frame->prefer16Bit = true;
   TextureRef texture(TextureManager::installUpdatableBitmap(nullptr, frame, true));
   ASSERT_NE(0u, texture.glName());
   texture.useNearestFiltering();
   std::memset(frame->getBits(), 0x20, 64 * 64 * 4);
   texture.reupload();

   GLint width = 0, height = 0;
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
   texture.reupload();
   ASSERT_NE(0u, texture.glName());
   GLint width = 0, height = 0;
   const std::vector<U8> level = readLevel(texture, 0, width, height);
   EXPECT_EQ(4, width);
   EXPECT_EQ((std::vector<U8>{7, 8, 9, 255}), std::vector<U8>(level.end() - 4, level.end()));
   GLint minification = 0;
   glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
   EXPECT_EQ(GL_LINEAR, minification);
   EXPECT_EQ(16, mTexels);
   TextureManager::flush();
   EXPECT_EQ(0u, texture.glName());
   EXPECT_EQ(0, mTexels);
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(TexturesOnDesktop, NearestFilteringHoldsAcrossAFlush)
{
   GBitmap* art = filledBitmap(300, 200, GBitmap::RGB, {1, 2, 3});
   TextureRef texture(TextureManager::installUpdatableBitmap(nullptr, art, false));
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
