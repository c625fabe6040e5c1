// Stand-in for the glyph-sheet font until the font cache is merged: the calls
// the GUI makes, under their own names, with no font ever found.
#pragma once

#include "math/color.h"
#include "math/point2.h"
#include "platform/types.h"

class GFont
{
public:
   // Always null here: no face is ever found.
   static GFont* findOrCreate(const char* face, S32 size, const char* cacheDirectory, U32 charset);
   U32 getHeight() const { return 0; }
   U32 textWidth(const char* text) const { return 0; }
};

namespace DGL
{
// Draws nothing; the pen advance is 0.
U32 drawTextUtf8(GFont* font, const Point2I& at, const char* text, const ColorI* colours, U32 maxColourIndex,
                 F32 rotation);
} // namespace DGL
