// The list routines over the three separator sets: empty tokens, separators
// at both ends, indexes past the end, and padding.
#include "console/tokenList.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct SeparatorSet
{
   const char* name;
   const char* separators;
   char separator; // the one that joins this set's test lists
};

const SeparatorSet separatorSets[] = {
   {"words", WordSeparators, ' '},
   {"fields", FieldSeparators, '\t'},
   {"records", RecordSeparators, '\n'},
};

// The list written with '|' for the set's own separator.
std::string list(const char* shape, char separator)
{
   std::string text(shape);
   for (char& c : text)
      if (c == '|')
         c = separator;
   return text;
}
} // namespace

TEST(TokenList, RoutinesAgreeOnEverySeparatorSet)
{
   struct Case
   {
      const char* text;
      S32 index;
      const char* token;
      const char* rangeToEnd; // tokensInRange(index, 1000000)
      const char* replaced;   // replaceTokenAt(index, "X")
      const char* removed;
   };
   const Case cases[] = {
      {"", 0, "", "", "X", ""},
      {"", 2, "", "", "||X", ""},
      {"a", 0, "a", "a", "X", ""},
      {"a", 3, "", "", "a|||X", "a"},
      {"a|b|c", 1, "b", "b|c", "a|X|c", "a|c"},
      {"a|b|c", 2, "c", "c", "a|b|X", "a|b"},
      {"a||b", 1, "", "|b", "a|X|b", "a|b"},
      {"|a", 0, "", "|a", "X|a", "a"},
      {"|a", 1, "a", "a", "|X", ""},
      {"a|", 1, "", "", "a|X", "a"},
      {"a|", 2, "", "", "a||X", "a|"},
      {"a|b", -1, "", "", "a|b", "a|b"},
   };
   for (const SeparatorSet& set : separatorSets)
   {
      for (const Case& test : cases)
      {
         const std::string text = list(test.text, set.separator);
         SCOPED_TRACE(std::string(set.name) + " '" + test.text + "' at " + std::to_string(test.index));
         EXPECT_EQ(list(test.token, set.separator), tokenAt(text.c_str(), test.index, set.separators));
         EXPECT_EQ(list(test.rangeToEnd, set.separator),
                   tokensInRange(text.c_str(), test.index, 1000000, set.separators));
         EXPECT_EQ(list(test.replaced, set.separator),
                   replaceTokenAt(text.c_str(), test.index, "X", set.separators));
         EXPECT_EQ(list(test.removed, set.separator), removeTokenAt(text.c_str(), test.index, set.separators));
      }
   }
}

TEST(TokenList, CountsSeparatorsAndALastToken)
{
   const struct
   {
      const char* text;
      S32 count;
   } cases[] = {{"", 0}, {"a", 1}, {"|", 1}, {"a|", 1}, {"|a", 2}, {"a||b", 3}, {"||", 2}};
   for (const SeparatorSet& set : separatorSets)
   {
      for (const auto& test : cases)
      {
         SCOPED_TRACE(std::string(set.name) + " '" + test.text + "'");
         EXPECT_EQ(test.count, countTokens(list(test.text, set.separator).c_str(), set.separators));
      }
   }
}

TEST(TokenList, OnlyTheSetsOwnSeparatorsSplit)
{
   const char* text = "a b\tc\nd";
   EXPECT_EQ(4, countTokens(text, WordSeparators));
   EXPECT_EQ(3, countTokens(text, FieldSeparators));
   EXPECT_EQ(2, countTokens(text, RecordSeparators));
   EXPECT_EQ("a b", tokenAt(text, 0, FieldSeparators));
   EXPECT_EQ("a b\tc", tokenAt(text, 0, RecordSeparators));
   EXPECT_EQ("c\nd", tokensInRange(text, 2, 3, WordSeparators));
   EXPECT_EQ("b\tc", tokensInRange(text, 1, 2, WordSeparators));
   EXPECT_EQ("", tokensInRange(text, 2, 1, WordSeparators));
}

TEST(TokenList, LongListsComeBackWhole)
{
   std::string text;
   for (int i = 0; i < 3000; ++i)
      text += (i ? " " : "") + std::to_string(i);
   EXPECT_EQ(3000, countTokens(text.c_str(), WordSeparators));
   EXPECT_EQ("2999", tokenAt(text.c_str(), 2999, WordSeparators));
   EXPECT_EQ(text, tokensInRange(text.c_str(), 0, 2999, WordSeparators));
   const std::string replaced = replaceTokenAt(text.c_str(), 0, "zero", WordSeparators);
   EXPECT_EQ(text.size() + 3, replaced.size());
   EXPECT_EQ("zero 1 2", tokensInRange(replaced.c_str(), 0, 2, WordSeparators));
   EXPECT_EQ(text.substr(2), removeTokenAt(text.c_str(), 0, WordSeparators));
}

// The three sets' own tables (made once) and tables made from a copy of the
// same separators stop at the same bytes, every byte value tried.
TEST(TokenList, TheSetsOwnTablesSplitAsTablesMadePerCall)
{
   for (const SeparatorSet& set : separatorSets)
   {
      const std::string copy = set.separators;
      ASSERT_NE(copy.c_str(), set.separators);
      for (int c = 1; c < 256; ++c)
      {
         const std::string text = std::string("a") + char(c) + "b" + char(c);
         SCOPED_TRACE(std::string(set.name) + " byte " + std::to_string(c));
         EXPECT_EQ(countTokens(text.c_str(), copy.c_str()), countTokens(text.c_str(), set.separators));
         EXPECT_EQ(tokenAt(text.c_str(), 1, copy.c_str()), tokenAt(text.c_str(), 1, set.separators));
         EXPECT_EQ(removeTokenAt(text.c_str(), 0, copy.c_str()), removeTokenAt(text.c_str(), 0, set.separators));
      }
   }
}
