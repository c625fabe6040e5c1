// The platform glyph rasteriser on FreeType and fontconfig: a face name is a
// face's full name ("DejaVu Sans Bold") when an installed face has it, else a
// family for which fontconfig picks the best installed face (with the
// system's substitutions); FreeType sizes it to the cell height and renders
// 8-bit coverage. The
// FreeType library and the fontconfig configuration start with the first face
// opened and are shared by every face, each face holding them, so they go
// when the process has let them go and the last face is closed. Every handle
// sits in an RAII wrapper.
#include "platform/platformFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <cstring>
#include <memory>
#include <string>

namespace
{
// One FT_Library and one fontconfig configuration (which reads
// FONTCONFIG_FILE when it is set).
class FontRasteriser
{
public:
   static std::shared_ptr<FontRasteriser> start()
   {
      FT_Library library = nullptr;
      if (FT_Init_FreeType(&library) != 0)
         return nullptr;
      std::shared_ptr<FontRasteriser> rasteriser(new FontRasteriser(library));
      rasteriser->mConfig = FcInitLoadConfigAndFonts();
      return rasteriser;
   }

   ~FontRasteriser()
   {
      if (mConfig)
         FcConfigDestroy(mConfig);
      FT_Done_FreeType(mLibrary);
   }

   FontRasteriser(const FontRasteriser&) = delete;
   FontRasteriser& operator=(const FontRasteriser&) = delete;

   FT_Library library() const { return mLibrary; }
   FcConfig* config() const { return mConfig; }

private:
   explicit FontRasteriser(FT_Library library) : mLibrary(library) {}

   FT_Library mLibrary;
   FcConfig* mConfig = nullptr;
};

std::shared_ptr<FontRasteriser> gRasteriser;

struct PatternRelease
{
   void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
typedef std::unique_ptr<FcPattern, PatternRelease> PatternHandle;

struct FaceRelease
{
   void operator()(FT_Face face) const { FT_Done_Face(face); }
};
typedef std::unique_ptr<FT_FaceRec_, FaceRelease> FaceHandle;

struct ObjectSetRelease
{
   void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
typedef std::unique_ptr<FcObjectSet, ObjectSetRelease> ObjectSetHandle;

struct FontSetRelease
{
   void operator()(FcFontSet* faces) const { FcFontSetDestroy(faces); }
};
typedef std::unique_ptr<FcFontSet, FontSetRelease> FontSetHandle;

// The file and face index of a pattern fontconfig gave; false when it names no file.
bool faceLocation(const FcPattern* face, std::string& file, int& index)
{
   FcChar8* path = nullptr;
   if (FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch || !path || !*path)
      return false;
   file = reinterpret_cast<const char*>(path);
   if (FcPatternGetInteger(face, FC_INDEX, 0, &index) != FcResultMatch)
      index = 0;
   return true;
}

// The installed face whose full name (family and style, "DejaVu Sans Bold")
// is the name, letter case ignored; false when none has it. A family name
// sent to fontconfig as one would lose its style.
bool findFullName(FcConfig* config, const char* name, std::string& file, int& index)
{
   PatternHandle pattern(FcPatternCreate());
   ObjectSetHandle objects(FcObjectSetCreate());
   if (!pattern || !objects ||
       !FcPatternAddString(pattern.get(), FC_FULLNAME, reinterpret_cast<const FcChar8*>(name)) ||
       !FcObjectSetAdd(objects.get(), FC_FILE) || !FcObjectSetAdd(objects.get(), FC_INDEX))
      return false;
   FontSetHandle faces(FcFontList(config, pattern.get(), objects.get()));
   if (!faces)
      return false;
   // A name several files carry picks the same one on every run: the first
   // by path and index.
   bool found = false;
   for (int i = 0; i < faces->nfont; ++i)
   {
      std::string candidate;
      int candidateIndex = 0;
      if (!faceLocation(faces->fonts[i], candidate, candidateIndex))
         continue;
      if (!found || candidate < file || (candidate == file && candidateIndex < index))
      {
         file = std::move(candidate);
         index = candidateIndex;
         found = true;
      }
   }
   return found;
}

// The file and face index fontconfig matches best for the family; false
// when it names no file (no font installed at all).
bool matchFamily(FcConfig* config, const char* family, std::string& file, int& index)
{
   PatternHandle pattern(FcPatternCreate());
   if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family)))
      return false;
   if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern))
      return false;
   FcDefaultSubstitute(pattern.get());
   FcResult result = FcResultNoMatch;
   PatternHandle match(FcFontMatch(config, pattern.get(), &result));
   return match && faceLocation(match.get(), file, index);
}

class FreeTypeFont : public PlatformFont
{
public:
   bool hasGlyph(UTF16 character) const override { return character >= 0x20; }
   U32 getLineHeight() const override { return mLineHeight; }
   U32 getBaseline() const override { return mBaseline; }

   bool openFont(const char* face, U32 size, S32 charset) override
   {
      if (!face || !*face || size == 0 || size > LargestFontSize)
         return false;
      if (!createFontDC())
         return false;
      std::shared_ptr<FontRasteriser> rasteriser = gRasteriser;
      std::string file;
      int index = 0;
      FcConfig* config = rasteriser->config();
      if (!findFullName(config, face, file, index) && !matchFamily(config, face, file, index))
         return false;
      FT_Face opened = nullptr;
      if (FT_New_Face(rasteriser->library(), file.c_str(), index, &opened) != 0)
         return false;
      FaceHandle handle(opened);
      FT_Size_RequestRec request = {};
      request.type = FT_SIZE_REQUEST_TYPE_CELL;
      request.height = FT_Long(size) * 64;
      if (FT_Request_Size(handle.get(), &request) != 0)
         return false;
      // Ascender rounded up, descender (negative) rounded down, in pixels.
      const FT_Size_Metrics& metrics = handle->size->metrics;
      const S32 ascender = S32((metrics.ascender + 63) >> 6);
      const S32 descender = S32(metrics.descender >> 6);
      mBaseline = U32(ascender > 0 ? ascender : 0);
      mLineHeight = U32(ascender - descender > 0 ? ascender - descender : 0);
      // The face goes before the rasteriser it came from.
      mFace.reset();
      mRasteriser = std::move(rasteriser);
      mFace = std::move(handle);
      return true;
   }

   GlyphRecord renderGlyph(UTF16 character) override
   {
      GlyphRecord record;
      record.sheet = GlyphRecord::NoSheet;
      if (!mFace || FT_Load_Char(mFace.get(), FT_ULong(character), FT_LOAD_RENDER) != 0)
         return record;
      const FT_GlyphSlot slot = mFace->glyph;
      record.sheet = 0;
      record.xIncrement = S32((slot->advance.x + 32) >> 6);
      const FT_Bitmap& rendered = slot->bitmap;
      if (rendered.width == 0 || rendered.rows == 0)
         return record;
      if (rendered.pixel_mode == FT_PIXEL_MODE_GRAY && rendered.num_grays == 256)
         copyCoverage(rendered, record, 255);
      else
      {
         FT_Bitmap converted;
         FT_Bitmap_Init(&converted);
         if (FT_Bitmap_Convert(mRasteriser->library(), &rendered, &converted, 1) == 0 && converted.num_grays > 1)
            copyCoverage(converted, record, converted.num_grays - 1);
         FT_Bitmap_Done(mRasteriser->library(), &converted);
         if (!record.bits)
            return record;
      }
      record.xOrigin = slot->bitmap_left;
      record.yOrigin = slot->bitmap_top;
      return record;
   }

private:
   // Rows top to bottom whichever way the bitmap flows, scaled so that
   // `fullCoverage` becomes 255.
   static void copyCoverage(const FT_Bitmap& bitmap, GlyphRecord& record, U32 fullCoverage)
   {
      const U32 width = bitmap.width;
      const U32 height = bitmap.rows;
      const U32 stride = U32(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
      record.bits.reset(new U8[size_t(width) * height]);
      for (U32 row = 0; row < height; ++row)
      {
         const U8* source = bitmap.buffer + size_t(bitmap.pitch < 0 ? height - 1 - row : row) * stride;
         U8* destination = record.bits.get() + size_t(row) * width;
         if (fullCoverage == 255)
            std::memcpy(destination, source, width);
         else
            for (U32 x = 0; x < width; ++x)
               destination[x] = U8(source[x] >= fullCoverage ? 255 : source[x] * 255 / fullCoverage);
      }
      record.width = width;
      record.height = height;
   }

   std::shared_ptr<FontRasteriser> mRasteriser;
   FaceHandle mFace;
   U32 mLineHeight = 0;
   U32 mBaseline = 0;
};
} // namespace

std::unique_ptr<PlatformFont> createSystemFont(const char* face, U32 size, S32 charset)
{
   std::unique_ptr<PlatformFont> font(new FreeTypeFont);
   if (!font->openFont(face, size, charset))
      return nullptr;
   return font;
}

bool createFontDC()
{
   if (!gRasteriser)
      gRasteriser = FontRasteriser::start();
   return gRasteriser && gRasteriser->config();
}

void destroyFontDC()
{
   gRasteriser.reset();
}
