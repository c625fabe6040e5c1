// What the font tests share: a fake platform font with chosen glyph shapes,
// and a fixture with the resource manager over a scratch game folder (the
// per-user folder inside it), the font-cache type registered, the texture
// manager created and the fonts pinned to tests/fonts/fonts.conf.
#pragma once

#include "dgl/gFont.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Every character from U+0020 is a 10 x 10 glyph advancing 10 unless a shape
// says otherwise; its coverage bytes are all `fill`.
class FakePlatformFont : public PlatformFont
{
public:
   struct Shape
   {
      U32 width = 10;
      U32 height = 10;
      S32 xOrigin = 0;
      S32 yOrigin = 10;
      S32 advance = 10;
      U8 fill = 255;
   };

   FakePlatformFont(U32 lineHeight, U32 baseline, std::map<UTF16, Shape> shapes)
      : mLineHeight(lineHeight), mBaseline(baseline), mShapes(std::move(shapes))
   {
   }

   bool hasGlyph(UTF16 character) const override { return character >= 0x20; }
   U32 getLineHeight() const override { return mLineHeight; }
   U32 getBaseline() const override { return mBaseline; }
   bool openFont(const char*, U32, S32) override { return true; }
   GlyphRecord renderGlyph(UTF16 character) override;

private:
   U32 mLineHeight;
   U32 mBaseline;
   std::map<UTF16, Shape> mShapes;
};

class FontTest : public testing::Test
{
protected:
   void SetUp() override;
   void TearDown() override;

   // Fonts made while the fake is installed take it as their platform font.
   void useFakeFonts(U32 lineHeight, U32 baseline, std::map<UTF16, FakePlatformFont::Shape> shapes = {});
   // The font of the face and size, "" as cache directory.
   GFont* font(const char* face, U32 size);
   // Pins fontconfig to the configuration file (tests/fonts/...), from the
   // next face opened on.
   void useFontConfiguration(const std::string& file);
   // The font's ".uft" bytes.
   static std::vector<U8> cacheBytes(GFont& font);
   // A new font read from the bytes, or null when they are refused.
   static std::unique_ptr<GFont> readCache(const std::vector<U8>& bytes);

   ScratchFolder mGame;
   ScopedEnvironment mEnvironment;
   std::string mPreviousDirectory;
   std::vector<ResourceRef> mFonts;
};

std::string pinnedFontConfiguration();
std::string noFontConfiguration();
