// Fuzz target: font strips (GFont::importStrip). The first two operation
// bytes (Fuzz::splitInput) give the padding and the kerning; the rest is the
// strip, a PNG imported into a font read from a cache of the pinned system
// font, as a script imports an edited strip. The font is then used and
// written as a cache again, which must read back.
#include "fuzzEngine.h"
#include "fontChecks.h"

#include "console/console.h"
#include "core/memStream.h"
#include "core/resourceRef.h"
#include "dgl/gFont.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const char* const Face = "DejaVu Sans";
const U32 Size = 13;
// What the font shows before the strip: the seeds are its strips.
const char16_t Sample[] = u"Korval skies: 0123 \u00c4\u00df!";

// A cache of the face with the sample's glyphs, made once.
const std::vector<U8>& fontCache()
{
   static std::vector<U8> cache;
   if (!cache.empty())
      return cache;
   ResourceRef made;
   GFont::findOrCreate(made, Face, Size, Fuzz::scratchPath("fonts").c_str(), 0);
   GFont* font = made.as<GFont>();
   if (!font)
   {
      std::fprintf(stderr, "korval fuzz: no font %s %u\n", Face, Size);
      std::abort();
   }
   for (const char16_t* c = Sample; *c; ++c)
      font->lookupGlyph(UTF16(*c));
   cache.resize(65536);
   MemStream out(U32(cache.size()), cache.data());
   if (!font->write(out))
      std::abort();
   cache.resize(out.tell());
   return cache;
}

U32 operation(const Fuzz::SplitInput& input, size_t index)
{
   return index < input.operationCount ? input.operations[index] : 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> cache = fontCache();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   Fuzz::writeScratchFile("strip.png", input.data, input.size);
   MemStream stream(U32(cache.size()), cache.data(), true, false);
   GFont font;
   if (!font.read(stream))
      std::abort();
   font.importStrip(Fuzz::scratchPath("strip.png").c_str(), operation(input, 0), operation(input, 1));
   const std::u16string text(Sample);
   font.inkWidthWideN(reinterpret_cast<const UTF16*>(text.c_str()), U32(text.size()));
   font.findWrapIndex(reinterpret_cast<const UTF16*>(text.c_str()), U32(text.size()), 40, true);
   Fuzz::checkFontRoundTrip(font);
   Fuzz::endInput();
   return 0;
}
