// Stand-in for the glyph-sheet font until the font cache is merged.
#include "gui/core/gFontStandIn.h"

GFont* GFont::findOrCreate(const char* face, S32 size, const char* cacheDirectory, U32 charset)
{
   return nullptr;
}

namespace DGL
{
U32 drawTextUtf8(GFont* font, const Point2I& at, const char* text, const ColorI* colours, U32 maxColourIndex,
                 F32 rotation)
{
   return 0;
}
} // namespace DGL
