// UTF-8 / UTF-16 / code point conversions, malformed input and capacities.
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// One input with the code point it must decode to and the number of bytes the decoder must report
// as consumed.
struct Utf8Case
{
   const char* bytes;
   U32 codePoint;
   U32 length;
};

TEST(Unicode, DecodesOneUtf8CodePoint)
{
   // Two bytes give five bits and six bits: C3 A9 is (3 << 6) | 0x29 = 0xE9, and the overlong C1
   // 81 is (1 << 6) | 1 = 0x41. Undecodable input yields the replacement character 0xFFFD, and the
   // length tells the caller where to go on.
   const Utf8Case cases[] = {
      {"A", 0x41, 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x9F\x98\x80", 0xFFFD, 4},         // above the basic range, consumed whole
      {"\xF8\x88\x80\x80\x80", 0xFFFD, 5},
      {"\xED\xA0\x80", 0xFFFD, 3},             // an encoded surrogate
      {"\xC3\x41", 0xFFFD, 1},                 // broken sequence: only the lead byte goes
      {"\xE2\x82", 0xFFFD, 1},                 // cut short by the terminator
      {"\x80", 0xFFFD, 1},                     // stray continuation byte
      {"\xFE", 0xFFFD, 1},
      {"\xFF", 0xFFFD, 1},
      {"\xC1\x81", 0x41, 2},                   // overlong forms are not rejected
   };
   for (const Utf8Case& c : cases)
   {
      // No case expects 99, so a decoder that leaves the length unset fails the check below.
      U32 length = 99;
      EXPECT_EQ(oneUTF8toUTF32(c.bytes, &length), c.codePoint) << c.bytes;
      EXPECT_EQ(length, c.length) << c.bytes;
   }
   // The length pointer may be left out.
   EXPECT_EQ(oneUTF8toUTF32("x"), U32('x'));
}

TEST(Unicode, BrokenSequenceGoesOnWithTheNextByte)
{
   UTF16 out[8];
   // The broken lead byte takes one unit and 0x41 is then decoded by itself. The returned count of
   // 2 leaves out the terminator in out[2].
   EXPECT_EQ(convertUTF8toUTF16("\xC3\x41", out, 8), 2u);
   EXPECT_EQ(out[0], 0xFFFD);
   EXPECT_EQ(out[1], u'A');
   EXPECT_EQ(out[2], 0);
}

TEST(Unicode, DecodesOneUtf16CodePoint)
{
   const struct
   {
      // Room for a surrogate pair and a terminating zero.
      UTF16 units[3];
      U32 codePoint;
      U32 length;
   } cases[] = {
      {{0x41, 0, 0}, 0x41, 1},
      {{0xD83D, 0xDE00, 0}, 0xFFFD, 2},   // a valid pair, above the basic range
      {{0xDC00, 0x41, 0}, 0xFFFD, 1},     // lone low surrogate
      {{0xD800, 0x41, 0}, 0xFFFD, 1},     // high surrogate without its partner
      {{0xD800, 0, 0}, 0xFFFD, 1},
      {{0xFFFF, 0, 0}, 0xFFFF, 1},
   };
   for (const auto& c : cases)
   {
      U32 length = 99;
      EXPECT_EQ(oneUTF16toUTF32(c.units, &length), c.codePoint) << std::hex << c.units[0];
      EXPECT_EQ(length, c.length) << std::hex << c.units[0];
   }
}

TEST(Unicode, EncodesOneCodePoint)
{
   // The values sit on both sides of each change of length: 0x7F is the last one-byte code and
   // 0x7FF the last two-byte code. Both ends of the surrogate range, and a code above 0xFFFF, come
   // out as EF BF BD, the UTF-8 form of 0xFFFD.
   const struct
   {
      U32 codePoint;
      const char* bytes;
   } cases[] = {{0x41, "A"},
                {0x7F, "\x7F"},
                {0x80, "\xC2\x80"},
                {0x7FF, "\xDF\xBF"},
                {0x800, "\xE0\xA0\x80"},
                {0x20AC, "\xE2\x82\xAC"},
                {0xD800, "\xEF\xBF\xBD"},
                {0xDFFF, "\xEF\xBF\xBD"},
                {0x1F600, "\xEF\xBF\xBD"}};
   for (const auto& c : cases)
   {
      char out[4] = {};
      const U32 length = oneUTF32toUTF8(c.codePoint, out);
      // Builds the string from the returned length, so a wrong length fails even when the bytes
      // are right.
      EXPECT_EQ(std::string(out, length), std::string(c.bytes)) << std::hex << c.codePoint;
   }
}

TEST(Unicode, BulkConversionsStopAtTheCapacityAndTerminate)
{
   UTF16 units[8];
   // Five characters in a capacity of five: the last loses its place to the terminator.
   EXPECT_EQ(convertUTF8toUTF16("abcde", units, 5), 4u);
   EXPECT_EQ(std::u16string(units), u"abcd");
   EXPECT_EQ(convertUTF8toUTF16("abcde", units, 6), 5u);
   EXPECT_EQ(convertUTF8toUTF16("", units, 6), 0u);
   EXPECT_EQ(units[0], 0);
   // With a capacity of zero not even the terminator may be written, so the marker has to stay. A
   // capacity of one holds just the terminator.
   units[0] = u'z';
   EXPECT_EQ(convertUTF8toUTF16("abc", units, 0), 0u);
   EXPECT_EQ(units[0], u'z');
   EXPECT_EQ(convertUTF8toUTF16("abc", units, 1), 0u);
   EXPECT_EQ(units[0], 0);

   char bytes[16];
   // Filled with a nonzero byte, so a terminator found later must have been written by the
   // conversion.
   std::memset(bytes, 'x', sizeof(bytes));
   // Room for a whole three-byte character and the terminator is kept free.
   EXPECT_EQ(convertUTF16toUTF8(u"\u20AC\u20AC", bytes, 7), 6u);
   EXPECT_STREQ(bytes, "\xE2\x82\xAC\xE2\x82\xAC");
   // A character is written only while four bytes are free, three for the character and one for
   // the terminator. After the first euro sign three of six remain, so the second is left out.
   EXPECT_EQ(convertUTF16toUTF8(u"\u20AC\u20AC", bytes, 6), 3u);
   EXPECT_EQ(bytes[3], '\0');
   // The same reserve applies to one-byte characters: 'a' finds four bytes free, 'b' only three.
   // With a capacity of three nothing fits.
   EXPECT_EQ(convertUTF16toUTF8(u"abc", bytes, 4), 1u);
   EXPECT_STREQ(bytes, "a");
   EXPECT_EQ(convertUTF16toUTF8(u"abc", bytes, 3), 0u);
   EXPECT_STREQ(bytes, "");
   // The surrogate pair becomes a single replacement character, so the result is three bytes plus
   // the '!'.
   EXPECT_EQ(convertUTF16toUTF8(u"\xD83D\xDE00!", bytes, 16), 4u);
   EXPECT_STREQ(bytes, "\xEF\xBF\xBD!");
}

TEST(Unicode, CreatingFormsAreExactlySizedRoundTrips)
{
   const char* text = "na\xC3\xAFve \xE2\x82\xAC 5";
   UTF16* units = convertUTF8toUTF16_create(text);
   EXPECT_EQ(std::u16string(units), u"na\u00EFve \u20AC 5");
   char* back = convertUTF16toUTF8_create(units);
   EXPECT_STREQ(back, text);
   // The creating forms hand over arrays made with new[], which the caller must release with
   // delete[].
   delete[] units;
   delete[] back;

   // One-byte characters right up to the end are all kept.
   char* ascii = convertUTF16toUTF8_create(u"abc");
   EXPECT_STREQ(ascii, "abc");
   delete[] ascii;

   // Empty text still gives an allocated, terminated array to delete, while null input gives null.
   UTF16* empty = convertUTF8toUTF16_create("");
   EXPECT_EQ(empty[0], 0);
   delete[] empty;
   EXPECT_EQ(convertUTF8toUTF16_create(nullptr), nullptr);
   EXPECT_EQ(convertUTF16toUTF8_create(nullptr), nullptr);

   // The four-byte sequence collapses into one replacement and the stray 0x80 becomes another, so
   // three units come out.
   UTF16* replaced = convertUTF8toUTF16_create("\xF0\x9F\x98\x80x\x80");
   EXPECT_EQ(std::u16string(replaced), u"\uFFFDx\uFFFD");
   delete[] replaced;
}

TEST(Unicode, WideSearchAndLength)
{
   const UTF16* text = u"abcab";
   EXPECT_EQ(wideStringLength(text), 5u);
   EXPECT_EQ(wideStringLength(u""), 0u);
   EXPECT_EQ(findWideChar(text, u'b'), text + 1);
   EXPECT_EQ(findLastWideChar(text, u'b'), text + 4);
   EXPECT_EQ(findLastWideChar(text, u'a'), text + 3);
   // Searching for zero finds the terminator from either direction, as strchr and strrchr do.
   EXPECT_EQ(findWideChar(text, 0), text + 5);
   EXPECT_EQ(findLastWideChar(text, 0), text + 5);
   EXPECT_EQ(findWideChar(text, u'z'), nullptr);
   EXPECT_EQ(findLastWideChar(text, u'z'), nullptr);
   EXPECT_EQ(findWideChar(nullptr, u'a'), nullptr);
   EXPECT_EQ(findLastWideChar(nullptr, u'a'), nullptr);
}

TEST(Unicode, SkipCodepoints)
{
   // The literal is split because the 'b' would otherwise be read as another digit of the hex
   // escape. The characters take 1, 2, 3 and 1 bytes, which gives the offsets 1, 3, 6 and 7 below.
   const char* text = "a\xC3\xA9\xE2\x82\xAC" "b";
   EXPECT_EQ(skipUtf8Codepoints(text, 0), text);
   EXPECT_EQ(skipUtf8Codepoints(text, 1), text + 1);
   EXPECT_EQ(skipUtf8Codepoints(text, 2), text + 3);
   EXPECT_EQ(skipUtf8Codepoints(text, 3), text + 6);
   EXPECT_EQ(skipUtf8Codepoints(text, 4), text + 7);
   // Skipping more characters than there are stops at the terminator.
   EXPECT_EQ(skipUtf8Codepoints(text, 40), text + 7);
   const char* empty = "";
   EXPECT_EQ(skipUtf8Codepoints(empty, 3), empty);
}
} // namespace
