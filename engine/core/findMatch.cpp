// Wildcard matching of names and paths.
#include "core/findMatch.h"

#include "platform/platformString.h"

namespace
{
// Walks pattern and text in step, recursing at a '*' to try the places where its run could end.
// Both static matchers feed matchRange, one with a whole pattern, the other with each stretch
// between tabs. The collector upper-cases its pattern once and each text as it arrives, then keeps
// the caller's pointers.
bool sameCharacter(char patternChar, char textChar, bool caseSensitive)
{
   if (caseSensitive)
      return patternChar == textChar;
   return toUpperAscii(patternChar) == toUpperAscii(textChar);
}

// Matches pattern[0..patternLength) against text[0..textLength); the pattern
// list form hands in patterns that are not terminated at their end.
bool matchRange(const char* pattern, size_t patternLength, const char* text, size_t textLength, bool caseSensitive)
{
   size_t p = 0;
   size_t t = 0;
   while (p < patternLength && t < textLength)
   {
      const char c = pattern[p];
      if (c == '*')
      {
         // The run ends right before the next pattern character; a trailing
         // '*' stands before the end of the text.
         if (p + 1 == patternLength)
            return true;
         const char next = pattern[p + 1];
         // Tries candidate ends from left to right: for "a*bc" on "abxbc" the 'b' at 1 fails
         // against "bxbc", then the 'b' at 3 succeeds.
         for (size_t at = t; at < textLength; ++at)
         {
            if (text[at] == next &&
                matchRange(pattern + p + 1, patternLength - p - 1, text + at, textLength - at, caseSensitive))
               return true;
         }
         return false;
      }
      if (c != '?' && !sameCharacter(c, text[t], caseSensitive))
         return false;
      ++p;
      ++t;
   }
   // Leftovers on either side mean no match, which makes the pattern cover the whole text.
   return p == patternLength && t == textLength;
}
} // namespace

bool FindMatch::wildcardMatch(const char* pattern, const char* text, bool caseSensitive)
{
   return matchRange(pattern, stringLength(pattern), text, stringLength(text), caseSensitive);
}

bool FindMatch::wildcardMatchAny(const char* patternList, const char* text, bool caseSensitive)
{
   const size_t textLength = stringLength(text);
   const char* start = patternList;
   for (;;)
   {
      const char* end = start;
      while (*end && *end != '\t')
         ++end;
      if (matchRange(start, size_t(end - start), text, textLength, caseSensitive))
         return true;
      if (!*end)
         return false;
      // Steps over the tab. An empty entry between two tabs matches only an empty text.
      start = end + 1;
   }
}

FindMatch::FindMatch(const char* pattern, U32 maxMatches) : mMaxMatches(maxMatches)
{
   setPattern(pattern);
   mMatches.ensureCapacity(maxMatches);
}

FindMatch::~FindMatch()
{
}

// Null counts as an empty pattern. Matches already collected stay.
void FindMatch::setPattern(const char* pattern)
{
   mPattern = pattern ? pattern : "";
   for (char& c : mPattern)
      c = toUpperAscii(c);
}

bool FindMatch::addIfMatches(const char* text, bool caseSensitive)
{
   if (isFull())
      return false;
   std::string upper = text ? text : "";
   for (char& c : upper)
      c = toUpperAscii(c);
   // The upper-cased copy is only for comparing; the stored pointer is the caller's, so that text
   // must outlive its use through match().
   if (wildcardMatch(mPattern.c_str(), upper.c_str(), caseSensitive))
      mMatches.pushBack(text);
   // True means there was room, not that the text matched.
   return true;
}
