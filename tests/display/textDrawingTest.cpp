// Text in a real frame: the glyph's coverage lands at its pixels, colour
// codes, tabs, counts, glyphs on two sheets, rotation, and the same pixels
// from a font loaded from its cache without any system font and from a strip
// exported and imported unedited. Fonts are pinned to tests/fonts.
#include "openGLWindowFixture.h"
#include "support/buildPaths.h"

#include "core/memStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Pixels = std::vector<U8>;

// Starts each test with Arial at 14, loaded from the pinned fonts, over a black window whose clip
// rectangle covers all of it. White text on black makes each channel read back equal to the
// glyph's coverage.
class TextDrawing : public OpenGLWindowFixture
{
protected:
   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      // User data goes below the scratch folder, so neither the machine's own files nor an earlier
      // test's can influence the fonts.
      mEnvironment.set("XDG_DATA_HOME", mFolder / ".xdg");
      // Has to come before the first font is created, as the configuration decides which font
      // files are found.
      useFonts(buildPaths::fontconfigFile());
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFolder.path().c_str());
      ResManager::startUp();
      registerBitmapResourceTypes();
      registerFontResourceType();
      // The handle keeps the font loaded, and mFont just points into it. It is usable until
      // TearDown releases the handle.
      GFont::findOrCreate(mHandle, "Arial", 14, "fonts", CharsetAnsi);
      mFont = mHandle.as<GFont>();
      ASSERT_NE(nullptr, mFont);
      DGL::setDrawClipRect(RectI(0, 0, 320, 320));
      clear();
   }

   void TearDown() override
   {
      if (!IsSkipped())
      {
         // The font is a resource, so its handle is let go while the manager still runs.
         mHandle.release();
         ResManager::closeDown();
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
         // Drops what was opened under this test's font configuration, so that the next one starts
         // from its own.
         destroyFontDC();
      }
      OpenGLWindowFixture::TearDown();
   }

   // Switches the font configuration. The font context goes first, because one already open would
   // go on using the configuration it was opened with.
   void useFonts(const std::string& configuration)
   {
      destroyFontDC();
      mEnvironment.set("FONTCONFIG_FILE", configuration);
   }

   static void clear()
   {
      // Alpha is cleared to 1, which the colour test relies on when it expects 255 as the fourth
      // byte of a pixel.
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   // RGBA rows of the window rectangle, top row first.
   static Pixels region(const RectI& rect)
   {
      Pixels pixels(size_t(rect.extent.x) * rect.extent.y * 4);
      glFinish();
      // The frame has not been swapped, so what was just drawn is in the back buffer. The
      // rectangle should lie inside the window, as pixels read from outside it are undefined.
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      Pixels upsideDown(pixels.size());
      // OpenGL counts rows from the bottom: a rectangle at y 10 and 20 high starts at row 320 - 10
      // - 20 = 290.
      glReadPixels(rect.point.x, 320 - rect.point.y - rect.extent.y, rect.extent.x, rect.extent.y, GL_RGBA,
                   GL_UNSIGNED_BYTE, upsideDown.data());
      const size_t row = size_t(rect.extent.x) * 4;
      // Turns the rows over, so that of 20 rows the last one read becomes the first one returned.
      for (S32 y = 0; y < rect.extent.y; ++y)
         std::copy_n(upsideDown.begin() + (rect.extent.y - 1 - y) * row, row, pixels.begin() + y * row);
      return pixels;
   }

   // A window pixel of full coverage of the glyph drawn with its pen at (x, y).
   Point2I fullInkPixel(UTF16 c, S32 x, S32 y)
   {
      // The glyph's bits are one coverage byte a pixel, row by row without padding. Its left edge
      // is xOrigin right of the pen and its top yOrigin above the baseline, so row r lands at y +
      // baseline - yOrigin + r.
      const GlyphRecord& glyph = mFont->lookupGlyph(c);
      for (U32 row = 0; row < glyph.height; ++row)
         for (U32 column = 0; column < glyph.width; ++column)
            if (glyph.bits[row * glyph.width + column] == 255)
               return Point2I(x + glyph.xOrigin + S32(column), y + S32(mFont->getBaseline()) - glyph.yOrigin + S32(row));
      // Reported without ending the test, since a function that returns a value cannot use a fatal
      // check; the caller then looks at (0, 0).
      ADD_FAILURE() << "no full coverage in glyph " << U32(c);
      return Point2I(0, 0);
   }

   static bool isBlack(const Pixels& pixels)
   {
      // Alpha is skipped because the cleared background has it at 255. An empty region counts as
      // black.
      for (size_t i = 0; i < pixels.size(); i += 4)
         if (pixels[i] || pixels[i + 1] || pixels[i + 2])
            return false;
      return true;
   }

   // Gives each byte its own unit and decodes no UTF-8. The cast through U8 keeps bytes above 127
   // from turning negative. A closing zero is added, so the text's length is size() - 1.
   static std::vector<UTF16> wide(const char* text)
   {
      std::vector<UTF16> units;
      for (const char* c = text; *c; ++c)
         units.push_back(UTF16(U8(*c)));
      units.push_back(0);
      return units;
   }

   ScratchFolder mFolder;
   ScopedEnvironment mEnvironment;
   std::string mPreviousDirectory;
   ResourceRef mHandle;
   GFont* mFont = nullptr;
};

TEST_F(TextDrawing, AGlyphsCoverageLandsAtItsPixels)
{
   const std::vector<UTF16> text = wide("A");
   // The return value is the width the pen moved, here the advance of one A.
   EXPECT_EQ(8u, DGL::drawTextWide(mFont, Point2I(10, 10), text.data(), 1));
   const GlyphRecord& glyph = mFont->lookupGlyph('A');
   const RectI box(10 + glyph.xOrigin, 10 + S32(mFont->getBaseline()) - glyph.yOrigin, S32(glyph.width),
                   S32(glyph.height));
   const Pixels ink = region(box);
   // Compares the whole glyph and not just a sample, with a tolerance of 1 for the rounding of
   // blending.
   for (U32 i = 0; i < glyph.width * glyph.height; ++i)
      for (U32 channel = 0; channel < 3; ++channel)
         EXPECT_NEAR(glyph.bits[i], ink[i * 4 + channel], 1) << i;
   // Nothing around the box.
   EXPECT_TRUE(isBlack(region(RectI(box.point.x - 2, box.point.y - 2, box.extent.x + 4, 2))));
   EXPECT_TRUE(isBlack(region(RectI(box.point.x + box.extent.x, box.point.y, 3, box.extent.y))));
   // Drawing text must leave these states off, or whatever is drawn next would be textured or
   // blended by surprise.
   EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
   EXPECT_FALSE(glIsEnabled(GL_BLEND));
   EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(TextDrawing, ColourCodesPickFromTheTableAndStayTheModulationColour)
{
   const ColorI white(255, 255, 255, 255);
   const ColorI table[3] = {ColorI(255, 0, 0, 255), ColorI(0, 255, 0, 255), ColorI(0, 0, 255, 255)};
   struct Case
   {
      // The literals are split after each escape because a hex escape takes in all hex digits that
      // follow: "\x02A" would be the one character 0x2A.
      const char* text;
      // The highest table index a code may pick. With 0, code \x02, which picks entry 1, is
      // ignored and the text stays white.
      U32 highest;
      // One colour for each visible glyph. In the last case \x02 picks entry 1, \x10 saves it,
      // \x03 picks entry 2 for the first A, and \x11 brings entry 1 back for the second. \x0f
      // returns to the colour the text began with.
      std::vector<ColorI> inks;
      ColorI after;
   };
   const Case cases[] = {
      {"\x02" "A", 0, {white}, white},
      {"\x02" "A", 1, {table[1]}, table[1]},
      {"\x02" "A\x0f" "A", 1, {table[1], white}, white},
      {"\x02\x10\x03" "A\x11" "A", 2, {table[2], table[1]}, table[1]},
   };
   const S32 advance = mFont->lookupGlyph('A').xIncrement;
   for (const Case& c : cases)
   {
      clear();
      // A colour picked by one case stays as the modulation colour and would tint the next, so the
      // state is reset. The clip rectangle is then set again.
      DGL::resetForTests();
      DGL::setDrawClipRect(RectI(0, 0, 320, 320));
      const std::vector<UTF16> text = wide(c.text);
      DGL::drawTextWide(mFont, Point2I(20, 20), text.data(), U32(text.size() - 1), table, c.highest);
      for (size_t i = 0; i < c.inks.size(); ++i)
      {
         // Codes take no width, so glyph i has its pen at 20 + i * advance however many codes come
         // before it. At full coverage the pixel is the exact table colour.
         const Point2I at = fullInkPixel('A', 20 + S32(i) * advance, 20);
         const Pixels pixel = windowPixel(at.x, at.y);
         EXPECT_EQ((Pixels{c.inks[i].red, c.inks[i].green, c.inks[i].blue, 255}), pixel) << c.text << " glyph " << i;
      }
      ColorI modulation;
      DGL::getDrawModulation(&modulation);
      EXPECT_EQ(c.after, modulation) << c.text;
   }
}

TEST_F(TextDrawing, TabsCountsAndTheEndOfTheText)
{
   const S32 advance = mFont->lookupGlyph('A').xIncrement;
   const S32 space = mFont->lookupGlyph(' ').xIncrement;
   const std::vector<UTF16> tabbed = wide("A\tA");
   // A tab is as wide as three spaces.
   EXPECT_EQ(U32(2 * advance + 3 * space), DGL::drawTextWide(mFont, Point2I(10, 10), tabbed.data(), 3));
   const Point2I second = fullInkPixel('A', 10 + advance + 3 * space, 10);
   EXPECT_EQ(255, windowPixel(second.x, second.y)[0]);
   // Between the first glyph's ink and the second's, nothing.
   const S32 inkEnd = 10 + mFont->lookupGlyph('A').xOrigin + S32(mFont->lookupGlyph('A').width);
   // Reaches from the end of the first glyph's ink to the second one's pen, the space the tab must
   // leave empty. White text lights all channels alike, so checking red is enough.
   const RectI gap(inkEnd, 10, 10 + advance + 3 * space - inkEnd, 15);
   const Pixels gapPixels = region(gap);
   for (S32 y = 0; y < gap.extent.y; ++y)
      for (S32 x = 0; x < gap.extent.x; ++x)
         EXPECT_EQ(0, gapPixels[(size_t(y) * gap.extent.x + x) * 4]) << gap.point.x + x << ", " << gap.point.y + y;

   clear();
   const std::vector<UTF16> five = wide("AAAAA");
   // The count stops the text before its end: the third glyph is there and the room of the fourth
   // and fifth stays black.
   EXPECT_EQ(U32(3 * advance), DGL::drawTextWide(mFont, Point2I(10, 50), five.data(), 3));
   const Point2I third = fullInkPixel('A', 10 + 2 * advance, 50);
   EXPECT_EQ(255, windowPixel(third.x, third.y)[0]);
   EXPECT_TRUE(isBlack(region(RectI(10 + 2 * advance + S32(mFont->lookupGlyph('A').width), 50, 3 * advance, 15))));
   // A count beyond the text ends at the closing zero, giving 5 advances and not 100.
   EXPECT_EQ(U32(5 * advance), DGL::drawTextWide(mFont, Point2I(10, 80), five.data(), 100));
   EXPECT_EQ(0u, DGL::drawTextWide(mFont, Point2I(10, 110), five.data(), 0));
   EXPECT_EQ(U32(2 * advance), DGL::drawTextUtf8N(mFont, Point2I(10, 110), "AAAAA", 2));
   // The count is in bytes. \xC3\xA9 is one character of two bytes, so a count of 2 cuts it in
   // half, and the half adds no width.
   EXPECT_EQ(U32(advance), DGL::drawTextUtf8N(mFont, Point2I(10, 110), "A\xC3\xA9", 2));
}

TEST_F(TextDrawing, GlyphsOnTwoSheetsAreAllDrawn)
{
   UTF16 later = 0x100;
   // Looked up first so that A takes its place on sheet 0 before the loop fills that sheet.
   mFont->lookupGlyph('A');
   while (mFont->sheetCount() < 2 && later < 0x3000)
      mFont->lookupGlyph(later++);
   // The loop has already stepped past the glyph that opened the second sheet, so this goes back
   // to it. The checks below also catch a loop that reached its limit without a second sheet.
   --later;
   ASSERT_EQ(1, mFont->lookupGlyph(later).sheet);
   ASSERT_EQ(0, mFont->lookupGlyph('A').sheet);
   // The sheets go 0, 1, 0, so the drawing has to change texture and change back within one text.
   const std::vector<UTF16> text = {'A', later, 'A', 0};
   DGL::drawTextWide(mFont, Point2I(10, 10), text.data(), 3);
   const S32 advance = mFont->lookupGlyph('A').xIncrement;
   const S32 laterAdvance = mFont->lookupGlyph(later).xIncrement;
   for (const Point2I& at : {fullInkPixel('A', 10, 10), fullInkPixel(later, 10 + advance, 10),
                             fullInkPixel('A', 10 + advance + laterAdvance, 10)})
      EXPECT_EQ(255, windowPixel(at.x, at.y)[0]) << at.x;
}

TEST_F(TextDrawing, RotationTurnsTheInkAboutTheStartPoint)
{
   const std::vector<UTF16> text = wide("A");
   const Point2I start(100, 100);
   DGL::drawTextWide(mFont, start, text.data(), 1, nullptr, 9, 90.0f);
   const GlyphRecord& glyph = mFont->lookupGlyph('A');
   // (x, y) from the start goes to (y, -x).
   const S32 top = S32(mFont->getBaseline()) - glyph.yOrigin;
   // The upright box has x from xOrigin and y from `top`. Under the turn its y range becomes the
   // new x range and its x range, negated, the new y range, so width and height change places. A
   // point (3, 5) from the start lands at (105, 97).
   const RectI turned(start.x + top, start.y - glyph.xOrigin - S32(glyph.width), S32(glyph.height),
                      S32(glyph.width));
   const RectI around(start.x - 30, start.y - 30, 60, 60);
   const Pixels pixels = region(around);
   U32 lit = 0;
   for (S32 y = 0; y < around.extent.y; ++y)
      for (S32 x = 0; x < around.extent.x; ++x)
         if (pixels[(size_t(y) * around.extent.x + x) * 4])
         {
            ++lit;
            EXPECT_TRUE(turned.containsPoint(Point2I(around.point.x + x, around.point.y + y)))
               << around.point.x + x << ", " << around.point.y + y;
         }
   // Without this a rotation that drew nothing would pass, as the loop checks just the pixels that
   // are lit.
   EXPECT_GT(lit, glyph.width);
}

TEST_F(TextDrawing, AGlyphOnASheetOfItsOwnLandsAtItsPixels)
{
   ResourceRef handle;
   GFont::findOrCreate(handle, "DejaVu Sans", 310, "fonts", CharsetAnsi);
   GFont* large = handle.as<GFont>();
   ASSERT_NE(nullptr, large);
   const GlyphRecord& glyph = large->lookupGlyph('|');
   // Makes sure that the bar really is at least as tall as an ordinary sheet; a smaller glyph
   // would not test the special case.
   ASSERT_GE(glyph.height, GFont::SheetSize);
   ASSERT_NE(0, glyph.sheet);
   const std::vector<UTF16> text = wide("|");
   DGL::drawTextWide(large, Point2I(0, 0), text.data(), 1);
   const RectI box(glyph.xOrigin, S32(large->getBaseline()) - glyph.yOrigin, S32(glyph.width), S32(glyph.height));
   // All of the glyph must be inside the window, otherwise the read back pixels would mean
   // nothing. That is why it is drawn at (0, 0).
   ASSERT_TRUE(box.point.x >= 0 && box.point.y >= 0 && box.point.x + box.extent.x <= 320 &&
               box.point.y + box.extent.y <= 320);
   const Pixels ink = region(box);
   // Counts the differences and reports them once, since a glyph this large could otherwise print
   // thousands of failures.
   U32 differing = 0;
   for (U32 i = 0; i < glyph.width * glyph.height; ++i)
      if (std::abs(S32(glyph.bits[i]) - S32(ink[i * 4])) > 1)
         ++differing;
   EXPECT_EQ(0u, differing);
}

TEST_F(TextDrawing, AFacesStyleShowsInItsPixels)
{
   const RectI area(10, 10, 240, 30);
   // Draws the same words in the given face on a cleared window. A missing font leaves the area
   // black, which the checks on the regular and bold pictures then catch.
   const auto drawn = [&](const char* face) {
      ResourceRef handle;
      GFont::findOrCreate(handle, face, 24, "fonts", CharsetAnsi);
      GFont* font = handle.as<GFont>();
      EXPECT_NE(nullptr, font) << face;
      clear();
      if (font)
         DGL::drawTextUtf8(font, Point2I(10, 10), "Korval Skies");
      return region(area);
   };
   const Pixels regular = drawn("DejaVu Sans");
   const Pixels bold = drawn("DejaVu Sans Bold");
   ASSERT_FALSE(isBlack(regular));
   ASSERT_FALSE(isBlack(bold));
   EXPECT_TRUE(regular != bold);
   U64 regularInk = 0;
   U64 boldInk = 0;
   for (size_t i = 0; i < regular.size(); i += 4)
   {
      regularInk += regular[i];
      boldInk += bold[i];
   }
   // Bold must have over a quarter more ink, so that a slight difference in rendering does not
   // pass for a bold face.
   EXPECT_GT(boldInk, regularInk * 5 / 4);
   // A name no face has is its family's.
   EXPECT_TRUE(regular == drawn("DejaVu Sans Oblique"));
}

TEST_F(TextDrawing, ACachedFontWithoutASystemFontDrawsTheSamePixels)
{
   const RectI area(10, 10, 200, 20);
   // Comes before the font is written, because drawing is what brings these glyphs into the font.
   // The copy read back later has no system font to make missing ones from.
   DGL::drawTextUtf8(mFont, Point2I(10, 10), "Hello, fonts");
   const Pixels drawn = region(area);
   ASSERT_FALSE(isBlack(drawn));

   std::vector<U8> block(1 << 20);
   MemStream out(U32(block.size()), block.data());
   ASSERT_TRUE(mFont->write(out));
   useFonts(buildPaths::sourceDir() + "/tests/fonts/none.conf");
   // Limited to the bytes written, so a read past the font's end fails instead of going on into
   // the zeros of the block.
   MemStream in(out.tell(), block.data(), true, false);
   GFont cached;
   ASSERT_TRUE(cached.read(in));
   cached.setPlatformFont(createPlatformFontWithFallback(cached.getFaceName(), cached.getSize(), 0));
   // Confirms that the new configuration offers no font at all, so what is drawn below can come
   // from nothing but the cached glyphs.
   EXPECT_FALSE(cached.hasPlatformFont());

   // Without this the first drawing would still be there and the comparison would pass whatever
   // the cached font drew.
   clear();
   DGL::drawTextUtf8(&cached, Point2I(10, 10), "Hello, fonts");
   EXPECT_EQ(drawn, region(area));
}

TEST_F(TextDrawing, AStripExportedAndImportedUneditedDrawsEachGlyphsInkAtTheSamePixels)
{
   const RectI area(0, 0, 40, 40);
   const char* const characters = "Hejgl,f";
   std::vector<Pixels> before;
   for (const char* c = characters; *c; ++c)
   {
      clear();
      // The characters are all ASCII, so one byte is one character. Each is drawn alone, which
      // keeps the wider glyphs after the import from overlapping their neighbours.
      DGL::drawTextUtf8N(mFont, Point2I(10, 10), c, 1);
      before.push_back(region(area));
      ASSERT_FALSE(isBlack(before.back())) << *c;
   }

   const U32 width = mFont->lookupGlyph('H').width;
   mFont->exportStrip((mFolder / "strip.png").c_str(), 2, 1);
   mFont->importStrip("strip.png", 2, 1);
   // Proves that the glyphs now come from the strip: an imported one carries a margin of 2 on each
   // side and 1 more, so a width of 8 becomes 13. The ink must still land where it did before.
   ASSERT_EQ(width + 2 * 2 + 1, mFont->lookupGlyph('H').width);
   for (const char* c = characters; *c; ++c)
   {
      clear();
      DGL::drawTextUtf8N(mFont, Point2I(10, 10), c, 1);
      const Pixels after = region(area);
      const Pixels& expected = before[size_t(c - characters)];
      // Stops at the first byte that differs by more than the rounding, which names the character
      // and place without a flood of messages.
      for (size_t i = 0; i < after.size(); ++i)
         ASSERT_NEAR(expected[i], after[i], 1) << *c << " byte " << i;
   }
}
} // namespace
