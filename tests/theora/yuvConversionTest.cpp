// Y'CbCr to RGB: the table values of single pixels, and whole pictures of
// odd sizes at offsets (synthetic planes, and clip D as decoded) against a
// plain per-pixel reference of the exact 4:2:0 chroma position, with nothing
// written past the picture.
#include "core/memStream.h"
#include "core/video/theoraClip.h"
#include "core/video/yuvToRgb.h"
#include "support/consoleCapture.h"
#include "support/theoraFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Pixel (x, y) of the picture: luma (ox + x, oy + y), chroma ((ox + x) / 2,
// (oy + y) / 2).
std::vector<U8> referencePicture(const YuvToRgb& conversion, const YuvPlanes& planes, U32 width, U32 height)
{
   std::vector<U8> rgb(size_t(width) * height * 3);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         const U32 lx = planes.offsetX + x;
         const U32 ly = planes.offsetY + y;
         const U8 luma = planes.y[ptrdiff_t(ly) * planes.yStride + lx];
         const U8 u = planes.u[ptrdiff_t(ly / 2) * planes.uvStride + lx / 2];
         const U8 v = planes.v[ptrdiff_t(ly / 2) * planes.uvStride + lx / 2];
         conversion.convertPixel(luma, u, v, &rgb[(size_t(y) * width + x) * 3]);
      }
   return rgb;
}

constexpr U8 Guard = 0xA5;
constexpr size_t GuardBytes = 64;

// Converts into an area with guard bytes behind the picture; false when a
// guard byte changed.
bool convertGuarded(const YuvToRgb& conversion, const YuvPlanes& planes, U32 width, U32 height,
                    std::vector<U8>& picture)
{
   std::vector<U8> area(size_t(width) * height * 3 + GuardBytes, Guard);
   conversion.convert(planes, width, height, area.data());
   picture.assign(area.begin(), area.end() - GuardBytes);
   for (size_t i = area.size() - GuardBytes; i < area.size(); ++i)
      if (area[i] != Guard)
         return false;
   return true;
}
} // namespace

TEST(YuvConversion, GivesTheTableValuesOfSinglePixels)
{
   const struct
   {
      U8 y, u, v;
      U8 r, g, b;
   } cases[] = {
      {16, 128, 128, 0, 0, 0},
      {235, 128, 128, 254, 254, 254},
      {128, 128, 128, 130, 130, 130},
      {81, 90, 240, 254, 0, 0},
   };
   const YuvToRgb conversion;
   for (const auto& c : cases)
   {
      U8 rgb[3];
      conversion.convertPixel(c.y, c.u, c.v, rgb);
      EXPECT_EQ(c.r, rgb[0]) << int(c.y);
      EXPECT_EQ(c.g, rgb[1]) << int(c.y);
      EXPECT_EQ(c.b, rgb[2]) << int(c.y);
   }
}

TEST(YuvConversion, ConvertsOddPicturesAtOffsetsPixelByPixel)
{
   const struct
   {
      U32 codedWidth, codedHeight, width, height, offsetX, offsetY;
      bool upsideDown;
   } cases[] = {
      {16, 16, 16, 16, 0, 0, false}, {16, 16, 7, 5, 3, 1, false}, {16, 16, 9, 11, 6, 5, true},
      {32, 16, 31, 15, 1, 1, false}, {16, 16, 1, 1, 15, 15, true},
   };
   const YuvToRgb conversion;
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.offsetX << "," << c.offsetY);
      // Each plane sits exactly in its own allocation, so a read outside it
      // is caught by the sanitizers.
      std::vector<U8> luma(size_t(c.codedWidth) * c.codedHeight);
      std::vector<U8> u(size_t(c.codedWidth / 2) * (c.codedHeight / 2));
      std::vector<U8> v(u.size());
      for (size_t i = 0; i < luma.size(); ++i)
         luma[i] = U8(16 + (i * 37) % 220);
      for (size_t i = 0; i < u.size(); ++i)
      {
         u[i] = U8(30 + (i * 53) % 200);
         v[i] = U8(30 + (i * 71) % 200);
      }
      YuvPlanes planes;
      planes.yWidth = c.codedWidth;
      planes.yHeight = c.codedHeight;
      planes.uvWidth = c.codedWidth / 2;
      planes.uvHeight = c.codedHeight / 2;
      planes.offsetX = c.offsetX;
      planes.offsetY = c.offsetY;
      if (c.upsideDown)
      {
         // Rows stored bottom first: the pointers name the top row.
         planes.yStride = -ptrdiff_t(c.codedWidth);
         planes.uvStride = -ptrdiff_t(c.codedWidth / 2);
         planes.y = luma.data() + luma.size() - c.codedWidth;
         planes.u = u.data() + u.size() - c.codedWidth / 2;
         planes.v = v.data() + v.size() - c.codedWidth / 2;
      }
      else
      {
         planes.yStride = c.codedWidth;
         planes.uvStride = c.codedWidth / 2;
         planes.y = luma.data();
         planes.u = u.data();
         planes.v = v.data();
      }
      std::vector<U8> picture;
      EXPECT_TRUE(convertGuarded(conversion, planes, c.width, c.height, picture));
      EXPECT_EQ(referencePicture(conversion, planes, c.width, c.height), picture);
   }
}

TEST(YuvConversion, ConvertsTheDecodedPictureOfAClipWithAnOffset)
{
   std::string bytes = makeTheoraClip(clipD());
   MemStream stream(U32(bytes.size()), &bytes[0], true, false);
   TheoraClip clip;
   OutputCapture quiet;
   ASSERT_TRUE(clip.open(&stream, 4096));
   ASSERT_EQ(33U, clip.pictureWidth());
   ASSERT_EQ(17U, clip.pictureHeight());
   F64 frameTime = 0;
   ASSERT_TRUE(clip.readyVideo([] { return 0.0; }, &frameTime));
   EXPECT_DOUBLE_EQ(0.1, frameTime);
   YuvPlanes planes;
   ASSERT_TRUE(clip.decodedPlanes(&planes));
   EXPECT_EQ(5U, planes.offsetX);
   EXPECT_EQ(7U, planes.offsetY);

   const YuvToRgb conversion;
   std::vector<U8> area(33 * 17 * 3 + GuardBytes, Guard);
   clip.convertFrame(conversion, area.data(), 33, 17);
   const std::vector<U8> picture(area.begin(), area.end() - GuardBytes);
   EXPECT_EQ(referencePicture(conversion, planes, 33, 17), picture);
   for (size_t i = picture.size(); i < area.size(); ++i)
      ASSERT_EQ(Guard, area[i]);
   // The picture is where the encoder put it: its top-left pixel is luma
   // (5, 7) of the pattern, counted from the top.
   const int expectedLuma = 16 + (5 * 7 + 7 * 11) % 220;
   EXPECT_NEAR(expectedLuma, planes.y[ptrdiff_t(7) * planes.yStride + 5], 4);
}
