// Wildcard matching.
#include "core/findMatch.h"

#include <gtest/gtest.h>

// A '*' at the end of a pattern needs at least one character, so "a*" does not match "a". In the
// middle it may stand for nothing: "a*c" matches "ac". A '?' takes exactly one character, and the
// whole text must be used up.
TEST(FindMatch, WildcardMatchTable)
{
   struct Case
   {
      const char* pattern;
      const char* text;
      bool caseSensitive;
      bool matches;
   };
   const Case cases[] = {
      {"$pref::*", "$pref::Video::fullScreen", false, true},
      {"$PREF::*", "$pref::x", false, true},
      {"$PREF::*", "$pref::x", true, false},
      {"a*", "a", false, false},
      {"*", "", false, false},
      {"", "", false, true},
      {"*", "anything", false, true},
      {"a*c", "abbbc", false, true},
      {"a*c", "ac", false, true},
      {"a*c", "abcd", false, false},
      {"a?c", "abc", false, true},
      {"a?c", "ac", false, false},
      {"*.cs", "main.cs", false, true},
      {"*.cs", "main.cs.dso", false, false},
      {"*.CS", "main.cs", false, true},
      // The character right after '*' is searched with its case kept.
      {"*X", "abx", false, false},
      {"a*b*c", "axxbyyc", false, true},
      {"abc", "ab", false, false},
   };
   for (const Case& c : cases)
      EXPECT_EQ(c.matches, FindMatch::wildcardMatch(c.pattern, c.text, c.caseSensitive))
         << c.pattern << " / " << c.text;
}

// One matching pattern of the list is enough, and an empty list does not match "a".
TEST(FindMatch, AnyOfTabSeparatedPatterns)
{
   EXPECT_TRUE(FindMatch::wildcardMatchAny("*.png\t*.jpg", "a.jpg", false));
   EXPECT_TRUE(FindMatch::wildcardMatchAny("*.png\t*.jpg", "a.png", false));
   EXPECT_FALSE(FindMatch::wildcardMatchAny("*.png\t*.jpg", "a.gif", false));
   EXPECT_FALSE(FindMatch::wildcardMatchAny("", "a", false));
}

TEST(FindMatch, CollectorKeepsMatchingTextsUpToItsCount)
{
   const char* texts[] = {"art/a.PNG", "art/b.jpg", "ui/c.png", "d.png"};
   FindMatch matcher("*.png", 2);
   for (const char* text : texts)
      matcher.addIfMatches(text);
   // The pattern ignores case, so "a.PNG" counts. "ui/c.png" fills the second place, and "d.png"
   // is turned away although it matches.
   ASSERT_EQ(2u, matcher.numMatches());
   EXPECT_EQ(texts[0], matcher.match(0));
   EXPECT_EQ(texts[2], matcher.match(1));
   EXPECT_TRUE(matcher.isFull());
   // A full collector answers false even for a text that matches.
   EXPECT_FALSE(matcher.addIfMatches("e.png"));

   FindMatch other("X", 4);
   // The new pattern replaces the one given to the constructor.
   other.setPattern("*.JPG");
   other.addIfMatches(texts[1]);
   EXPECT_EQ(1u, other.numMatches());
}
