// Fonts without a display: the FreeType rasteriser over the pinned DejaVu
// fonts, the fallback chain, refused face names, sheet packing, measuring,
// the ".uft" bytes and the reader's refusals, and strips.
#include "dgl/fontTestSupport.h"

#include "core/memStream.h"
#include "core/resManager.h"
#include "core/unicode.h"
#include "dgl/gBitmap.h"
#include "dgl/imageFixtures.h"
#include "dgl/textureManager.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace
{
typedef std::vector<U8> Bytes;

Bytes bytesOf(std::initializer_list<U32> words)
{
   ByteBuilder builder;
   for (U32 word : words)
      builder.u32(word);
   return builder.result();
}

// The length is compared first, so a file that is too short gives false instead of being read past
// its end.
bool startsWith(const Bytes& bytes, size_t offset, const Bytes& expected)
{
   return bytes.size() >= offset + expected.size() && std::equal(expected.begin(), expected.end(), bytes.begin() + offset);
}

// Reads four bytes, lowest first: 0E 00 00 00 is 14. The offset isn't checked, so the caller must
// know that four bytes are there.
U32 u32At(const Bytes& bytes, size_t offset)
{
   return U32(bytes[offset]) | U32(bytes[offset + 1]) << 8 | U32(bytes[offset + 2]) << 16 | U32(bytes[offset + 3]) << 24;
}

std::vector<UTF16> wide(const char* text)
{
   // UTF-16 never needs more units than UTF-8 needs bytes, so the byte length plus one for the
   // terminator is enough.
   std::vector<UTF16> units(std::strlen(text) + 1);
   convertUTF8toUTF16(text, units.data(), U32(units.size()));
   return units;
}

// --- The rasteriser over the pinned fonts ---

TEST_F(FontTest, TheRasteriserOpensDejaVuForArialWithItsMetricsAndGlyphs)
{
   // A size of 0 opens no font.
   EXPECT_EQ(nullptr, createSystemFont("Arial", 0, CharsetAnsi));
   std::unique_ptr<PlatformFont> arial = createSystemFont("Arial", 14, CharsetAnsi);
   ASSERT_NE(nullptr, arial);
   EXPECT_EQ(15u, arial->getLineHeight());
   EXPECT_EQ(12u, arial->getBaseline());

   // A blank glyph has an advance but no pixels, so its bits are null and must not be read.
   const GlyphRecord space = arial->renderGlyph(' ');
   EXPECT_EQ(0, space.sheet);
   EXPECT_EQ(0u, space.width);
   EXPECT_EQ(0u, space.height);
   EXPECT_EQ(4, space.xIncrement);
   EXPECT_EQ(nullptr, space.bits);

   const GlyphRecord a = arial->renderGlyph('A');
   EXPECT_EQ(9u, a.width);
   EXPECT_EQ(9u, a.height);
   EXPECT_EQ(0, a.xOrigin);
   EXPECT_EQ(9, a.yOrigin);
   EXPECT_EQ(8, a.xIncrement);
   ASSERT_NE(nullptr, a.bits);
   // 9 x 9 pixels at one byte each. Finding both 0 and 255 shows that the bits hold coverage
   // running from empty to full.
   const Bytes coverage(a.bits.get(), a.bits.get() + 81);
   EXPECT_NE(coverage.end(), std::find(coverage.begin(), coverage.end(), 0));
   EXPECT_NE(coverage.end(), std::find(coverage.begin(), coverage.end(), 255));

   // The control codes tried here have no glyph, not even tab and newline, while 0x4E00 counts as
   // having one.
   const std::pair<UTF16, bool> hasGlyph[] = {{0, false}, {9, false}, {10, false}, {0x1F, false}, {'A', true},
                                              {0x4E00, true}};
   for (const auto& entry : hasGlyph)
      EXPECT_EQ(entry.second, arial->hasGlyph(entry.first)) << std::hex << U32(entry.first);
   EXPECT_TRUE(arial->hasGlyphUtf8("Ab"));
   EXPECT_EQ(9u, arial->renderGlyphUtf8("A").width);
}

TEST_F(FontTest, WithoutAnyFontInstalledNoFaceOpens)
{
   // Replaces the font configuration with one that has no fonts, so there isn't even a substitute
   // to open.
   useFontConfiguration(noFontConfiguration());
   EXPECT_EQ(nullptr, createSystemFont("Arial", 14, CharsetAnsi));
   EXPECT_EQ(nullptr, createSystemFont("DejaVu Sans", 14, CharsetAnsi));
}


// A face name is matched as a full name (family and style) first, and as a
// family only when no installed face has it.
TEST_F(FontTest, AFaceNameWithAStyleOpensThatFaceAndOtherNamesTheirFamily)
{
   // Returns three bytes of measurements followed by the coverage of a 'W', so that two faces can
   // be told apart by comparing one vector. A face that doesn't open gives an empty vector.
   const auto inkOf = [](const char* face) {
      std::unique_ptr<PlatformFont> font = createSystemFont(face, 40, CharsetAnsi);
      EXPECT_NE(nullptr, font) << face;
      if (!font)
         return Bytes();
      const GlyphRecord glyph = font->renderGlyph('W');
      Bytes ink{U8(glyph.width), U8(glyph.height), U8(glyph.xIncrement)};
      ink.insert(ink.end(), glyph.bits.get(), glyph.bits.get() + glyph.width * glyph.height);
      return ink;
   };
   const Bytes regular = inkOf("DejaVu Sans");
   const Bytes bold = inkOf("DejaVu Sans Bold");
   const Bytes mono = inkOf("DejaVu Sans Mono");
   ASSERT_FALSE(regular.empty());
   // Compared as a whole, so a failure doesn't print every byte.
   EXPECT_TRUE(regular != bold);
   EXPECT_TRUE(regular != mono);
   EXPECT_TRUE(bold != mono);
   // Bold strokes are wider: more of the glyph is covered.
   const auto coverage = [](const Bytes& ink) { return std::accumulate(ink.begin() + 3, ink.end(), 0u); };
   EXPECT_GT(coverage(bold), coverage(regular) * 5 / 4);

   // Case doesn't matter. A style that isn't installed falls back to the regular face, so "Arial
   // Bold" gives the same ink as "Arial", and "Courier" leads to the monospaced face.
   const std::pair<const char*, const Bytes*> faces[] = {
      {"dejavu sans bold", &bold},
      {"DEJAVU SANS", &regular},
      // Not a face of the pinned fonts: its family, then the substitute.
      {"DejaVu Sans Oblique", &regular},
      {"Arial", &regular},
      {"Arial Bold", &regular},
      {"Courier", &mono},
   };
   for (const auto& face : faces)
      EXPECT_TRUE(*face.second == inkOf(face.first)) << face.first;
}
// --- Fallbacks and face names ---

TEST_F(FontTest, TheFallbackChainTriesItsFacesInOrder)
{
   struct Case
   {
      const char* face;
      std::vector<std::string> tried;
   };
   // Each fallback leads on to its own: "lucida console" goes to Monaco, Monaco to Courier and
   // Courier to Helvetica. Other faces go straight to Helvetica. The chain ends there in any case,
   // so "HELVETICA" is tried once.
   const Case cases[] = {
      {"arial", {"arial", "Helvetica"}},
      {"lucida console", {"lucida console", "Monaco", "Courier", "Helvetica"}},
      {"Monaco", {"Monaco", "Courier", "Helvetica"}},
      {"Some Face", {"Some Face", "Helvetica"}},
      {"Helvetica", {"Helvetica"}},
      {"HELVETICA", {"HELVETICA"}},
   };
   for (const Case& c : cases)
   {
      std::vector<std::string> tried;
      // This factory records the face and opens nothing, which forces the chain to run to its end.
      setPlatformFontFactory([&tried](const char* face, U32, S32) {
         tried.push_back(face);
         return std::unique_ptr<PlatformFont>();
      });
      OutputCapture capture;
      EXPECT_EQ(nullptr, createPlatformFontWithFallback(c.face, 14, CharsetAnsi));
      EXPECT_EQ(c.tried, tried) << c.face;
      // One line for each face tried, then the closing one.
      std::vector<std::string> expected(c.tried.size(), "Loading platform font failed, trying font fallbacks...");
      expected.push_back("Font fallback utterly failed.");
      EXPECT_EQ(expected, capture.texts()) << c.face;
   }

   std::vector<std::string> tried;
   setPlatformFontFactory([&tried](const char* face, U32, S32) -> std::unique_ptr<PlatformFont> {
      tried.push_back(face);
      // The third try succeeds, so the chain must stop at Courier and leave Helvetica untried.
      if (tried.size() < 3)
         return nullptr;
      return std::unique_ptr<PlatformFont>(new FakePlatformFont(10, 8, {}));
   });
   EXPECT_NE(nullptr, createPlatformFontWithFallback("lucida console", 14, CharsetAnsi));
   EXPECT_EQ((std::vector<std::string>{"lucida console", "Monaco", "Courier"}), tried);
}

TEST_F(FontTest, AFaceThatCannotNameACacheFileIsRefusedBeforeAnythingIsMade)
{
   // Counts the platform fonts opened. It has to stay 0 until every refused name has been tried.
   U32 opened = 0;
   setPlatformFontFactory([&opened](const char*, U32, S32) {
      ++opened;
      return std::unique_ptr<PlatformFont>(new FakePlatformFont(10, 8, {}));
   });
   const std::string tooLong(256, 'a');
   // The face becomes part of a file name, so an empty name, path separators, "..", control
   // characters including DEL, and more than 255 characters are refused.
   const char* refused[] = {"", "a/b", "..", "x..y", "a\\b", "tab\there", "\x7f", tooLong.c_str()};
   for (const char* face : refused)
   {
      OutputCapture capture;
      ResourceRef handle;
      GFont::findOrCreate(handle, face, 14, "fonts", CharsetAnsi);
      EXPECT_FALSE(handle.isValid()) << face;
      ASSERT_EQ(1u, capture.lines().size()) << face;
      EXPECT_EQ(ConsoleLogError, capture.lines()[0].level);
      // The message has to quote the face. For the empty face, find returns 0 and the check holds
      // trivially.
      EXPECT_NE(std::string::npos, capture.lines()[0].text.find(face)) << face;
   }
   EXPECT_EQ(0u, opened);
   EXPECT_EQ(0u, TextureManager::entryCount());
   // 255 characters is the longest face accepted.
   EXPECT_NE(nullptr, font(std::string(255, 'a').c_str(), 14));
   EXPECT_EQ(1u, opened);
}

TEST_F(FontTest, CacheFileNamesFollowTheDirectory)
{
   EXPECT_EQ("fonts/Arial 14 (ansi).uft", GFont::cacheFileName("fonts", "Arial", 14, CharsetAnsi));
   EXPECT_EQ("Arial 14 (ansi).uft", GFont::cacheFileName("", "Arial", 14, CharsetAnsi));
   // A null directory counts as an empty one, and neither puts a slash in front of the name.
   EXPECT_EQ("Arial 14 (ansi).uft", GFont::cacheFileName(nullptr, "Arial", 14, CharsetAnsi));
   EXPECT_EQ("a/Face 9 (symbol).uft", GFont::cacheFileName("a", "Face", 9, CharsetSymbol));
}

// --- Packing ---

TEST_F(FontTest, RowsOfTheLineHeightFillASheetThenANewOneOpens)
{
   // 40-pixel glyphs: six to a row (a seventh would reach x 280).
   FakePlatformFont::Shape wide;
   wide.width = 40;
   wide.height = 20;
   std::map<UTF16, FakePlatformFont::Shape> shapes;
   for (UTF16 c = 0x100; c < 0x100 + 50; ++c)
      shapes[c] = wide;
   useFakeFonts(32, 24, shapes);
   GFont* packed = font("Packed", 32);
   ASSERT_NE(nullptr, packed);
   // Looking a glyph up for the first time packs it, so the order of lookups is the order on the
   // sheet. The 43 glyphs are seven rows of six and one more.
   for (UTF16 c = 0x100; c < 0x100 + 43; ++c)
      packed->lookupGlyph(c);
   for (U32 row = 0; row < 7; ++row)
   {
      const GlyphRecord& first = packed->lookupGlyph(UTF16(0x100 + row * 6));
      EXPECT_EQ(0, first.sheet) << row;
      EXPECT_EQ(row * 32, first.yOffset) << row;
      EXPECT_EQ(0u, first.xOffset) << row;
      // The sixth glyph of a row starts at 5 x 40 = 200.
      EXPECT_EQ(200u, packed->lookupGlyph(UTF16(0x100 + row * 6 + 5)).xOffset) << row;
   }
   // Seven rows of 32 end at 224. An eighth would end exactly at 256, and the packer already opens
   // a new sheet for it.
   const GlyphRecord& next = packed->lookupGlyph(UTF16(0x100 + 42));
   EXPECT_EQ(1, next.sheet);
   EXPECT_EQ(0u, next.xOffset);
   EXPECT_EQ(0u, next.yOffset);
   EXPECT_EQ(2u, packed->sheetCount());
}

TEST_F(FontTest, AGlyphTallerThanTheLineMovesTheNextRowBelowIt)
{
   FakePlatformFont::Shape tall;
   tall.width = 100;
   tall.height = 50;
   FakePlatformFont::Shape taller = tall;
   taller.height = 60;
   FakePlatformFont::Shape wide;
   wide.width = 100;
   std::map<UTF16, FakePlatformFont::Shape> shapes = {{'T', tall}, {'U', taller}, {'a', wide}, {'b', wide}};
   useFakeFonts(32, 24, shapes);
   GFont* packed = font("Tall", 32);
   ASSERT_NE(nullptr, packed);
   // 'a' and 'T' share the first row. 'b' would reach x 300, so it starts a row, at 50 rather than
   // at the line height of 32 because 'T' is 50 high. 'U' then follows 'b' in that row.
   for (UTF16 c : {'a', 'T', 'b', 'U'})
      packed->lookupGlyph(c);
   EXPECT_EQ(0u, packed->lookupGlyph('T').yOffset);
   EXPECT_EQ(50u, packed->lookupGlyph('b').yOffset);
   EXPECT_EQ(0u, packed->lookupGlyph('b').xOffset);
   EXPECT_EQ(50u, packed->lookupGlyph('U').yOffset);
   EXPECT_EQ(100u, packed->lookupGlyph('U').xOffset);

   // Read back, the row at 50 keeps the height of its tallest glyph.
   std::unique_ptr<GFont> reread = readCache(cacheBytes(*packed));
   ASSERT_NE(nullptr, reread);
   // A font read from a cache has no platform font, so it needs one before it can make a new
   // glyph.
   reread->setPlatformFont(std::unique_ptr<PlatformFont>(new FakePlatformFont(32, 24, {{'c', wide}})));
   // 'c' doesn't fit beside 'U', and the row that starts at 50 is 60 high because of 'U', so the
   // next one starts at 110. The reader has to work that height out from the glyphs.
   EXPECT_EQ(110u, reread->lookupGlyph('c').yOffset);
   EXPECT_EQ(0u, reread->lookupGlyph('c').xOffset);
}

TEST_F(FontTest, AGlyphTooLargeForASheetGetsASheetOfItsOwnAndTheCacheReadsBack)
{
   const auto shape = [](U32 width, U32 height, U8 fill) {
      FakePlatformFont::Shape made;
      made.width = width;
      made.height = height;
      made.fill = fill;
      return made;
   };
   const U32 largest = GFont::LargestSheetSide;
   // 'W' is too wide for a regular sheet, 'H' too high, and 'X' wider than even the largest sheet.
   // 'e' just fits a regular sheet but leaves no room on it.
   useFakeFonts(32, 24, {{'W', shape(300, 40, 200)}, {'H', shape(20, 600, 100)}, {'X', shape(largest + 500, 10, 50)},
                         {'e', shape(255, 255, 30)}});
   GFont* large = font("Large", 32);
   ASSERT_NE(nullptr, large);
   for (UTF16 c : {'a', 'W', 'H', 'X', 'b', 'e'})
      large->lookupGlyph(c);

   struct Expected
   {
      UTF16 character;
      U16 sheet;
      U32 x, y, width, height;
      U32 sheetWidth, sheetHeight;
   };
   // The packing goes on in sheet 0 past the glyphs that have sheets of
   // their own; the widest is cut at the largest sheet.
   const Expected expected[] = {
      {'a', 0, 0, 0, 10, 10, 256, 256},        {'W', 1, 0, 0, 300, 40, 300, 256},
      {'H', 2, 0, 0, 20, 600, 256, 600},       {'X', 3, 0, 0, largest, 10, largest, 256},
      {'b', 0, 10, 0, 10, 10, 256, 256},       {'e', 4, 0, 0, 255, 255, 256, 256},
   };
   ASSERT_EQ(5u, large->sheetCount());
   for (const Expected& e : expected)
   {
      const GlyphRecord& glyph = large->lookupGlyph(e.character);
      const GBitmap& sheet = *large->sheetEntry(glyph.sheet)->bitmap;
      EXPECT_EQ(e.sheet, glyph.sheet) << char(e.character);
      EXPECT_EQ((std::vector<U32>{e.x, e.y, e.width, e.height, e.sheetWidth, e.sheetHeight}),
                (std::vector<U32>{glyph.xOffset, glyph.yOffset, glyph.width, glyph.height, sheet.getWidth(),
                                  sheet.getHeight()}))
         << char(e.character);
      // The glyph's last pixel is on its sheet, and its kept pixels match its size.
      const U8 fill = glyph.bits[glyph.width * glyph.height - 1];
      EXPECT_EQ(fill, *sheet.pixelAddress(glyph.xOffset + glyph.width - 1, glyph.yOffset + glyph.height - 1))
         << char(e.character);
   }
   // 'W' is 40 high, so row 40 is the first below it, and it and the last row must be blank.
   EXPECT_EQ(0, *large->sheetEntry(1)->bitmap->pixelAddress(0, 40));
   EXPECT_EQ(0, *large->sheetEntry(1)->bitmap->pixelAddress(0, 255));

   const Bytes file = cacheBytes(*large);
   std::unique_ptr<GFont> reread = readCache(file);
   ASSERT_NE(nullptr, reread);
   EXPECT_EQ(file, cacheBytes(*reread));
   EXPECT_EQ(300u, reread->lookupGlyph('W').width);
   EXPECT_EQ(largest, reread->lookupGlyph('X').width);
   // 'e' filled sheet 4, the last regular one: after the reread new glyphs
   // go on from there, to a new sheet.
   reread->setPlatformFont(std::unique_ptr<PlatformFont>(new FakePlatformFont(32, 24, {})));
   // 'e' reaches to 255 in both directions, so 'c' fits neither beside nor below it and opens
   // sheet 5.
   EXPECT_EQ(5, reread->lookupGlyph('c').sheet);
   EXPECT_EQ(0u, reread->lookupGlyph('c').xOffset);
   EXPECT_EQ(6u, reread->sheetCount());
}

TEST_F(FontTest, ACacheOfA600PixelFontReadsBackAsItWasWritten)
{
   GFont* big = font("DejaVu Sans", 600);
   ASSERT_NE(nullptr, big);
   // Measuring is enough to map the three characters and place their glyphs.
   big->inkWidth("Wg.");
   // Both glyphs have to be larger than a regular sheet, or the test would not cover sheets of
   // their own.
   ASSERT_GT(big->lookupGlyph('W').width, GFont::SheetSize);
   ASSERT_GT(big->lookupGlyph('g').height, GFont::SheetSize);
   const Bytes file = cacheBytes(*big);
   std::unique_ptr<GFont> reread = readCache(file);
   ASSERT_NE(nullptr, reread);
   EXPECT_EQ(file, cacheBytes(*reread));
   for (UTF16 c : {'W', 'g', '.'})
   {
      const GlyphRecord& written = big->lookupGlyph(c);
      const GlyphRecord& read = reread->lookupGlyph(c);
      // S64 holds the signed origins as well as the unsigned offsets, so all eight fields can be
      // compared as one vector.
      EXPECT_EQ((std::vector<S64>{written.sheet, written.xOffset, written.yOffset, written.width, written.height,
                                  written.xOrigin, written.yOrigin, written.xIncrement}),
                (std::vector<S64>{read.sheet, read.xOffset, read.yOffset, read.width, read.height, read.xOrigin,
                                  read.yOrigin, read.xIncrement}))
         << char(c);
   }
}

// --- Measuring ---

class MeasuringTest : public FontTest
{
protected:
   // Characters without a shape of their own get the fake font's default, which advances by 10.
   // 'W' advances by 10 too but is 14 wide, so its ink sticks out by 4.
   void SetUp() override
   {
      FontTest::SetUp();
      FakePlatformFont::Shape overhanging;
      overhanging.width = 14;
      useFakeFonts(12, 10, {{'W', overhanging}});
      mFont = font("Fake", 12);
      ASSERT_NE(nullptr, mFont);
   }
   GFont* mFont = nullptr;
};

TEST_F(MeasuringTest, WrapIndexBreaksAtTheSpaceOrAtTheGlyphThatDoesNotFit)
{
   const std::vector<UTF16> text = wide("aaa bbb");
   // At 10 a character, a width of 55 holds five. Breaking at words goes back to 4, just behind
   // the space, and breaking anywhere gives 5.
   EXPECT_EQ(4u, mFont->findWrapIndex(text.data(), 7, 55, true));
   EXPECT_EQ(5u, mFont->findWrapIndex(text.data(), 7, 55, false));
   // 7 x 10 is exactly 70, so a text that just fits isn't broken. The result never passes the
   // count given either, as the next line shows with a count of 3.
   EXPECT_EQ(7u, mFont->findWrapIndex(text.data(), 7, 70, true));
   EXPECT_EQ(3u, mFont->findWrapIndex(text.data(), 3, 500, true));
   const std::vector<UTF16> tabbed = wide("aa\tbbb");
   // The two letters take 20 and the tab would reach 50, past 35. The break still comes behind the
   // tab, at 3, so the next line doesn't begin with it.
   EXPECT_EQ(3u, mFont->findWrapIndex(tabbed.data(), 6, 35, true));
}

TEST_F(MeasuringTest, WidthsCountAdvancesTabsAsThreeSpacesAndInkTheLastOverhang)
{
   struct Case
   {
      const char* text;
      U32 textWidth;
      U32 inkWidth;
   };
   // "a\tb" is 10 + 30 + 10. In "aW" the last glyph's 14 pixels of ink replace its advance of 10,
   // giving 24, while in "Wa" the overhang lies under the next glyph and adds nothing. A newline
   // has no width.
   const Case cases[] = {
      {"", 0, 0}, {"abc", 30, 30}, {"a\tb", 50, 50}, {"aW", 20, 24}, {"Wa", 20, 20}, {"a\nb", 20, 20},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(c.textWidth, mFont->textWidth(c.text)) << c.text;
      EXPECT_EQ(c.inkWidth, mFont->inkWidth(c.text)) << c.text;
   }
   EXPECT_EQ(0u, mFont->textWidth(nullptr));
   const std::vector<UTF16> text = wide("abcW");
   EXPECT_EQ(20u, mFont->textWidthWideN(text.data(), 2));
   // A count past the end stops at the terminator, so the four characters give 40.
   EXPECT_EQ(40u, mFont->textWidthWideN(text.data(), 100));
   EXPECT_EQ(0u, mFont->textWidthWideN(text.data(), 0));
}

TEST_F(MeasuringTest, ByteCountsMeasureWholeCharactersOnly)
{
   // The literal is split because 'a', 'b' and 'c' are hex digits and would otherwise be read as
   // part of the \xA9 escape. The first character, é, takes two bytes.
   const char* text = "\xC3\xA9" "abc";
   EXPECT_EQ(10u, mFont->textWidthN(text, 2));
   EXPECT_EQ(10u, mFont->inkWidthN(text, 2));
   // One byte is half of the é and counts for nothing. Three bytes are the é and the 'a', so 20.
   EXPECT_EQ(0u, mFont->textWidthN(text, 1));
   EXPECT_EQ(20u, mFont->textWidthN(text, 3));
   EXPECT_EQ(40u, mFont->textWidthN(text, 1000));
}

// --- The ".uft" bytes ---

TEST_F(FontTest, ACacheIsWrittenFieldByFieldAndReadsBackToTheSameBytes)
{
   GFont* arial = font("Arial", 14);
   ASSERT_NE(nullptr, arial);
   arial->inkWidth("AB");
   const Bytes file = cacheBytes(*arial);

   ByteBuilder header;
   // Version 3, then the face name behind a one-byte length, then 32-bit values that begin with
   // the size 14 and end with the glyph count 2.
   header.u32(3).u8(5).bytes(Bytes{'A', 'r', 'i', 'a', 'l'});
   for (U32 value : {14u, 0u, 15u, 12u, 12u, 3u, 2u})
      header.u32(value);
   ASSERT_TRUE(startsWith(file, 0, header.result()));
   ByteBuilder records;
   // A record is the 16-bit sheet number followed by x, y, width, height, the two origins and the
   // advance. 'B' starts at x 9, where the 9-pixel 'A' ends.
   for (const std::vector<U32>& record : {std::vector<U32>{0, 0, 9, 9, 0, 9, 8}, std::vector<U32>{9, 0, 7, 9, 1, 9, 8}})
   {
      records.u16(0);
      for (U32 value : record)
         records.u32(value);
   }
   size_t offset = header.result().size();
   EXPECT_TRUE(startsWith(file, offset, records.result()));
   // Two records of 2 + 7 x 4 = 30 bytes each.
   offset += 60;
   EXPECT_EQ(1u, u32At(file, offset));
   EXPECT_TRUE(startsWith(file, offset + 4, Bytes{0x89, 'P', 'N', 'G'}));
   // Packing position, first and last, then the block: behind the sheet's end chunk.
   const Bytes iend{'I', 'E', 'N', 'D'};
   // The 8 covers the four letters of IEND and the four checksum bytes behind them, which end a
   // PNG.
   const size_t end = size_t(std::search(file.begin(), file.end(), iend.begin(), iend.end()) - file.begin()) + 8;
   // The next free place is x 16, behind 'A' (9) and 'B' (7), at y 0 on sheet 0. The mapped range
   // runs from 'A' (0x41) to 'B' (0x42).
   EXPECT_TRUE(startsWith(file, end, bytesOf({16, 0, 0, 0x41, 0x42})));
   // The five words take 20 bytes and the block's length 4 more, so the block starts at end + 24
   // and must run exactly to the end of the file.
   EXPECT_EQ(file.size() - end - 24, u32At(file, end + 20));
   // 78 DA is the header of a zlib stream written at the highest compression level.
   EXPECT_TRUE(startsWith(file, end + 24, Bytes{0x78, 0xDA}));

   std::unique_ptr<GFont> reread = readCache(file);
   ASSERT_NE(nullptr, reread);
   EXPECT_EQ(file, cacheBytes(*reread));
   // Glyphs are numbered in the order they were mapped, and an unmapped character gives -1.
   EXPECT_EQ(1, reread->glyphIndex('B'));
   EXPECT_EQ(-1, reread->glyphIndex('C'));
   EXPECT_FALSE(reread->hasPlatformFont());
}

TEST_F(FontTest, AFontWithNothingMappedEndsWithoutABlock)
{
   useFakeFonts(12, 10);
   GFont* empty = font("Empty", 12);
   ASSERT_NE(nullptr, empty);
   const Bytes file = cacheBytes(*empty);
   // With nothing mapped, the range is written with first above last, which no mapped range can
   // have, and the file stops there.
   EXPECT_TRUE(std::equal(file.end() - 8, file.end(), bytesOf({0x7FFFFFFF, 0}).begin()));
   std::unique_ptr<GFont> reread = readCache(file);
   ASSERT_NE(nullptr, reread);
   EXPECT_EQ(0u, reread->glyphCount());
   U32 first = 0, last = 0;
   EXPECT_FALSE(reread->mappedRange(&first, &last));
   EXPECT_EQ(file, cacheBytes(*reread));
}

// A cache file built field by field, so each damaged case changes one thing.
struct CacheFile
{
   U32 version = 3;
   U32 size = 14;
   U32 glyphCount = 1;
   // The fields are in file order: sheet, x, y, width, height, x origin, y origin and advance.
   std::vector<std::vector<U32>> glyphs{{0, 0, 0, 9, 9, 0, 9, 8}};
   U32 sheetCount = 1;
   std::vector<Bytes> sheets;
   std::vector<U32> packing{16, 0, 0};
   U32 first = 'A';
   U32 last = 'A';
   // One glyph index for each character from first to last, so its size must match that range.
   std::vector<U32> remap{0};
   // The compressed length as written: the real one plus lengthExtra, or lengthOverride.
   U32 lengthExtra = 0;
   // Zero means that the length is not overridden.
   U32 lengthOverride = 0;
   // Bytes dropped from the end of the inflated block.
   U32 inflatedShortBy = 0;

   Bytes bytes() const
   {
      ByteBuilder out;
      out.u32(version).u8(1).bytes(Bytes{'F'});
      for (U32 value : {size, 0u, 15u, 12u, 12u, 3u})
         out.u32(value);
      out.u32(glyphCount);
      for (const std::vector<U32>& glyph : glyphs)
      {
         out.u16(U16(glyph[0]));
         for (size_t i = 1; i < glyph.size(); ++i)
            out.u32(glyph[i]);
      }
      out.u32(sheetCount);
      for (const Bytes& sheet : sheets)
         out.bytes(sheet);
      for (U32 value : packing)
         out.u32(value);
      out.u32(first).u32(last);
      // Mirrors a font with nothing mapped, whose file ends after the range.
      if (remap.empty())
         return out.result();
      Bytes block;
      // The remap values go in highest byte first, unlike the 32-bit fields around the block.
      for (U32 value : remap)
         for (int shift = 24; shift >= 0; shift -= 8)
            block.push_back(U8(value >> shift));
      // Cut before compressing, so the zlib stream itself is intact and the damage shows up as too
      // few bytes after inflating.
      block.resize(block.size() - inflatedShortBy);
      // compressBound gives the most the result can take. compress2 then sets length to the bytes
      // it used, and the buffer is cut to that.
      uLongf length = compressBound(block.size());
      Bytes compressed(length);
      compress2(compressed.data(), &length, block.data(), block.size(), 9);
      compressed.resize(length);
      out.u32(lengthOverride ? lengthOverride : U32(length) + lengthExtra).bytes(compressed);
      return out.result();
   }
};

Bytes sheetPng(U32 width, U32 height, GBitmap::BitmapFormat format)
{
   GBitmap sheet(width, height, false, format);
   // Gives the sheet known, blank pixels before it is encoded.
   std::memset(sheet.getBits(), 0, sheet.byteSize);
   Bytes block(1 << 20);
   MemStream stream(U32(block.size()), block.data());
   EXPECT_TRUE(sheet.encodePng(stream));
   block.resize(stream.tell());
   return block;
}

TEST_F(FontTest, DamagedCachesAreRefusedWithNoFontAndNoTextureLeft)
{
   CacheFile valid;
   valid.sheets = {sheetPng(256, 256, GBitmap::Alpha)};
   // The undamaged file has to load, or the refusals below would prove nothing. The font is freed
   // at once, so the texture count taken next is the one to return to.
   ASSERT_NE(nullptr, readCache(valid.bytes()));
   const U32 texturesBefore = TextureManager::entryCount();

   struct Case
   {
      const char* name;
      void (*damage)(CacheFile&);
   };
   // Limits are missed by as little as possible where that can be done. 0xFFFFFFFE is -2 as a
   // signed index, one below the -1 of an unmapped character. The 0x10000 case has two remap
   // values, so its range and block agree and just the character is out of range. A glyph 9 wide
   // at x 250 ends at 259, past the 256 of its sheet.
   const Case cases[] = {
      {"version 2", [](CacheFile& f) { f.version = 2; }},
      {"glyph count past the bytes", [](CacheFile& f) { f.glyphCount = 1000; }},
      {"glyph count past 65536", [](CacheFile& f) { f.glyphCount = 65537; }},
      {"sheet index = sheet count", [](CacheFile& f) { f.glyphs[0][0] = 1; }},
      {"remap value = glyph count", [](CacheFile& f) { f.remap = {1}; }},
      {"remap value below -1", [](CacheFile& f) { f.remap = {0xFFFFFFFE}; }},
      {"last = 0x10000", [](CacheFile& f) { f.first = 0xFFFF; f.last = 0x10000; f.remap = {0, 0}; }},
      {"first > last with a block", [](CacheFile& f) { f.first = 'B'; }},
      {"length past the bytes", [](CacheFile& f) { f.lengthExtra = 1; }},
      {"length past compressBound", [](CacheFile& f) { f.lengthOverride = 0x7FFFFFFF; }},
      {"inflate a byte short", [](CacheFile& f) { f.inflatedShortBy = 1; }},
      {"16 x 16 sheet", [](CacheFile& f) { f.sheets = {sheetPng(16, 16, GBitmap::Alpha)}; }},
      {"RGB sheet", [](CacheFile& f) { f.sheets = {sheetPng(256, 256, GBitmap::RGB)}; }},
      {"glyph rectangle past the sheet", [](CacheFile& f) { f.glyphs[0][1] = 250; }},
      {"sheet count past the bytes", [](CacheFile& f) { f.sheetCount = 2; }},
      {"packing sheet past the sheets", [](CacheFile& f) { f.packing = {0, 0, 1}; }},
      {"packing row past the sheet", [](CacheFile& f) { f.packing = {0, 256, 0}; }},
      {"advance past any font's", [](CacheFile& f) { f.glyphs[0][7] = 0x7FFFFFFF; }},
      {"unplaced glyph wider than a sheet", [](CacheFile& f) { f.glyphs[0] = {0xFFFF, 0, 0, 300, 9, 0, 9, 8}; }},
      {"size 65535", [](CacheFile& f) { f.size = 0xFFFF; }},
      {"size past the largest font", [](CacheFile& f) { f.size = LargestFontSize + 1; }},
      {"sheet wider than the largest",
       [](CacheFile& f) { f.sheets = {sheetPng(GFont::LargestSheetSide + 1, 256, GBitmap::Alpha)}; }},
      {"glyph past its own larger sheet",
       [](CacheFile& f) {
          // A sheet 300 wide is allowed, as it may hold a single large glyph. The glyph is one
          // pixel wider than that.
          f.sheets = {sheetPng(300, 256, GBitmap::Alpha)};
          f.glyphs[0] = {0, 0, 0, 301, 9, 0, 9, 8};
       }},
   };
   for (const Case& c : cases)
   {
      CacheFile damaged = valid;
      c.damage(damaged);
      OutputCapture capture;
      EXPECT_EQ(nullptr, readCache(damaged.bytes())) << c.name;
      // A refusal can come after sheets were already read, and their textures must be gone again
      // by then.
      EXPECT_EQ(texturesBefore, TextureManager::entryCount()) << c.name;
      // The reader's one line comes last, after any of the PNG reader's.
      ASSERT_FALSE(capture.lines().empty()) << c.name;
      EXPECT_EQ(ConsoleLogError, capture.lines().back().level) << c.name;
      EXPECT_EQ(0u, capture.lines().back().text.find("GFont::read - ")) << c.name;
      // However many lines the PNG reader adds, the font reader itself must report exactly one.
      EXPECT_EQ(1, std::count_if(capture.lines().begin(), capture.lines().end(), [](const CapturedLine& line) {
                   return line.text.find("GFont::read") == 0;
                })) << c.name;
   }
   // The limits are inclusive: the largest size, the widest sheet and a glyph that fills it are
   // all accepted.
   CacheFile largest = valid;
   largest.size = LargestFontSize;
   largest.sheets = {sheetPng(GFont::LargestSheetSide, 300, GBitmap::Alpha)};
   largest.glyphs[0] = {0, 0, 0, GFont::LargestSheetSide, 300, 0, 9, 8};
   EXPECT_NE(nullptr, readCache(largest.bytes()));
}

// A size larger than any font's, from a cache file or a script, is refused
// before a platform font opens or a glyph is made.
TEST_F(FontTest, ASizeLargerThanAnyFontsIsRefusedBeforeAGlyphIsMade)
{
   GFont* arial = font("Arial", 14);
   ASSERT_NE(nullptr, arial);
   arial->inkWidth("Hi");
   Bytes file = cacheBytes(*arial);
   // The size follows the 4-byte version, the length byte and the 5 letters of "Arial", so it
   // starts at byte 10. The assertion below confirms this before the bytes are overwritten.
   const size_t sizeOffset = 4 + 1 + 5;
   ASSERT_EQ(14u, u32At(file, sizeOffset));
   // 65535 as a 32-bit value, lowest byte first.
   const U8 size65535[] = {0xFF, 0xFF, 0, 0};
   std::copy(std::begin(size65535), std::end(size65535), file.begin() + sizeOffset);
   mGame.writeFile("fonts/Huge.uft", std::string(file.begin(), file.end()));
   ResManager::addSearchPath(mGame.path().c_str(), false);

   U32 opened = 0;
   setPlatformFontFactory([&opened](const char*, U32, S32) {
      ++opened;
      return std::unique_ptr<PlatformFont>(new FakePlatformFont(10, 8, {}));
   });
   {
      OutputCapture capture;
      EXPECT_EQ(nullptr, ResManager::loadResource("fonts/Huge.uft"));
      EXPECT_EQ((std::vector<std::string>{"GFont::read - size 65535 is larger than a font may be (1024)."}),
                capture.texts());
   }
   // One size far above the limit and one just above it. The message must name the size that was
   // refused.
   for (U32 size : {0xFFFFu, LargestFontSize + 1})
   {
      OutputCapture capture;
      ResourceRef handle;
      GFont::findOrCreate(handle, "Arial", size, "fonts", CharsetAnsi);
      EXPECT_FALSE(handle.isValid());
      ASSERT_EQ(1u, capture.lines().size()) << size;
      EXPECT_EQ(ConsoleLogError, capture.lines()[0].level);
      EXPECT_NE(std::string::npos, capture.lines()[0].text.find(std::to_string(size))) << size;
   }
   EXPECT_EQ(0u, opened);
   // The limit itself is still allowed, and this is the first time the factory is called.
   EXPECT_NE(nullptr, font("Arial", LargestFontSize));
   EXPECT_EQ(1u, opened);

   setPlatformFontFactory(nullptr);
   // createSystemFont keeps to the same limit when it is called directly.
   EXPECT_EQ(nullptr, createSystemFont("DejaVu Sans", LargestFontSize + 1, CharsetAnsi));
   EXPECT_NE(nullptr, createSystemFont("DejaVu Sans", LargestFontSize, CharsetAnsi));
}

TEST_F(FontTest, EveryTruncationOfARealCacheIsRefusedOrRead)
{
   GFont* arial = font("Arial", 14);
   ASSERT_NE(nullptr, arial);
   arial->inkWidth("Hello");
   const Bytes file = cacheBytes(*arial);
   const U32 texturesBefore = TextureManager::entryCount();
   // Swallows the refusals, which would otherwise be printed once for each length.
   OutputCapture quiet;
   // Each shorter length, from the empty file to one byte missing, must give no font and leave no
   // texture behind. The complete file is then read to show that it was good.
   for (size_t length = 0; length < file.size(); ++length)
   {
      EXPECT_EQ(nullptr, readCache(Bytes(file.begin(), file.begin() + length))) << length;
      EXPECT_EQ(texturesBefore, TextureManager::entryCount()) << length;
   }
   EXPECT_NE(nullptr, readCache(file));
}

TEST_F(FontTest, ACacheFileLoadsAsAResourceWithFallbackPlatformFont)
{
   GFont* arial = font("Arial", 14);
   ASSERT_NE(nullptr, arial);
   arial->inkWidth("Hi");
   const Bytes file = cacheBytes(*arial);
   mGame.writeFile("fonts/Arial 14 (ansi).uft", std::string(file.begin(), file.end()));
   ResManager::addSearchPath(mGame.path().c_str(), false);

   // With no fonts installed, the cache file is the one place the glyphs can come from.
   useFontConfiguration(noFontConfiguration());
   ResourceRef loaded;
   {
      OutputCapture capture;
      // The face is asked for in lower case, yet the file written as "Arial" is found.
      GFont::findOrCreate(loaded, "arial", 14, "fonts", CharsetAnsi);
   }
   GFont* cached = loaded.as<GFont>();
   ASSERT_NE(nullptr, cached);
   EXPECT_FALSE(cached->hasPlatformFont());
   EXPECT_EQ(2u, cached->glyphCount());
   EXPECT_EQ(arial->textWidth("Hi"), cached->textWidth("Hi"));
   // 'x' isn't in the cache and there is no platform font to make it, so it measures 0 and adds no
   // glyph.
   EXPECT_EQ(0u, cached->textWidth("x"));
   EXPECT_EQ(2u, cached->glyphCount());
   // Read from the game's cache, it saves into the per-user copy of its name.
   EXPECT_EQ(std::string(getPrefsPath(nullptr)) + "/fonts/arial 14 (ansi).uft", std::string(cached->getCacheFile()));
}

// --- Strips ---

TEST_F(FontTest, AStripHoldsEveryGlyphWithPaddingAndKerningAndReadsBack)
{
   // 'h' rises 4 pixels above the baseline's top row (baseline 10, yOrigin 14).
   FakePlatformFont::Shape high;
   high.width = 6;
   high.height = 16;
   high.yOrigin = 14;
   high.fill = 200;
   FakePlatformFont::Shape low;
   low.width = 8;
   low.height = 8;
   low.yOrigin = 4;
   low.xOrigin = 1;
   low.fill = 100;
   useFakeFonts(12, 10, {{'h', high}, {'l', low}, {' ', FakePlatformFont::Shape{0, 0, 0, 0, 5, 0}}});
   GFont* strip = font("Strip", 12);
   ASSERT_NE(nullptr, strip);
   // Measuring maps 'h', the space and 'l' in that order, and the strip lays its cells out in the
   // same order.
   strip->textWidth("h l");
   // The 2 is the padding on each side and the 1 the kerning, so a cell is 2 x 2 + 1 = 5 wider
   // than its glyph.
   strip->exportStrip((mGame / "strip.png").c_str(), 2, 1);

   GBitmap exported;
   {
      std::ifstream in(mGame / "strip.png", std::ios::binary);
      Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      MemStream stream(U32(png.size()), png.data(), true, false);
      ASSERT_TRUE(exported.readPng(stream));
   }
   // Widths (6 + 5) + (0 + 5) + (8 + 5); rows from 10 - 14 = -4 down to 10 - 4 + 8 = 14, and 2 x 2 of padding.
   EXPECT_EQ(29u, exported.getWidth());
   EXPECT_EQ(18u + 4, exported.getHeight());
   // The rising glyph keeps its top row: the strip's row p holds it.
   EXPECT_EQ(200, *exported.pixelAddress(3, 2));
   EXPECT_EQ(0, *exported.pixelAddress(3, 1));
   // 'l' has the third cell, which starts at 11 + 5 = 16, and its ink begins 3 pixels in. Down the
   // strip come 2 of padding, the 4 rows that 'h' rises, and 10 - 4 = 6 from the baseline to the
   // top of 'l'.
   EXPECT_EQ(100, *exported.pixelAddress(16 + 3, 2 + 4 + 6));

   // importStrip finds its file through the resource manager, so the folder must be on the search
   // path first.
   ResManager::addSearchPath(mGame.path().c_str(), false);
   // Takes copies, because the import changes the glyph's own record.
   const GlyphRecord before = [&] {
      GlyphRecord copy;
      const GlyphRecord& h = strip->lookupGlyph('h');
      copy.xOrigin = h.xOrigin;
      copy.yOrigin = h.yOrigin;
      copy.xIncrement = h.xIncrement;
      return copy;
   }();
   {
      OutputCapture capture;
      strip->importStrip("strip.png", 2, 1);
      EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
   }
   const GlyphRecord& h = strip->lookupGlyph('h');
   // The glyph now covers its whole cell, 11 x 20. Its origin moves by the same margins, 3 to the
   // left (padding and kerning) and 2 up, so the ink is drawn where it was, and the advance grows
   // by the kerning.
   EXPECT_EQ(6u + 5, h.width);
   EXPECT_EQ(16u + 4, h.height);
   EXPECT_EQ(before.xOrigin - 3, h.xOrigin);
   EXPECT_EQ(before.yOrigin + 2, h.yOrigin);
   EXPECT_EQ(before.xIncrement + 1, h.xIncrement);
   const GBitmap& sheet = *strip->sheetEntry(h.sheet)->bitmap;
   EXPECT_EQ(200, *sheet.pixelAddress(h.xOffset + 3, h.yOffset + 2));
   EXPECT_EQ(0, *sheet.pixelAddress(h.xOffset + 2, h.yOffset + 2));
   const GlyphRecord& l = strip->lookupGlyph('l');
   EXPECT_EQ(13u, l.width);
   // 8 + 4: the cell is trimmed to the glyph's own height, so the ink of 'l' starts at row 2 and
   // not at row 12 as in the strip.
   EXPECT_EQ(12u, l.height);
   EXPECT_EQ(100, *strip->sheetEntry(l.sheet)->bitmap->pixelAddress(l.xOffset + 3, l.yOffset + 2));
   // The space keeps its advance of 5, without the kerning that 'h' received.
   EXPECT_EQ(5, strip->lookupGlyph(' ').xIncrement);

   // A new glyph is packed after the cells, never over one.
   const GlyphRecord& added = strip->lookupGlyph('z');
   // The new glyph must be on another sheet, below the cell of 'h' or to the right of it.
   EXPECT_TRUE(added.sheet != h.sheet || added.yOffset >= h.yOffset + h.height || added.xOffset >= h.xOffset + h.width);
}

TEST_F(FontTest, AMissingStripChangesNothing)
{
   useFakeFonts(12, 10);
   GFont* kept = font("Kept", 12);
   ASSERT_NE(nullptr, kept);
   kept->textWidth("ab");
   const Bytes before = cacheBytes(*kept);
   OutputCapture capture;
   kept->importStrip("missing.png", 2, 1);
   EXPECT_EQ((std::vector<std::string>{"GFont::importStrip - could not load file 'missing.png'!"}), capture.texts());
   // The cache bytes hold the glyphs, sheets, packing position and map, so comparing them shows
   // that none of these changed.
   EXPECT_EQ(before, cacheBytes(*kept));
}
} // namespace
