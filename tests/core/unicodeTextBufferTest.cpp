// UnicodeTextBuffer: editing by characters, the lazy UTF-8 copy, substrings.
#include "core/unicodeTextBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::u16string text(const UnicodeTextBuffer& buffer) { return std::u16string(buffer.utf16Text()); }

TEST(UnicodeTextBuffer, InsertAndRemove)
{
   UnicodeTextBuffer buffer("abc");
   buffer.insertUtf16(1, u"XY");
   EXPECT_EQ(text(buffer), u"aXYbc");
   buffer.removeRange(1, 2);
   EXPECT_EQ(text(buffer), u"abc");
   buffer.insertUtf16(2, u"Z");
   EXPECT_EQ(text(buffer), u"abZc");
   // Index 4 equals the length and appends. Index 99 lies beyond the end and is treated the same
   // way.
   buffer.insertUtf16(4, u"!");
   buffer.insertUtf16(99, u"?");
   EXPECT_EQ(text(buffer), u"abZc!?");
   // The two UTF-8 bytes become one UTF-16 unit, so later positions shift by one, not two.
   buffer.insertUtf8(0, "\xC3\xA9");
   EXPECT_EQ(text(buffer), u"\u00E9abZc!?");
   // The buffer holds seven units, so the range is cut to the four from index 3 on. A start beyond
   // the end, as in the next removal, changes nothing.
   buffer.removeRange(3, 10);
   EXPECT_EQ(text(buffer), u"\u00E9ab");
   buffer.removeRange(5, 1);
   EXPECT_EQ(buffer.length(), 3u);
   buffer.removeRange(0, 10);
   EXPECT_EQ(text(buffer), u"");
   EXPECT_EQ(buffer.length(), 0u);
}

TEST(UnicodeTextBuffer, AppendsAndInsertsOfItself)
{
   UnicodeTextBuffer buffer("ab");
   buffer.appendUtf8("c\xE2\x82\xAC");
   buffer.appendUtf16(u"d");
   EXPECT_EQ(text(buffer), u"abc\u20ACd");

   // Long enough for the storage to move while its own text goes in.
   UnicodeTextBuffer twice("0123456789abcde");
   twice.appendBuffer(twice);
   EXPECT_EQ(text(twice), u"0123456789abcde0123456789abcde");
   // The first '0' stays in front and the inserted copy starts with its own '0' at index 1. 30
   // units put into 30 give 60.
   twice.insertBuffer(1, twice);
   EXPECT_EQ(twice.length(), 60u);
   EXPECT_EQ(twice.charAt(0), u'0');
   EXPECT_EQ(twice.charAt(1), u'0');
   EXPECT_EQ(twice.charAt(59), u'e');
   // The argument points into the buffer's own storage, at the last two units "de". They must be
   // read correctly even if the append moves that storage, and they bring the length to 62.
   twice.appendUtf16(twice.utf16Text() + 58);
   EXPECT_EQ(twice.length(), 62u);
   EXPECT_EQ(twice.charAt(61), u'e');
}

TEST(UnicodeTextBuffer, Utf8CacheFollowsEveryChange)
{
   UnicodeTextBuffer buffer("\xE2\x82\xAC 10");
   // This call builds the cached UTF-8 text. Each edit below must drop it, or the next call would
   // return the old text.
   EXPECT_STREQ(buffer.utf8Text(), "\xE2\x82\xAC 10");
   buffer.insertUtf16(0, u"\u00E9");
   EXPECT_STREQ(buffer.utf8Text(), "\xC3\xA9\xE2\x82\xAC 10");
   buffer.assignUtf8("");
   EXPECT_STREQ(buffer.utf8Text(), "");
   // Null is accepted and empties the buffer.
   buffer.assignUtf8(nullptr);
   EXPECT_EQ(buffer.length(), 0u);
   buffer.assignUtf16(u"xyz");
   EXPECT_STREQ(buffer.utf8Text(), "xyz");
   buffer.removeRange(0, 1);
   EXPECT_STREQ(buffer.utf8Text(), "yz");

   // Four units make three characters, since the pair turns into one replacement, so the UTF-8
   // text is nine bytes long.
   UnicodeTextBuffer pair(u"\xD83D\xDE00\x20AC\x20AC");
   EXPECT_STREQ(pair.utf8Text(), "\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC");
   // The copy belongs to the caller and is released with delete[], while the pointer from utf8Text
   // stays with the buffer.
   char* copy = pair.newUtf8Copy();
   EXPECT_STREQ(copy, pair.utf8Text());
   delete[] copy;
}

TEST(UnicodeTextBuffer, CopiesOutWithinTheCapacity)
{
   UnicodeTextBuffer buffer("abcdef");
   // Filled with nonzero units, so the terminator has to come from the copy. A capacity of four
   // leaves three units of text.
   UTF16 small[4] = {9, 9, 9, 9};
   buffer.copyUtf16To(small, 4);
   EXPECT_EQ(std::u16string(small), u"abc");
   UTF16 large[10];
   buffer.copyUtf16To(large, 10);
   EXPECT_EQ(std::u16string(large), u"abcdef");

   char bytes[5];
   // The conversion wants four free bytes before each character. After "ab" only three of the five
   // are left, so it stops at two.
   EXPECT_EQ(buffer.copyUtf8To(bytes, sizeof(bytes)), 2u);
   EXPECT_STREQ(bytes, "ab");
}

TEST(UnicodeTextBuffer, Substrings)
{
   const UnicodeTextBuffer buffer("h\xC3\xA9llo");
   const struct
   {
      // Start and count are in UTF-16 units. A count past the end is cut, so {3, 10} gives "lo",
      // and a start at or beyond the length of 5 gives empty text.
      U32 start;
      U32 count;
      const char16_t* expected;
   } cases[] = {{0, 2, u"h\u00E9"}, {1, 3, u"\u00E9ll"}, {3, 10, u"lo"}, {4, 1, u"o"},
                {5, 1, u""},        {9, 1, u""},           {0, 0, u""}};
   for (const auto& c : cases)
      EXPECT_EQ(text(buffer.substring(c.start, c.count)), std::u16string(c.expected)) << c.start << ',' << c.count;

   // Two characters are taken, which makes three UTF-8 bytes because the first one needs two.
   char* piece = buffer.newUtf8Substring(1, 2);
   EXPECT_STREQ(piece, "\xC3\xA9l");
   delete[] piece;
}

TEST(UnicodeTextBuffer, CopiesAreIndependent)
{
   UnicodeTextBuffer original("one");
   UnicodeTextBuffer copy(original);
   original.appendUtf8(" two");
   EXPECT_STREQ(copy.utf8Text(), "one");
   // The target has already cached "one" as UTF-8, so assignment must replace that cache as well
   // as the text.
   copy = original;
   EXPECT_STREQ(copy.utf8Text(), "one two");
   copy = copy;
   EXPECT_STREQ(copy.utf8Text(), "one two");
}
} // namespace
