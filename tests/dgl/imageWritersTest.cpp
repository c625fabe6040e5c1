// The PNG and JPEG writers: what they write reads back, what they refuse
// leaves the stream alone, and PNGs written back to back read in turn.
#include "core/memStream.h"
#include "dgl/gBitmap.h"
#include "platform/frameAllocator.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Each byte is 16 * c + 8 * x + 4 * y cut to eight bits, so neighbouring pixels and channels
// differ. Up to side 16 with three channels nothing wraps (at most 32 + 120 + 60 = 212), which
// keeps the JPEG test's picture smooth; at side 32 the sum does pass 255 and wraps.
std::unique_ptr<GBitmap> gradient(U32 side, GBitmap::BitmapFormat format)
{
   std::unique_ptr<GBitmap> bitmap(new GBitmap(side, side, false, format));
   for (U32 y = 0; y < side; ++y)
      for (U32 x = 0; x < side; ++x)
      {
         U8* pixel = bitmap->pixelAddress(x, y);
         for (U32 c = 0; c < bitmap->bytesPerPixel; ++c)
            pixel[c] = U8(16 * c + 8 * x + 4 * y);
      }
   return bitmap;
}

// Takes width * height * bytesPerPixel bytes from the start of the pixels, rows taken as adjacent.
// Widening to size_t first keeps the product from overflowing in 32 bits.
std::vector<U8> levelBytes(const GBitmap& bitmap)
{
   return std::vector<U8>(bitmap.getBits(), bitmap.getBits() + size_t(bitmap.width) * bitmap.height * bitmap.bytesPerPixel);
}

TEST(ImageWritersTest, EncodedPngsReadBackPixelForPixel)
{
   const struct
   {
      GBitmap::BitmapFormat format;
      U8 colorType;
   } cases[] = {{GBitmap::RGB, 2}, {GBitmap::RGBA, 6}, {GBitmap::Alpha, 0}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.format);
      const std::unique_ptr<GBitmap> written = gradient(5, c.format);
      std::vector<U8> file(4096);
      MemStream out(U32(file.size()), file.data());
      // The encoder has to hand back whatever it takes from the frame allocator, so its top must
      // be the same before and after.
      const U32 top = FrameAllocator::getTop();
      ASSERT_TRUE(written->encodePng(out));
      EXPECT_EQ(top, FrameAllocator::getTop());
      // Byte 25 is the colour type in the header: 8 signature bytes, 4 of length, 4 of chunk name,
      // 4 each of width and height, and 1 of bit depth come before it. Alpha bitmaps are thus
      // stored as greyscale, type 0.
      EXPECT_EQ(c.colorType, file[25]);

      // The input ends exactly where the writer stopped, so the position check below shows that
      // the reader used up the whole image.
      MemStream in(out.tell(), file.data(), true, false);
      GBitmap read;
      ASSERT_TRUE(read.readPng(in));
      EXPECT_EQ(c.format, read.format);
      EXPECT_EQ(levelBytes(*written), levelBytes(read));
      EXPECT_EQ(out.tell(), in.tell());
   }
}

TEST(ImageWritersTest, JpegsReadBackCloseToWhatWasWritten)
{
   for (GBitmap::BitmapFormat format : {GBitmap::RGB, GBitmap::Alpha})
   {
      SCOPED_TRACE(format);
      const std::unique_ptr<GBitmap> written = gradient(16, format);
      std::vector<U8> file(16384);
      MemStream out(U32(file.size()), file.data());
      ASSERT_TRUE(written->writeJpeg(out));
      // FF D8 is the JPEG start marker, and the FF after it opens the next marker.
      EXPECT_EQ(0xFF, file[0]);
      EXPECT_EQ(0xD8, file[1]);
      EXPECT_EQ(0xFF, file[2]);

      MemStream in(out.tell(), file.data(), true, false);
      GBitmap read;
      ASSERT_TRUE(read.readJpeg(in));
      ASSERT_EQ(format, read.format);
      const std::vector<U8> expected = levelBytes(*written);
      const std::vector<U8> actual = levelBytes(read);
      // Has to stop the test on a mismatch, since the loop below indexes both vectors by the
      // expected size.
      ASSERT_EQ(expected.size(), actual.size());
      // JPEG loses detail, so each byte may be off by up to 8 either way.
      for (size_t i = 0; i < expected.size(); ++i)
         ASSERT_LE(std::abs(int(expected[i]) - int(actual[i])), 8) << "byte " << i;
   }
}

TEST(ImageWritersTest, RefusedBitmapsLeaveTheStreamWhereItWas)
{
   std::vector<U8> file(64);
   MemStream out(U32(file.size()), file.data());
   // Starting at 7 rather than 0 also catches a writer that rewinds the stream when it refuses.
   out.seek(7);
   OutputCapture capture;
   EXPECT_FALSE(gradient(4, GBitmap::RGBA)->writeJpeg(out));
   EXPECT_FALSE(GBitmap(1, 4096, false, GBitmap::RGB).writePngWith(out, 6, 0, 0xF8));
   EXPECT_FALSE(GBitmap(1, 4096, false, GBitmap::Alpha).writeJpeg(out));
   EXPECT_FALSE(gradient(4, GBitmap::Paletted)->encodePng(out));
   EXPECT_EQ(7u, out.tell());
   // These refusals are silent, unlike the failed writes in the next test, which do print.
   EXPECT_TRUE(capture.lines().empty());
}

TEST(ImageWritersTest, AStreamThatRefusesTheBytesFailsTheWrite)
{
   // A hundred bytes take the start of either image but not its end, so the failure comes from the
   // stream and not from a check on the bitmap.
   std::vector<U8> file(100);
   const U32 top = FrameAllocator::getTop();
   OutputCapture capture;
   MemStream pngOut(U32(file.size()), file.data());
   EXPECT_FALSE(gradient(32, GBitmap::RGBA)->encodePng(pngOut));
   // The frame allocator must be restored on the failure path as well.
   EXPECT_EQ(top, FrameAllocator::getTop());
   MemStream jpegOut(U32(file.size()), file.data());
   EXPECT_FALSE(gradient(32, GBitmap::RGB)->writeJpeg(jpegOut));
   EXPECT_EQ(2u, capture.lines().size());
}

// Reading the second image only works if the first read stops right after its own last byte. The
// two differ in size and format (27 and 36 pixel bytes), so a mix-up cannot pass.
TEST(ImageWritersTest, PngsBackToBackReadInTurn)
{
   const std::unique_ptr<GBitmap> first = gradient(3, GBitmap::RGB);
   const std::unique_ptr<GBitmap> second = gradient(6, GBitmap::Alpha);
   std::vector<U8> file(4096);
   MemStream out(U32(file.size()), file.data());
   ASSERT_TRUE(first->encodePng(out));
   ASSERT_TRUE(second->encodePng(out));

   MemStream in(out.tell(), file.data(), true, false);
   GBitmap readFirst;
   GBitmap readSecond;
   ASSERT_TRUE(readFirst.readPng(in));
   ASSERT_TRUE(readSecond.readPng(in));
   EXPECT_EQ(levelBytes(*first), levelBytes(readFirst));
   EXPECT_EQ(levelBytes(*second), levelBytes(readSecond));
   EXPECT_EQ(out.tell(), in.tell());
}
} // namespace
