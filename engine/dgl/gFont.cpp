// GFont's life as a resource (finding, creating, writing back), glyph
// creation, sheet packing and text measuring.
#include "dgl/gFont.h"

#include "console/console.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/unicode.h"
#include "dgl/gFontText.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "platform/threads/mutexGuard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// What lookupGlyph answers for a character that can't be produced.
const GlyphRecord gNoGlyph;

// Shared by "newfont_%d" and "font_%d".
U32 gSheetCounter = 0;

bool equalsIgnoringCase(const char* a, const char* b)
{
   return compareStringNoCase(a, b) == 0;
}

// The next face of the fallback chain.
const char* fallbackFaceFor(const char* face)
{
   // A face outside this list goes straight to "Helvetica". "Lucida Console" takes the longest
   // way: Monaco, Courier, then Helvetica.
   if (equalsIgnoringCase(face, "lucida console"))
      return "Monaco";
   if (equalsIgnoringCase(face, "monaco"))
      return "Courier";
   return "Helvetica";
}

ResourceInstance* constructFont(Stream& stream)
{
   std::unique_ptr<GFont> font(new GFont);
   if (!font->read(stream))
      return nullptr;
   // This may set a null platform font. The glyphs read from the file still work then, but
   // createGlyph can add no others.
   font->setPlatformFont(createPlatformFontWithFallback(font->getFaceName(), font->getSize(), font->getCharset()));
   return font.release();
}
} // namespace

GFont::GFont() : mRemap(new S32[CodePointCount])
{
   // Index 0 is a real glyph, so -1 has to mark an unmapped character. The lookups test for index
   // >= 0.
   std::fill(mRemap.get(), mRemap.get() + CodePointCount, -1);
}

GFont::~GFont()
{
   // createGlyph sets mDirty, so a font that gained no glyph since it was made is not written for
   // that reason. A null mCacheFile means there is nowhere to save.
   if (mDirty && mCacheFile)
   {
      FileStream stream;
      if (ResManager::openForWriting(stream, mCacheFile))
         write(stream);
   }
}

bool GFont::isUsableFaceName(const char* face)
{
   if (!face || !*face || std::strlen(face) > 255 || std::strstr(face, ".."))
      return false;
   // The cast to U8 matters where char is signed: bytes of 0x80 and up would be negative there and
   // count as control characters, which would refuse UTF-8 face names.
   for (const char* c = face; *c; ++c)
      if (*c == '/' || *c == '\\' || U8(*c) < 0x20 || *c == 0x7F)
         return false;
   return true;
}

bool GFont::acceptFaceName(const char* face)
{
   if (isUsableFaceName(face))
      return true;
   Con::printError("GFont::findOrCreate - refused face name '%s': it can't name a font cache file.", face ? face : "");
   return false;
}

std::string GFont::cacheFileName(const char* cacheDirectory, const char* face, U32 size, S32 charset)
{
   std::string name;
   if (cacheDirectory && *cacheDirectory)
   {
      name = cacheDirectory;
      name += '/';
   }
   name += face;
   name += ' ';
   name += std::to_string(size);
   name += " (";
   name += getCharSetName(charset);
   name += ").uft";
   return name;
}

void GFont::findOrCreate(ResourceRef& out, const char* face, U32 size, const char* cacheDirectory, S32 charset)
{
   out.release();
   if (!acceptFaceName(face))
      return;
   if (size > LargestFontSize)
   {
      Con::printError("GFont::findOrCreate - refused size %u of '%s': a font is at most %u pixels tall.", size, face,
                      LargestFontSize);
      return;
   }
   // The cache file is named as scripts name files: it is read where that
   // name reads (the per-user copy of a bare one first) and written where it
   // writes; a name that may not be written leaves the font unsaved.
   const std::string built = cacheFileName(cacheDirectory, face, size, charset);
   const std::string path = scriptFileToRead(built.c_str());
   if (ResourceObject* loaded = ResManager::loadResource(path.c_str()))
   {
      // The handle holds the loaded resource while its type is tested. If it is no GFont, the
      // handle lets go at the end of this block and a new font is made below.
      ResourceRef handle(loaded);
      if (GFont* font = handle.as<GFont>())
      {
         // constructFont sets no save path, so it is set here. It is the path for writing, which
         // can differ from the one the font was read from.
         font->setCacheFile(scriptFileToWrite(built.c_str(), nullptr).c_str());
         out = handle;
         return;
      }
   }

   std::unique_ptr<PlatformFont> platformFont = createPlatformFontWithFallback(face, size, charset);
   if (!platformFont)
      return;
   const std::string cacheFile = scriptFileToWrite(built.c_str(), "GFont::findOrCreate");
   // With no writable name the font is still registered, under its read path. The empty cacheFile
   // then becomes a null mCacheFile, and the destructor skips saving.
   const std::string& instancePath = cacheFile.empty() ? path : cacheFile;
   std::unique_ptr<GFont> font(new GFont);
   font->takePlatformFont(std::move(platformFont), face, size, charset, cacheFile.c_str());
   // Until this succeeds the unique_ptr owns the font and frees it on the early return. Afterwards
   // release() must run, or the font would be deleted while still registered.
   if (!ResManager::addInstance(instancePath.c_str(), font.get(), false))
      return;
   font.release();
   out = ResManager::loadResource(instancePath.c_str());
}

void GFont::takePlatformFont(std::unique_ptr<PlatformFont> font, const char* face, U32 size, S32 charset,
                             const char* cacheFile)
{
   mPlatformFont = std::move(font);
   setCacheFile(cacheFile);
   mFaceName = StringTable::intern(face);
   mSize = size;
   mCharset = charset;
   mHeight = mPlatformFont->getLineHeight();
   mBaseline = mAscent = mPlatformFont->getBaseline();
   mDescent = mHeight - mBaseline;
   // This comes after mHeight is set, because addSheet takes the starting row height from it.
   addSheet();
}

std::unique_ptr<PlatformFont> createPlatformFontWithFallback(const char* face, U32 size, S32 charset)
{
   // The chain ends at "Helvetica", so it is at most four faces long.
   while (face)
   {
      if (std::unique_ptr<PlatformFont> font = createPlatformFont(face, size, charset))
         return font;
      Con::printError("Loading platform font failed, trying font fallbacks...");
      // Test this before asking for the next face: fallbackFaceFor answers "Helvetica" for
      // "Helvetica", so the loop would never end without it.
      if (equalsIgnoringCase(face, "Helvetica"))
      {
         Con::printError("Font fallback utterly failed.");
         return nullptr;
      }
      face = fallbackFaceFor(face);
   }
   return nullptr;
}

void registerFontResourceType()
{
   ResManager::registerResourceType(".uft", constructFont);
}

// Glyphs

const GlyphRecord& GFont::lookupGlyph(UTF16 character)
{
   // A mapped character is answered here without taking mGlyphLock; createGlyph takes it for the
   // rest.
   S32 index = mRemap[character];
   if (index >= 0)
      return mGlyphs[U32(index)];
   return createGlyph(character);
}

const GlyphRecord& GFont::createGlyph(UTF16 character)
{
   PROFILE_SCOPE(NewFontGetCharInfo);
   MutexGuard guard(mGlyphLock);
   // Look again under the lock: another thread may have made this glyph while this one waited, and
   // a second record would take up sheet space for nothing.
   const S32 index = mRemap[character];
   if (index >= 0)
      return mGlyphs[U32(index)];
   // Nothing is stored for a character that fails here, so it stays unmapped and the platform font
   // is asked again at the next lookup.
   if (!mPlatformFont || !mPlatformFont->hasGlyph(character))
      return gNoGlyph;
   GlyphRecord record = mPlatformFont->renderGlyph(character);
   // A glyph without pixels, as a space may be, gets no place on a sheet but still gets a record,
   // since its advance is needed for measuring.
   if (record.bits && record.width && record.height)
      addGlyphBitmap(record);
   mGlyphs.push_back(std::move(record));
   mRemap[character] = S32(mGlyphs.size() - 1);
   mDirty = true;
   return mGlyphs.back();
}

bool GFont::isCharRenderable(UTF16 character) const
{
   // Mapped characters come first so that a font loaded without a platform font still answers for
   // its saved glyphs. No glyph is made here.
   if (mRemap[character] >= 0)
      return true;
   return mPlatformFont && mPlatformFont->hasGlyph(character);
}

void GFont::sheetTextureRef(TextureRef& out, U32 sheet) const
{
   out = sheet < mSheets.size() ? mSheets[sheet] : TextureRef();
}

bool GFont::mappedRange(U32* first, U32* last) const
{
   // CodePointCount is one past the highest code point, so finding it unchanged after the loop
   // means nothing is mapped.
   U32 low = CodePointCount;
   U32 high = 0;
   for (U32 c = 0; c < CodePointCount; ++c)
      if (mRemap[c] >= 0)
      {
         low = std::min(low, c);
         high = c;
      }
   if (low == CodePointCount)
      return false;
   *first = low;
   *last = high;
   return true;
}

// Sheets

TextureEntry* GFont::makeSheetTexture(GBitmap* bitmap, const char* prefix, bool nearest)
{
   char name[32];
   std::snprintf(name, sizeof(name), "%s_%u", prefix, gSheetCounter++);
   TextureRef sheet(TextureManager::installUpdatableBitmap(name, bitmap, false));
   if (nearest)
      sheet.useNearestFiltering();
   // mSheets and mSheetChanged grow together, as one index is used for both.
   mSheets.push_back(sheet);
   mSheetChanged.push_back(false);
   return sheet.entry();
}

void GFont::addSheet()
{
   GBitmap* bitmap = new GBitmap(SheetSize, SheetSize, false, GBitmap::Alpha);
   // GBitmap fills a new block with 0xFF, which in an Alpha sheet would leave the unused area
   // opaque.
   std::memset(bitmap->getBits(), 0, bitmap->byteSize);
   makeSheetTexture(bitmap, "newfont", true);
   mCurX = 0;
   mCurY = 0;
   mCurSheet = S32(mSheets.size() - 1);
   // The cap of 255 lets a fresh sheet take any glyph below SheetSize. With a line height of 300
   // uncapped, the row test in addGlyphBitmap would fail even at the top of a new sheet.
   mRowHeight = std::min(mHeight, SheetSize - 1);
}

U32 GFont::currentRowHeight() const
{
   // Rebuilds the row height from the records alone, under the same cap that packing uses. Records
   // without size are skipped because their sheet and offset may be mere defaults.
   U32 tallest = std::min(mHeight, SheetSize - 1);
   for (const GlyphRecord& glyph : mGlyphs)
      if (glyph.sheet == mCurSheet && S32(glyph.yOffset) == mCurY && glyph.width && glyph.height)
         tallest = std::max(tallest, std::min(glyph.height, SheetSize - 1));
   return tallest;
}

void GFont::markSheetChanged(U32 sheet)
{
   if (sheet < mSheetChanged.size())
      mSheetChanged[sheet] = true;
}

void GFont::uploadChangedSheets()
{
   // Adding glyphs only sets a flag, so a sheet that gained twenty glyphs is uploaded once.
   for (U32 sheet = 0; sheet < mSheets.size(); ++sheet)
      if (mSheetChanged[sheet])
      {
         mSheetChanged[sheet] = false;
         mSheets[sheet].reupload();
      }
}

void GFont::addLargeGlyphBitmap(GlyphRecord& glyph)
{
   const U32 width = std::min(glyph.width, LargestSheetSide);
   const U32 height = std::min(glyph.height, LargestSheetSide);
   // Each side is at least SheetSize: a 300 x 100 glyph gets a 300 x 256 sheet, and one 3000 wide
   // is cut to 2048.
   GBitmap* bitmap = new GBitmap(std::max(width, SheetSize), std::max(height, SheetSize), false, GBitmap::Alpha);
   std::memset(bitmap->getBits(), 0, bitmap->byteSize);
   std::unique_ptr<U8[]> kept(new U8[size_t(width) * height]);
   for (U32 row = 0; row < height; ++row)
   {
      // Source rows are still spaced by the uncut glyph.width, so that field may change only after
      // this loop. The kept copy is spaced by the cut width, matching the record afterwards.
      const U8* source = glyph.bits.get() + size_t(row) * glyph.width;
      std::memcpy(bitmap->pixelAddress(0, row), source, width);
      std::memcpy(kept.get() + size_t(row) * width, source, width);
   }
   // mCurSheet, mCurX and mCurY are left alone, so small glyphs go on filling the sheet they were
   // on.
   makeSheetTexture(bitmap, "newfont", true);
   glyph.sheet = U16(mSheets.size() - 1);
   glyph.xOffset = 0;
   glyph.yOffset = 0;
   glyph.width = width;
   glyph.height = height;
   glyph.bits = std::move(kept);
   markSheetChanged(glyph.sheet);
}

void GFont::addGlyphBitmap(GlyphRecord& glyph)
{
   if (glyph.width >= SheetSize || glyph.height >= SheetSize)
   {
      addLargeGlyphBitmap(glyph);
      return;
   }
   // Rows are as tall as their tallest glyph. The tests use >=, so the last
   // column and row of a sheet are never used.
   const auto rowEnd = [&]() { return U32(mCurY) + std::max(mRowHeight, glyph.height); };
   // This catches a glyph too tall for what is left below the current row, even when the row has
   // room across.
   if (mSheets.empty() || mCurSheet < 0 || rowEnd() >= SheetSize)
      addSheet();
   // Example with rows 20 tall: at x 250, y 220, a glyph 10 wide reaches 260, so the row ends and
   // y becomes 240. The next test finds 240 + 20 past the sheet and opens a new one.
   if (U32(mCurX) + glyph.width >= SheetSize)
   {
      mCurX = 0;
      // Move down by the finished row's height before resetting it, or the new row would overlap
      // its taller glyphs.
      mCurY += S32(mRowHeight);
      mRowHeight = std::min(mHeight, SheetSize - 1);
   }
   if (rowEnd() >= SheetSize)
      addSheet();

   glyph.sheet = U16(mCurSheet);
   glyph.xOffset = U32(mCurX);
   glyph.yOffset = U32(mCurY);
   mCurX += S32(glyph.width);
   mRowHeight = std::max(mRowHeight, glyph.height);

   // The pixels go into the bitmap kept with the texture; they reach the texture itself when
   // uploadChangedSheets runs.
   GBitmap* sheet = mSheets[U32(mCurSheet)].entry()->bitmap.get();
   for (U32 row = 0; row < glyph.height; ++row)
      std::memcpy(sheet->pixelAddress(glyph.xOffset, glyph.yOffset + row), glyph.bits.get() + row * glyph.width,
                  glyph.width);
   markSheetChanged(U32(mCurSheet));
}

// Measuring

S32 GFont::advanceOf(UTF16 character)
{
   const S32 index = mRemap[character];
   if (index >= 0)
      return mGlyphs[U32(index)].xIncrement;
   if (isCharRenderable(character))
      return lookupGlyph(character).xIncrement;
   // Reached only when the font has no glyph for the character. With a space advance of 4 a tab
   // gives 12; other characters count 0.
   return character == '\t' ? 3 * advanceOf(' ') : 0;
}

namespace
{
// Widths are summed wide and handed out within U32.
U32 clampedWidth(S64 width)
{
   // A sum of -5 becomes 0 here, where a plain cast would give 4294967291.
   return U32(std::min<S64>(std::max<S64>(width, 0), S64(0xFFFFFFFF)));
}
} // namespace

U32 GFont::textWidthWideN(const UTF16* text, U32 count)
{
   if (!text || !count)
      return 0;
   S64 width = 0;
   for (U32 i = 0; i < count && text[i]; ++i)
      width += advanceOf(text[i]);
   return clampedWidth(width);
}

U32 GFont::inkWidthWideN(const UTF16* text, U32 count)
{
   const U32 width = textWidthWideN(text, count);
   if (!width)
      return width;
   U32 last = 0;
   // A nonzero width proves that text is set and its first character is not 0, so index 0 is a
   // valid start.
   while (last + 1 < count && text[last + 1])
      ++last;
   if (!isCharRenderable(text[last]))
      return width;
   const GlyphRecord& glyph = lookupGlyph(text[last]);
   // The last glyph's pixels may reach past its advance. With a text width of 30, a last glyph 9
   // wide and an advance of 7, the result is 32.
   const S64 overhang = S64(glyph.width) - glyph.xIncrement;
   return overhang > 0 ? clampedWidth(S64(width) + overhang) : width;
}

U32 GFont::findWrapIndex(const UTF16* text, U32 count, U32 width, bool breakAtSpace)
{
   if (!text)
      return 0;
   S64 remaining = width;
   U32 breakIndex = 0;
   bool sawSpace = false;
   U32 i = 0;
   for (; i < count && text[i]; ++i)
   {
      const UTF16 c = text[i] == '\t' ? UTF16(' ') : text[i];
      if (!isCharRenderable(c))
         continue;
      if (c == ' ')
      {
         sawSpace = true;
         // Set before the fit test, so a space that itself doesn't fit still stays on the old
         // line. With "ab cd", 10 pixels a glyph and a width of 40, 'd' fails at index 4; the
         // result is 3 with breakAtSpace and 4 without.
         breakIndex = i + 1;
      }
      const GlyphRecord& glyph = lookupGlyph(c);
      // Both the pixels and the advance must fit, but only the advance is used up. If even the
      // first glyph is too wide the result is 0, so a caller looping over lines must move on by
      // itself.
      if (remaining >= S64(glyph.width) && remaining >= S64(glyph.xIncrement))
         remaining -= glyph.xIncrement;
      else
         return breakAtSpace && sawSpace ? breakIndex : i;
   }
   return i;
}

U32 GFont::textWidthN(const char* text, U32 byteCount)
{
   if (!text)
      return 0;
   // Decoded in place: the same characters Utf16Scratch would hand over.
   S64 width = 0;
   U32 codePoint = 0;
   U32 bytes = 0;
   for (U32 position = 0; position < byteCount && text[position]; position += bytes)
   {
      const U8 lead = U8(text[position]);
      if (lead < 0x80)
      {
         width += advanceOf(lead);
         bytes = 1;
         continue;
      }
      // A sequence that is malformed or cut off by byteCount ends the measuring; what came before
      // it still counts.
      if (!nextWholeUtf8(text + position, byteCount - position, &codePoint, &bytes))
         break;
      width += advanceOf(UTF16(codePoint));
   }
   return clampedWidth(width);
}

U32 GFont::inkWidthN(const char* text, U32 byteCount)
{
   if (!text)
      return 0;
   // The text is converted first because inkWidthWideN has to find the last whole character, which
   // is awkward to do in UTF-8 bytes.
   const Utf16Scratch wide(text, byteCount);
   return inkWidthWideN(wide.text(), wide.length());
}

U32 GFont::textWidth(const char* text)
{
   return text ? textWidthN(text, U32(std::strlen(text))) : 0;
}

U32 GFont::inkWidth(const char* text)
{
   return text ? inkWidthN(text, U32(std::strlen(text))) : 0;
}
