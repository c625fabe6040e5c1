// Fuzz target: ".uft" font caches loaded as korval loads them, through the
// resource manager's create function for the type: the cache read, then the
// pinned system font of its face and size put behind it. Text is measured
// over the characters the cache maps and over others, which the system font
// draws into the sheets the cache brought at the packing position it gave;
// the font is then written as a cache again, which must read back.
#include "fuzzEngine.h"
#include "fontChecks.h"

#include "core/resManager.h"
#include "dgl/gFont.h"

#include <memory>
#include <vector>

namespace
{
// Characters beyond those of most caches: accents, Cyrillic, Greek, a symbol.
const char16_t NewCharacters[] = u"Korval \u00c4\u00df\u0416\u03a9\u2603?";

void useFont(GFont& font)
{
   std::vector<UTF16> text;
   U32 first = 0;
   U32 last = 0;
   if (font.mappedRange(&first, &last))
      for (U32 c = first; c <= last && text.size() < 128; ++c)
         text.push_back(UTF16(c));
   for (const char16_t* c = NewCharacters; *c; ++c)
      text.push_back(UTF16(*c));
   for (UTF16 c : text)
      font.lookupGlyph(c);
   font.inkWidthWideN(text.data(), U32(text.size()));
   font.findWrapIndex(text.data(), U32(text.size()), 60, true);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   Fuzz::writeScratchFile("fonts/input.uft", data, size);
   std::unique_ptr<ResourceInstance> instance(ResManager::createInstance(Fuzz::scratchPath("fonts/input.uft").c_str()));
   if (GFont* font = dynamic_cast<GFont*>(instance.get()))
   {
      useFont(*font);
      Fuzz::checkFontRoundTrip(*font);
   }
   Fuzz::endInput();
   return 0;
}
