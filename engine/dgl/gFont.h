// GFont: the engine's bitmap font. Glyphs come from the platform rasteriser on
// first use and are packed into 256 x 256 alpha sheets (updatable textures
// with their bitmaps kept), remembered per UTF-16 code point, measured and
// saved as ".uft" font-cache files that later runs load without the system
// font. Fonts are resources named by face, size and character set; the font
// owns its platform font, its glyph records and its sheet handles.
#pragma once

#include "core/resourceInstance.h"
#include "core/resourceRef.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "platform/platformFont.h"
#include "platform/platformString.h"
#include "platform/threads/mutex.h"
#include "platform/types.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class Stream;

class GFont : public ResourceInstance
{
public:
   static constexpr U32 SheetSize = 256;
   // A glyph that a sheet can't hold (SheetSize or more in either direction)
   // gets a sheet of its own, up to this size on each side; what lies past
   // it is cut off the glyph.
   static constexpr U32 LargestSheetSide = 2048;
   static constexpr U32 FileVersion = 3;
   static constexpr U32 CodePointCount = 0x10000;

   GFont();
   // A dirty font writes itself back to its cache file first.
   ~GFont() override;

   // The font of the face, size and charset: its cache file when the resource
   // manager has one, else a new font over the platform font (with its
   // fallbacks). `out` stays empty when neither can be had, and for a face
   // that can't name a file or a size above LargestFontSize (each refused
   // with one error).
   static void findOrCreate(ResourceRef& out, const char* face, U32 size, const char* cacheDirectory,
                            S32 charset);
   // "<directory>/<face> <size> (<charset>).uft", without the folder when the
   // directory is unset or empty.
   static std::string cacheFileName(const char* cacheDirectory, const char* face, U32 size, S32 charset);
   // Whether a face may name a cache file: not empty, at most 255 bytes, no
   // '/', '\\', ".." or control character.
   static bool isUsableFaceName(const char* face);
   // The same, with one console error naming a face that isn't.
   static bool acceptFaceName(const char* face);

   // The glyph of the character, made on first use; a shared empty record
   // (sheet 0, no size, no advance) for one that can't be produced. The
   // reference stays valid while the font lives.
   const GlyphRecord& lookupGlyph(UTF16 character);
   bool isCharRenderable(UTF16 character) const;
   void sheetTextureRef(TextureRef& out, U32 sheet) const;
   TextureEntry* sheetEntry(U32 sheet) const { return sheet < mSheets.size() ? mSheets[sheet].entry() : nullptr; }
   // Uploads the sheets that gained glyphs since they were last uploaded.
   void uploadChangedSheets();

   // Widths in pixels of the first `count` characters (stopping at a 0).
   U32 textWidthWideN(const UTF16* text, U32 count);
   U32 inkWidthWideN(const UTF16* text, U32 count);
   // Where a line of at most `width` pixels breaks.
   U32 findWrapIndex(const UTF16* text, U32 count, U32 width, bool breakAtSpace);
   // UTF-8 forms over the first `byteCount` bytes (stopping at a 0).
   U32 textWidthN(const char* text, U32 byteCount);
   U32 inkWidthN(const char* text, U32 byteCount);
   U32 textWidth(const char* text);
   U32 inkWidth(const char* text);

   // The ".uft" form. A refused file leaves the font as it was made.
   bool read(Stream& stream);
   bool write(Stream& stream);

   // A PNG strip of every glyph with p pixels of padding round each and k
   // columns of kerning before it, and the reverse (replacing the sheets).
   void exportStrip(const char* fileName, U32 padding, U32 kerning);
   void importStrip(const char* fileName, U32 padding, U32 kerning);

   U32 getHeight() const { return mHeight; }
   U32 getBaseline() const { return mBaseline; }
   U32 getAscent() const { return mAscent; }
   U32 getDescent() const { return mDescent; }
   U32 getSize() const { return mSize; }
   S32 getCharset() const { return mCharset; }
   StringEntry getFaceName() const { return mFaceName; }
   StringEntry getCacheFile() const { return mCacheFile; }
   // An empty path leaves the font without a file to be saved in.
   void setCacheFile(const char* path) { mCacheFile = *path ? StringTable::intern(path, true) : nullptr; }
   bool hasPlatformFont() const { return mPlatformFont != nullptr; }
   void setPlatformFont(std::unique_ptr<PlatformFont> font) { mPlatformFont = std::move(font); }
   U32 sheetCount() const { return U32(mSheets.size()); }
   U32 glyphCount() const { return U32(mGlyphs.size()); }
   // The glyph index of the code point, -1 when unmapped.
   S32 glyphIndex(UTF16 character) const { return mRemap[character]; }
   const GlyphRecord& glyph(U32 index) const { return mGlyphs[index]; }
   bool isDirty() const { return mDirty; }
   // Packing position.
   S32 currentX() const { return mCurX; }
   S32 currentY() const { return mCurY; }
   S32 currentSheet() const { return mCurSheet; }
   // Lowest and highest mapped code point; false when nothing is mapped.
   bool mappedRange(U32* first, U32* last) const;

   // Sheets are 256 x 256 Alpha textures; the row height starts at the line
   // height and grows with taller glyphs. A glyph too large for them is
   // placed alone on a larger sheet, and the packing goes on where it was.
   void addSheet();
   void addGlyphBitmap(GlyphRecord& glyph);

private:
   // Sets up a new font over its platform font.
   void takePlatformFont(std::unique_ptr<PlatformFont> font, const char* face, U32 size, S32 charset,
                         const char* cacheFile);
   // The sheet texture made from a 256 x 256 bitmap of the glyphs' format.
   TextureEntry* makeSheetTexture(GBitmap* bitmap, const char* prefix, bool nearest);
   void markSheetChanged(U32 sheet);
   void addLargeGlyphBitmap(GlyphRecord& glyph);
   const GlyphRecord& createGlyph(UTF16 character);
   // The pen advance of one character as measured (a tab is three spaces).
   S32 advanceOf(UTF16 character);
   // Width, top row and height of the strip the glyphs export to; false
   // when it would be larger than any bitmap may be.
   bool stripLayout(U32 padding, U32 kerning, U32* width, S32* top, U32* height) const;
   // The tallest glyph of the row at the packing position, at least the line height.
   U32 currentRowHeight() const;

   std::unique_ptr<PlatformFont> mPlatformFont;
   std::vector<TextureRef> mSheets;
   std::vector<bool> mSheetChanged;
   S32 mCurX = -1;
   S32 mCurY = -1;
   S32 mCurSheet = -1;
   U32 mRowHeight = 0;
   StringEntry mCacheFile = nullptr;
   StringEntry mFaceName = nullptr;
   U32 mSize = 0;
   S32 mCharset = 0;
   U32 mHeight = 0;
   U32 mBaseline = 0;
   U32 mAscent = 0;
   U32 mDescent = 0;
   // A deque keeps every record where it is while more are added.
   std::deque<GlyphRecord> mGlyphs;
   std::unique_ptr<S32[]> mRemap;
   Mutex mGlyphLock;
   bool mDirty = false;
};

// The platform font for the face, else along the fallback chain; null when
// even that fails (each failure reported).
std::unique_ptr<PlatformFont> createPlatformFontWithFallback(const char* face, U32 size, S32 charset);

// The ".uft" resource type.
void registerFontResourceType();
