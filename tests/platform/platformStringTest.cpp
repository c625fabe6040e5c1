// The wrapper layer: bounded formatting, scanning, number conversions and the
// small engine rules (colour codes among them), also under a locale whose
// decimal point is ','.
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "support/commaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Fixes the exact results of the string wrappers, above all where they differ from the C library:
// formatting counts what it stored, scanning never gives -1, and numbers ignore the locale. Most
// tests are tables of input and expected result. format() wraps formatStringV for the printf cases
// and checks the returned count on each call. expectDecimalConversions holds checks that run
// twice, once as the process stands and once under a comma locale.
TEST(PlatformString, FormatStringWritesAtMostSizeMinusOneAndCountsWhatItWrote)
{
   char buffer[8];
   EXPECT_EQ(formatString(buffer, sizeof(buffer), "%s", "abcdefghij"), 7);
   EXPECT_STREQ(buffer, "abcdefg");

   EXPECT_EQ(formatString(buffer, sizeof(buffer), "%d", 1234567), 7);
   EXPECT_STREQ(buffer, "1234567");

   EXPECT_EQ(formatString(buffer, sizeof(buffer), "%s", ""), 0);
   EXPECT_STREQ(buffer, "");

   buffer[0] = 'x';
   EXPECT_EQ(formatString(buffer, 0, "%s", "abc"), 0);
   EXPECT_EQ(buffer[0], 'x');

   char one[1] = {'x'};
   EXPECT_EQ(formatString(one, sizeof(one), "%s", "abc"), 0);
   EXPECT_EQ(one[0], '\0');

   char wide[32];
   // Null at run time, out of the compiler's sight.
   const char* nothing = std::getenv("KORVAL_UNSET_VARIABLE_FOR_NULL_TEXT");
   formatString(wide, sizeof(wide), "<%s>", nothing);
   EXPECT_STREQ(wide, "<(null)>");
}

// Declared apart from its definition because GCC refuses such attributes on a definition. The
// numbers give the position of the format and of the first value, counted from 1.
std::string format(const char* format, ...) KORVAL_PRINTF(1, 2);
std::string format(const char* format, ...)
{
   // Texts made through this helper must stay below 256 characters, or the comparison sees a cut
   // one.
   char buffer[256];
   va_list arguments;
   va_start(arguments, format);
   const S32 written = formatStringV(buffer, sizeof(buffer), format, arguments);
   va_end(arguments);
   // A mismatch is reported but doesn't stop the helper, so the caller's own comparison still
   // runs.
   EXPECT_EQ(size_t(written), std::strlen(buffer));
   return buffer;
}

TEST(PlatformString, FormatStringFollowsPrintfRules)
{
   EXPECT_EQ(format("%d|%5d|%-5d|%05d|%+d", -12, 34, 56, 78, 9), "-12|   34|56   |00078|+9");
   EXPECT_EQ(format("%u %x %X %o %#x", 4000000000u, 255u, 255u, 8u, 16u), "4000000000 ff FF 10 0x10");
   // The short forms keep only the low bits: 300 - 256 is 44 for %hhd, and 70000 - 65536 is 4464
   // for %hd.
   EXPECT_EQ(format("%ld %lld %llu %zu %hhd %hd", -5L, -6LL, 7ULL, size_t(8), 300, 70000), "-5 -6 7 8 44 4464");
   EXPECT_EQ(format("%*d|%-*d|%.*f|%.*s", 4, 1, 3, 2, 2, 3.14159, 3, "abcdef"), "   1|2  |3.14|abc");
   // A negative width taken from the arguments means left-aligned, and a negative precision counts
   // as none, which gives the usual six decimals.
   EXPECT_EQ(format("%*d|%.*f", -3, 7, -1, 0.5), "7  |0.500000");
   // 2.25 is exact in binary, so one decimal is a true tie and goes to the even digit, 2.2.
   EXPECT_EQ(format("%c%c %s %% %5.1f %e %g %g", 'o', 'k', "text", 2.25, 1500.0, 0.0001, 1e20),
             "ok text %   2.2 1.500000e+03 0.0001 1e+20");
   EXPECT_EQ(format("%p", static_cast<void*>(nullptr)), "(nil)");
   EXPECT_EQ(format("%ls", L"wide"), "wide");
   EXPECT_EQ(format("%2$s %1$s", "a", "b"), "b a");
   int count = -1;
   // %n prints nothing and stores the number of characters before it, here 3 for "abc".
   EXPECT_EQ(format("abc%n!", &count), "abc!");
   EXPECT_EQ(count, 3);
}

TEST(PlatformString, FormatStringPrintsInfinityAndNanPlainly)
{
   // Parsed at run time, so the compiler can't fold the divisions by zero below.
   const double zero = std::atof("0");
   const double nan = zero / zero;
   // The sign of a NaN is dropped, where glibc would print "-nan"; the sign of an infinity stays.
   EXPECT_EQ(format("%f %g %f %g", nan, -nan, 1.0 / zero, -1.0 / zero), "nan nan inf -inf");
   EXPECT_EQ(format("%Lg %.2f", static_cast<long double>(-nan), F64(-std::numeric_limits<F32>::quiet_NaN())), "nan nan");
}

TEST(PlatformString, FormatStringCutsInsideAConversion)
{
   char buffer[6];
   // Six bytes leave room for five characters, so the cut falls within the number: "ab" and then
   // 123 of 123456. "1.000" fills the space exactly and loses nothing.
   EXPECT_EQ(formatString(buffer, sizeof(buffer), "ab%dcd", 123456), 5);
   EXPECT_STREQ(buffer, "ab123");
   EXPECT_EQ(formatString(buffer, sizeof(buffer), "%s%s%s", "ab", "cd", "ef"), 5);
   EXPECT_STREQ(buffer, "abcde");
   EXPECT_EQ(formatString(buffer, sizeof(buffer), "%.3f", 1.0), 5);
   EXPECT_STREQ(buffer, "1.000");
}

struct BoolCase
{
   const char* text;
   bool expected;
};

TEST(PlatformString, ParseBool)
{
   // True is the word "true" in any case, or a finite number other than zero. Text after the word
   // spoils it, and "inf" and "nan" don't count as numbers.
   const BoolCase cases[] = {{"TRUE", true}, {"true", true}, {"tRuE", true}, {"1", true},   {"0.5", true},
                             {"-2", true},   {"", false},    {"false", false}, {"0", false}, {"abc", false},
                             {"truex", false}, {"inf", false}, {"nan", false}};
   for (const BoolCase& c : cases)
      EXPECT_EQ(parseBool(c.text), c.expected) << '"' << c.text << '"';
   EXPECT_FALSE(parseBool(nullptr));
}

TEST(PlatformString, IntToStringCoversTheWholeRange)
{
   const struct
   {
      S32 value;
      const char* text;
   } cases[] = {{-305, "-305"}, {0, "0"}, {7, "7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}, {-1, "-1"}};
   // INT_MIN has no positive counterpart in 32 bits, so it can't be made by negating first. Its 11
   // characters and the terminator fill the buffer of 12.
   for (const auto& c : cases)
   {
      char buffer[12];
      EXPECT_EQ(intToString(c.value, buffer), buffer);
      EXPECT_STREQ(buffer, c.text);
   }
}

TEST(PlatformString, ReverseString)
{
   const struct
   {
      const char* in;
      const char* out;
   } cases[] = {{"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"abcd", "dcba"}};
   // The reversal is done in place. The rows cover nothing to swap, a middle character that stays
   // put, and an even length without one.
   for (const auto& c : cases)
   {
      char buffer[8];
      std::strcpy(buffer, c.in);
      EXPECT_STREQ(reverseString(buffer), c.out);
   }
}

TEST(PlatformString, ScanStringStoresWhatItReadsAndLeavesTheRest)
{
   S32 a = -1, b = -1, c = 99;
   // The input ends before the third conversion, so the result is 2 and c keeps its 99.
   EXPECT_EQ(scanString("3 4", "%d %d %d", &a, &b, &c), 2);
   EXPECT_EQ(a, 3);
   EXPECT_EQ(b, 4);
   EXPECT_EQ(c, 99);

   // Nothing to read gives 0, never the C library's -1.
   EXPECT_EQ(scanString("", "%d", &a), 0);
   // Suppressed conversions and %% take no pointer.
   EXPECT_EQ(scanString("5 6 %7", "%*d %d %%%d", &a, &b), 2);
   EXPECT_EQ(a, 6);
   EXPECT_EQ(b, 7);

   char word[16] = "";
   // A width of 15 leaves room for the terminator in the array of 16. The "=" after the set is
   // matched but not stored.
   EXPECT_EQ(scanString("key=value", "%15[^=]=", word), 1);
   EXPECT_STREQ(word, "key");
}

TEST(PlatformString, ScanStringRefusesFormatsWithoutOrWithTooManyConversions)
{
   S32 v[21];
   for (S32& x : v)
      x = -1;
   // A format of the caller's choosing is not checked by the compiler here.
   const char* noConversion = "plain text";
   EXPECT_EQ(scanString("plain text", noConversion), 0);

   // Twenty conversions are the most that scanString takes. With one more it refuses the whole
   // format, returns 0 and stores nothing.
   std::string twenty, twentyOne;
   for (int i = 0; i < 20; ++i)
      twenty += "%d ";
   twentyOne = twenty + "%d";
   const char* text = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21";
   EXPECT_EQ(scanString(text, twenty.c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                        &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19]),
             20);
   EXPECT_EQ(v[19], 20);
   // Reset so that the refused call below can be seen to leave it alone; the accepted call had put
   // 1 there.
   v[0] = -1;
   EXPECT_EQ(scanString(text, twentyOne.c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                        &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20]),
             0);
   EXPECT_EQ(v[0], -1);
}

TEST(PlatformString, ScanStringReadsDecimalFloatsOnly)
{
   // Values start at -1; a row lists what each of the two is left holding.
   const struct
   {
      const char* text;
      S32 stored;
      F32 first;
      F32 second;
   } cases[] = {
      {"1.5 -2", 2, 1.5f, -2.0f},   {" +.5e1  3.", 2, 5.0f, 3.0f}, {"1e 2", 1, 1.0f, -1.0f},
      {"inf 2", 0, -1.0f, -1.0f},   {"1 nan", 1, 1.0f, -1.0f},     {"-infinity 2", 0, -1.0f, -1.0f},
      {"0x1p3 5", 1, 0.0f, -1.0f},  {"1.5e+2 -.25", 2, 150.0f, -0.25f}, {". 1", 0, -1.0f, -1.0f},
      {"", 0, -1.0f, -1.0f},
   };
   for (const auto& c : cases)
   {
      F32 first = -1.0f, second = -1.0f;
      // Reading stops at the first character that can't continue a decimal number. "0x1p3" gives 0
      // and leaves the x, so the second conversion fails and the count is 1. "1e 2" likewise gives
      // 1 and then fails on the stray e.
      EXPECT_EQ(scanString(c.text, "%g %g", &first, &second), c.stored) << '"' << c.text << '"';
      EXPECT_EQ(first, c.first) << '"' << c.text << '"';
      EXPECT_EQ(second, c.second) << '"' << c.text << '"';
   }

   // Doubles, widths, suppression and the count of characters read.
   F64 wide = 0;
   F32 cut = 0, rest = 0;
   S32 read = 0;
   // "%3g" takes 123 and leaves 45 for the next conversion. %n then stores 9, the characters read
   // so far, but isn't part of the returned 3.
   EXPECT_EQ(scanString("0.1 12345", "%lf %3g%g%n", &wide, &cut, &rest, &read), 3);
   EXPECT_EQ(wide, 0.1);
   EXPECT_EQ(cut, 123.0f);
   EXPECT_EQ(rest, 45.0f);
   EXPECT_EQ(read, 9);
   // A suppressed conversion must still match: "nan" isn't accepted as a number, so the scan ends
   // before the 7.
   EXPECT_EQ(scanString("nan 7", "%*g %g", &cut), 0);
   EXPECT_EQ(scanString("2.5 7", "%*g %g", &cut), 1);
   EXPECT_EQ(cut, 7.0f);

   // Integers are decimal too; other conversions keep the C library's rules.
   S32 a = -1, b = -1;
   // The first %d takes only the 0 of "0x10", and the second meets the x and fails, so b is not
   // stored.
   EXPECT_EQ(scanString("0x10 -12345678901", "%d%d", &a, &b), 1);
   EXPECT_EQ(a, 0);
   EXPECT_EQ(scanString("12 -34", "%d %d", &a, &b), 2);
   EXPECT_EQ(b, -34);
   U32 hex = 0;
   char word[8] = "";
   EXPECT_EQ(scanString("ff:name", "%2x:%7s", &hex, word), 2);
   EXPECT_EQ(hex, 0xffu);
   EXPECT_STREQ(word, "name");
}

TEST(PlatformString, CharDigitValue)
{
   // Letters go on past f up to 35 for z, so a caller working in a smaller base must compare the
   // value with that base. The -1 rows include the ASCII neighbours of the three valid ranges,
   // where an off-by-one would show.
   const struct
   {
      char c;
      S32 value;
   } cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'G', 16}, {'z', 35},
                {'Z', 35}, {'-', -1}, {' ', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'[', -1}, {'`', -1}, {'{', -1}};
   for (const auto& c : cases)
      EXPECT_EQ(charDigitValue(c.c), c.value) << c.c;
   // Takes a code above ASCII as a positive number, which must not be treated as a letter.
   EXPECT_EQ(charDigitValue(0xE9), -1);
}

struct FloatCase
{
   const char* text;
   F32 value;
};

// The longest decimal number at the start counts and the rest is ignored; without one the result
// is 0. "2,5" must give 2 even where the locale's decimal point is a comma, and "0x10" stops after
// its 0.
const FloatCase floatCases[] = {{"2.5", 2.5f},     {"  -1.25e2", -125.0f}, {"+3", 3.0f}, {".5", 0.5f},
                                {"-.5x", -0.5f},   {"7abc", 7.0f},         {"2,5", 2.0f}, {"", 0.0f},
                                {"abc", 0.0f},     {".", 0.0f},            {"-", 0.0f},  {"inf", 0.0f},
                                {"-infinity", 0.0f}, {"nan", 0.0f},        {"0x10", 0.0f}, {"1e3", 1000.0f}};

// Holds nothing that depends on the locale, so both callers expect the very same results.
void expectDecimalConversions()
{
   for (const FloatCase& c : floatCases)
      EXPECT_EQ(parseFloat(c.text), c.value) << '"' << c.text << '"';

   EXPECT_EQ(parseInt("42abc"), 42);
   EXPECT_EQ(parseInt("  -7"), -7);
   EXPECT_EQ(parseInt(""), 0);

   char buffer[64];
   // The ' flag asks for the locale's digit grouping; the C locale has none, so 1234567 comes out
   // without separators.
   formatString(buffer, sizeof(buffer), "%f %g %.2f %'d", 1.5, 0.25, 3.14159, 1234567);
   EXPECT_STREQ(buffer, "1.500000 0.25 3.14 1234567");

   F32 x = 0.0f, y = 0.0f;
   EXPECT_EQ(scanString("1.5 -2.25", "%f %f", &x, &y), 2);
   EXPECT_EQ(x, 1.5f);
   EXPECT_EQ(y, -2.25f);
}

TEST(PlatformString, NumberConversionsUseTheCLocale) { expectDecimalConversions(); }

TEST(PlatformString, NumberConversionsIgnoreACommaDecimalLocale)
{
   ScopedCommaLocale locale;
   // Without such a locale the test would only repeat the one above, so it is reported as skipped,
   // not passed.
   if (!locale.active())
      GTEST_SKIP() << "no German locale could be made on this machine";
   expectDecimalConversions();
}

TEST(PlatformString, CaseFoldingIsAsciiOnly)
{
   // Whether the locale could be set isn't checked, since the expected results are the same either
   // way.
   ScopedCommaLocale locale;
   EXPECT_EQ(compareStringNoCase("Hello", "hELLO"), 0);
   EXPECT_LT(compareStringNoCase("abc", "ABD"), 0);
   EXPECT_GT(compareStringNoCase("abcd", "ABC"), 0);
   // Only the first three characters are compared, so the differing fourth counts in the next call
   // but not in this one.
   EXPECT_EQ(compareStringNoCaseN("abcX", "ABCy", 3), 0);
   EXPECT_NE(compareStringNoCaseN("abcX", "ABCy", 4), 0);
   // Latin-1 capital and small a-umlaut stay distinct bytes.
   EXPECT_NE(compareStringNoCase("\xC4", "\xE4"), 0);

   char text[] = "Mixed \xC4\xE4 Case";
   // Works in place and returns its argument, so the next line starts from the upper-cased text.
   // The two bytes above ASCII pass through both calls unchanged.
   EXPECT_STREQ(stringToUpper(text), "MIXED \xC4\xE4 CASE");
   EXPECT_STREQ(stringToLower(text), "mixed \xC4\xE4 case");
}

TEST(PlatformString, CompareWideStringComparesSixteenBitUnits)
{
   EXPECT_EQ(compareWideString(u"abc", u"abc"), 0);
   EXPECT_LT(compareWideString(u"abc", u"abd"), 0);
   EXPECT_LT(compareWideString(u"ab", u"abc"), 0);
   // Units compare as unsigned values: read as signed 16-bit numbers, 0xD800 and 0xFFFF would be
   // negative and sort first.
   EXPECT_GT(compareWideString(u"\xD800", u"a"), 0);
   EXPECT_GT(compareWideString(u"\xFFFF", u"\x7FFF"), 0);
}

TEST(PlatformString, ConcatStringsStopsAtTheBufferSize)
{
   char buffer[8];
   // A null pointer ends the list, while an empty string only adds nothing. The cast matters
   // because a variadic call doesn't turn a plain null constant into a pointer.
   EXPECT_STREQ(concatStrings(buffer, sizeof(buffer), "ab", "", "cd", static_cast<const char*>(nullptr)), "abcd");
   // The ten characters are cut to seven, leaving the eighth byte for the terminator.
   EXPECT_STREQ(concatStrings(buffer, sizeof(buffer), "abcd", "efgh", "ij", static_cast<const char*>(nullptr)),
                "abcdefg");
   EXPECT_STREQ(concatStrings(buffer, sizeof(buffer), static_cast<const char*>(nullptr)), "");
}

TEST(PlatformString, DuplicateStringMakesAnIndependentCopy)
{
   char source[] = "name";
   // The copy belongs to the caller and is released with delete[]. File and line may be left out,
   // and null gives null.
   char* copy = duplicateString(source, __FILE__, __LINE__);
   source[0] = 'g';
   EXPECT_STREQ(copy, "name");
   delete[] copy;
   EXPECT_EQ(duplicateString(nullptr), nullptr);
}

TEST(PlatformString, TokenizeStringKeepsItsPositionPerThread)
{
   char mine[] = "a,b,c";
   // The text is changed as it is split, so it needs a writable array that lives until the last
   // token has been read.
   EXPECT_STREQ(tokenizeString(mine, ","), "a");

   std::string other;
   // Splits a whole text of its own while the main thread is halfway through "a,b,c". With one
   // shared position, the null calls after the join would not find "b" and "c".
   std::thread worker([&other] {
      char theirs[] = "x y";
      for (char* token = tokenizeString(theirs, " "); token; token = tokenizeString(nullptr, " "))
         other += token;
   });
   // Joined before other is read, so the two threads never touch it at the same time.
   worker.join();

   EXPECT_EQ(other, "xy");
   EXPECT_STREQ(tokenizeString(nullptr, ","), "b");
   EXPECT_STREQ(tokenizeString(nullptr, ","), "c");
   EXPECT_EQ(tokenizeString(nullptr, ","), nullptr);
}

TEST(PlatformString, ColourCodesGoAndEverythingElseStays)
{
   struct Case
   {
      std::string input;
      std::string expected;
   };
   // Bytes 0x01 to 0x07, 0x0B, 0x0C and 0x0E to 0x11 go. Tab, line feed, carriage return, 0x08,
   // 0x12 and the bytes above ASCII stay. The last row is split into pieces because a and b are
   // hex digits and would otherwise become part of the escape before them.
   const Case cases[] = {
      {"\x01red\nline\xC3\xA9", "red\nline\xC3\xA9"},
      {"\x02\x03\x04\x05\x06\x07\x0B\x0C\x0E\x0F\x10\x11", ""},
      {"keep\x08\t\n\r\x12\x1F\x7F\x80\xFF", "keep\x08\t\n\r\x12\x1F\x7F\x80\xFF"},
      {"", ""},
      {"\x10" "a\x11" "b\x0E", "ab"},
   };
   for (const Case& c : cases)
   {
      // The codes are removed in place, so the text is copied into a writable buffer with a
      // terminator of its own.
      std::vector<char> text(c.input.begin(), c.input.end());
      text.push_back(0);
      removeColorCodes(text.data());
      EXPECT_EQ(c.expected, std::string(text.data()));
   }
}

TEST(PlatformString, CharSetNames)
{
   EXPECT_STREQ(getCharSetName(CharsetAnsi), "ansi");
   EXPECT_STREQ(getCharSetName(CharsetShiftJis), "shiftjis");
   EXPECT_STREQ(getCharSetName(CharsetChineseBig5), "chinesebig5");
   EXPECT_STREQ(getCharSetName(CharsetEastEurope), "easteurope");
   EXPECT_STREQ(getCharSetName(CharsetBaltic), "baltic");
}

TEST(PlatformStringDeathTest, UnknownCharSetIsAFatalAssertion)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(
      {
         PlatformAssert::install();
         getCharSetName(CharsetCount);
      },
      ::testing::ExitedWithCode(1), "Fatal-ISV: \\(.*platformString\\.cpp @ [0-9]+\\) getCharSetName - unknown charset!");
}
} // namespace
