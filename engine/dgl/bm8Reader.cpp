// The engine's paletted bitmap file (".bm8"): byte size, size, bytes per
// pixel, mip count and offsets, the palette, then the pixels of every level.
// The header is checked against the chain its size makes before anything is
// allocated.
#include "dgl/gBitmap.h"

#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "dgl/bitmapFileChecks.h"
#include "dgl/bitmapReadError.h"

bool GBitmap::readBm8(Stream& stream)
{
   static const char* const reader = "readBm8";
   U32 storedByteSize = 0;
   U32 storedWidth = 0;
   U32 storedHeight = 0;
   U32 storedBytesPerPixel = 0;
   U32 storedMipCount = 0;
   if (!stream.read(&storedByteSize) || !stream.read(&storedWidth) || !stream.read(&storedHeight) ||
       !stream.read(&storedBytesPerPixel) || !stream.read(&storedMipCount))
      return refuseBitmapFile(reader, "the header is cut short");
   if (storedBytesPerPixel != 1)
      return refuseBitmapFile(reader, "it has %u bytes per pixel, not 1", storedBytesPerPixel);
   if (storedMipCount == 0 || storedMipCount > FileMipLevels)
      return refuseBitmapFile(reader, "its mip count doesn't fit its size");

   U32 offsets[FileMipLevels];
   for (U32 level = 0; level < storedMipCount; ++level)
      if (!stream.read(&offsets[level]))
         return refuseBitmapFile(reader, "the mip offsets are cut short");
   if (const char* problem =
          checkStoredChain(storedWidth, storedHeight, 1, storedMipCount, storedByteSize, offsets))
      return refuseBitmapFile(reader, "%s", problem);

   std::unique_ptr<GPalette> storedPalette(new GPalette);
   if (!storedPalette->read(stream))
      return refuseBitmapFile(reader, "the palette is cut short");
   if (storedByteSize > streamBytesLeft(stream))
      return refuseBitmapFile(reader, "the pixels are cut short");
   std::unique_ptr<U8[]> block(new U8[storedByteSize]);
   if (!stream.readExactly(storedByteSize, block.get()))
      return refuseBitmapFile(reader, "the pixels are cut short");

   layOutLevels(storedWidth, storedHeight, storedMipCount, Paletted);
   pixels = std::move(block);
   palette = std::move(storedPalette);
   return true;
}
