// What the image fuzz targets share: the bytes go through the resource
// manager's create function for one file type, as a file of a game would,
// and a bitmap that loads is used as the engine uses bitmaps: its mip chain
// built, single pixels read, its levels converted to 16 bits and, where the
// format allows, written as PNG and read back.
#pragma once

#include "fuzzEngine.h"

#include "core/memStream.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"

#include <memory>
#include <vector>

namespace ImageFuzz
{
// Bitmaps larger than this are only loaded, not processed further, so each
// input stays well under a second.
const size_t processedPixelLimit = 1 << 20;

inline void useBitmap(GBitmap& bitmap)
{
   ColorI color;
   bitmap.readPixel(0, 0, color);
   bitmap.readPixel(bitmap.width - 1, bitmap.height - 1, color);
   if (size_t(bitmap.width) * bitmap.height > processedPixelLimit)
      return;
   if (bitmap.format == GBitmap::RGB || bitmap.format == GBitmap::RGBA || bitmap.format == GBitmap::Alpha)
   {
      std::vector<U8> file(size_t(bitmap.width) * bitmap.height * 5 + 4096);
      MemStream out(U32(file.size()), file.data());
      if (bitmap.encodePng(out))
      {
         MemStream in(out.tell(), file.data(), true, false);
         GBitmap again;
         again.readPng(in);
      }
   }
   U32 glFormat = 0;
   U32 glType = 0;
   bitmap.convertLevelTo16Bit(0, bitmap.format, glFormat, glType);
   bitmap.buildMipChain(true);
   bitmap.convertLevelTo16Bit(bitmap.mipCount - 1, bitmap.format, glFormat, glType);
}

inline void loadAndUse(const char* extension, const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   std::unique_ptr<ResourceInstance> instance(findBitmapCreateFunction(extension)(stream));
   if (GBitmap* bitmap = dynamic_cast<GBitmap*>(instance.get()))
      useBitmap(*bitmap);
   Fuzz::endInput();
}
} // namespace ImageFuzz
