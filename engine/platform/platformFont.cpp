// The parts of the platform font that every rasteriser shares: the UTF-8
// forms of its operations and the replaceable factory.
#include "platform/platformFont.h"

#include "core/unicode.h"

namespace
{
PlatformFontFactory gFactory;

UTF16 firstCharacter(const char* text)
{
   const U32 codePoint = text ? oneUTF8toUTF32(text) : 0;
   return UTF16(codePoint > 0xFFFF ? replacementCodePoint : codePoint);
}
} // namespace

bool PlatformFont::hasGlyphUtf8(const char* text) const
{
   return hasGlyph(firstCharacter(text));
}

GlyphRecord PlatformFont::renderGlyphUtf8(const char* text)
{
   return renderGlyph(firstCharacter(text));
}

std::unique_ptr<PlatformFont> createPlatformFont(const char* face, U32 size, S32 charset)
{
   return gFactory ? gFactory(face, size, charset) : createSystemFont(face, size, charset);
}

PlatformFontFactory setPlatformFontFactory(PlatformFontFactory factory)
{
   PlatformFontFactory previous = std::move(gFactory);
   gFactory = std::move(factory);
   return previous;
}
