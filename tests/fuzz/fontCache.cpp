// Fuzz target: ".uft" font-cache files (GFont::read). The bytes are a whole
// cache; a font that reads is measured over every code point it maps, written
// again, and the written bytes must read again.
#include "fuzzEngine.h"
#include "fontChecks.h"

#include "core/memStream.h"
#include "dgl/gFont.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   GFont font;
   if (font.read(stream))
   {
      U32 first = 0;
      U32 last = 0;
      if (font.mappedRange(&first, &last))
      {
         std::vector<UTF16> text;
         for (U32 c = first; c <= last && text.size() < 256; ++c)
            text.push_back(UTF16(c));
         text.push_back(0);
         font.inkWidthWideN(text.data(), U32(text.size()));
         font.findWrapIndex(text.data(), U32(text.size()), 100, true);
      }
      Fuzz::checkFontRoundTrip(font);
   }
   Fuzz::endInput();
   return 0;
}
