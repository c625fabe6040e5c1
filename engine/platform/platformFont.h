// The platform glyph rasteriser as the fonts see it: a PlatformFont opens a
// system font by face name and cell height and turns one UTF-16 character at
// a time into a GlyphRecord of 8-bit coverage with its placement. The Linux
// one (platformLinux/freeTypeFont.cpp) holds its FreeType face and the shared
// FreeType and fontconfig state in RAII wrappers from the moment they exist.
#pragma once

#include "platform/types.h"

#include <functional>
#include <memory>

// One glyph. Its pixels are drawn at pen + xOrigin horizontally and at
// baseline - yOrigin vertically; the pen then moves by xIncrement.
struct GlyphRecord
{
   // A glyph without pixels of its own in any sheet.
   static constexpr U16 NoSheet = 0xFFFF;

   U16 sheet = 0;
   U32 xOffset = 0;
   U32 yOffset = 0;
   U32 width = 0;
   U32 height = 0;
   S32 xOrigin = 0;
   S32 yOrigin = 0;
   S32 xIncrement = 0;
   // width x height coverage bytes 0..255, row by row without padding; null
   // when the glyph has none (or they live only in a sheet).
   std::unique_ptr<U8[]> bits;
};

// The largest size (cell height in pixels) a font may have. No face opens
// larger and a font cache of a larger size is refused: glyphs are rendered
// and kept whole, so their cost grows with the square of the size.
constexpr U32 LargestFontSize = 1024;

class PlatformFont
{
public:
   virtual ~PlatformFont() = default;

   // The first code point of the UTF-8 text.
   bool hasGlyphUtf8(const char* text) const;
   virtual bool hasGlyph(UTF16 character) const = 0;
   virtual U32 getLineHeight() const = 0;
   virtual U32 getBaseline() const = 0;
   GlyphRecord renderGlyphUtf8(const char* text);
   // A record with sheet NoSheet and no advance when the character can't be
   // rendered; sheet 0 and size 0 for one that only advances the pen.
   virtual GlyphRecord renderGlyph(UTF16 character) = 0;
   // The charset is accepted for the callers' sake; faces are matched by
   // name. False for a size of 0 or above LargestFontSize.
   virtual bool openFont(const char* face, U32 size, S32 charset) = 0;
};

// The system's rasteriser with the face opened, or null when it can't be.
std::unique_ptr<PlatformFont> createSystemFont(const char* face, U32 size, S32 charset);

// What createPlatformFont calls: the system's rasteriser unless a test put
// another factory in its place.
typedef std::function<std::unique_ptr<PlatformFont>(const char* face, U32 size, S32 charset)> PlatformFontFactory;
std::unique_ptr<PlatformFont> createPlatformFont(const char* face, U32 size, S32 charset);
// Returns the factory in place before; an empty one restores the system's.
PlatformFontFactory setPlatformFontFactory(PlatformFontFactory factory);

// The rasteriser's shared state (FreeType and the fontconfig configuration,
// which reads FONTCONFIG_FILE) starts at the first face opened, not at
// process entry; destroyFontDC lets the process's hold on it go (faces still
// open keep it until they close), and the next face opened starts it anew.
bool createFontDC();
void destroyFontDC();
