// The pattern pictures of the texture cases.
#include "patternImages.h"

#include "core/fileStream.h"

#include <gtest/gtest.h>

#include <memory>

// The caller owns the bitmap. With seed 5 the pixel at (2, 3) is 7, 14, 1; values wrap at 256, and
// the seed leaves blue unchanged.
GBitmap* patternBitmap(U32 width, U32 height, U8 seed)
{
   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGB);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         U8* pixel = bitmap->pixelAddress(x, y);
         pixel[0] = U8(x + seed);
         pixel[1] = U8(y * 3 + seed);
         pixel[2] = U8(x ^ y);
      }
   return bitmap;
}

void writePatternPng(const ScratchFolder& folder, const std::string& folderName, const std::string& name, U32 width,
                     U32 height, U8 seed)
{
   folder.makeFolder(folderName);
   FileStream file;
   ASSERT_TRUE(file.openFile((folder / (folderName + "/" + name)).c_str(), File::Write));
   // Held by a unique_ptr because a failing ASSERT returns early, and the bitmap must still be
   // freed.
   const std::unique_ptr<GBitmap> bitmap(patternBitmap(width, height, seed));
   ASSERT_TRUE(bitmap->encodePng(file));
}
