// The engine's bitmap stream form (".dbm"): version, format, byte size, the
// pixels of every level, the size, the mip count, twelve offsets and, for a
// paletted bitmap, the palette. Every field is checked against the file and
// against the chain its size makes before the bitmap takes it.
#include "dgl/gBitmap.h"

#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "dgl/bitmapFileChecks.h"
#include "dgl/bitmapReadError.h"

bool GBitmap::readStream(Stream& stream)
{
   static const char* const reader = "readStream";
   U32 version = 0;
   U32 storedFormat = 0;
   U32 storedByteSize = 0;
   if (!stream.read(&version) || !stream.read(&storedFormat) || !stream.read(&storedByteSize))
      return refuseBitmapFile(reader, "the header is cut short");
   // The pixels come before the sizes that say what they should be, so the
   // file's own length bounds them until the sizes can be checked.
   if (storedByteSize > streamBytesLeft(stream) || storedByteSize > 2 * MaxLevelZeroBytes)
      return refuseBitmapFile(reader, "the pixels are cut short");
   std::unique_ptr<U8[]> block(new U8[storedByteSize]);
   if (!stream.readExactly(storedByteSize, block.get()))
      return refuseBitmapFile(reader, "the pixels are cut short");

   U32 storedWidth = 0;
   U32 storedHeight = 0;
   U32 storedMipCount = 0;
   U32 offsets[FileMipLevels];
   bool complete = stream.read(&storedWidth) && stream.read(&storedHeight) && stream.read(&storedMipCount);
   for (U32 level = 0; complete && level < FileMipLevels; ++level)
      complete = stream.read(&offsets[level]);
   if (!complete)
      return refuseBitmapFile(reader, "the sizes are cut short");
   if (const char* problem = checkStoredChain(storedWidth, storedHeight, bytesPerPixelOf(storedFormat), storedMipCount,
                                              storedByteSize, offsets))
      return refuseBitmapFile(reader, "%s", problem);

   std::unique_ptr<GPalette> storedPalette;
   if (storedFormat == Paletted)
   {
      storedPalette.reset(new GPalette);
      if (!storedPalette->read(stream))
         return refuseBitmapFile(reader, "the palette is cut short");
   }

   layOutLevels(storedWidth, storedHeight, storedMipCount, BitmapFormat(storedFormat));
   pixels = std::move(block);
   palette = std::move(storedPalette);
   return true;
}
