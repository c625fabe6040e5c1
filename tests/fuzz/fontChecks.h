// What the font fuzz targets check of a font they read or changed: whatever
// it writes as a cache, the reader reads back.
#pragma once

#include "core/memStream.h"
#include "dgl/gFont.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Fuzz
{
inline void checkFontRoundTrip(GFont& font)
{
   // Room for the records and for every sheet as a PNG stored without gain.
   std::vector<U8> written(65536 + size_t(font.glyphCount()) * 64 + size_t(font.sheetCount() + 1) * 80 * 1024);
   MemStream out(U32(written.size()), written.data());
   if (!font.write(out))
      return;
   MemStream again(out.tell(), written.data(), true, false);
   GFont reread;
   if (!reread.read(again))
   {
      std::fprintf(stderr, "a font of %u glyphs on %u sheets wrote a cache it can't read\n", font.glyphCount(),
                   font.sheetCount());
      std::abort();
   }
}
} // namespace Fuzz
