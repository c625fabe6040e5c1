// The palette's stream form.
#include "dgl/gPalette.h"

#include "core/stream.h"

// Fills the colours only after all 1024 table bytes have arrived, so a stream that ends early
// leaves them as they were.
bool GPalette::read(Stream& stream)
{
   U32 version = 0;
   if (!stream.read(&version) || !stream.read(&paletteType))
      return false;
   U8 entries[ColorCount * 4];
   if (!stream.readExactly(sizeof(entries), entries))
      return false;
   for (U32 i = 0; i < ColorCount; ++i)
      colors[i] = ColorI(entries[i * 4], entries[i * 4 + 1], entries[i * 4 + 2], entries[i * 4 + 3]);
   return true;
}
