// The checks of a stored mip chain against the chain its sizes make.
#include "dgl/bitmapFileChecks.h"

#include "dgl/gBitmap.h"

// Holds the stored header fields against the chain GBitmap works out from the same sizes and stops
// at the first mismatch. The size and mip count are tested first, so the sums after them run on
// bounded values.
const char* checkStoredChain(U32 width, U32 height, U32 bytesPerPixel, U32 mipCount, U32 byteSize,
                             const U32* offsets)
{
   if (!GBitmap::isReadableSize(width, height, bytesPerPixel))
      return "its size is outside 1 to 16384 pixels a side or 256 MiB";
   if (mipCount == 0 || mipCount > GBitmap::FileMipLevels || mipCount > GBitmap::chainLength(width, height))
      return "its mip count doesn't fit its size";
   if (GBitmap::chainByteSize(width, height, bytesPerPixel, mipCount) != byteSize)
      return "its byte size differs from its levels";
   // A level starts where the ones before it end: a 4 x 4 chain at one byte per pixel has offsets
   // 0, 16, 20.
   for (U32 level = 0; level < mipCount; ++level)
      if (offsets[level] != GBitmap::chainByteSize(width, height, bytesPerPixel, level))
         return "its mip offsets differ from its levels";
   return nullptr;
}
