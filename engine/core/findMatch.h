// Wildcard matching of names and paths ('*' and '?'), used by file searches,
// variable export and deletion, and the component interface cache; and the
// collector that keeps the texts matching one pattern, up to a count.
#pragma once

#include "core/tVector.h"
#include "platform/types.h"

#include <string>

class FindMatch
{
public:
   // Collects at most maxMatches texts that match the pattern. Pattern and
   // texts are compared upper-cased, so letter case never counts.
   FindMatch(const char* pattern, U32 maxMatches);
   ~FindMatch();
   FindMatch(const FindMatch&) = delete;
   FindMatch& operator=(const FindMatch&) = delete;

   void setPattern(const char* pattern);
   // Appends the text itself (not a copy) when it matches; false once full.
   bool addIfMatches(const char* text, bool caseSensitive = false);
   bool isFull() const { return mMatches.count() >= mMaxMatches; }
   U32 numMatches() const { return mMatches.count(); }
   const char* match(U32 index) const { return mMatches[index]; }

   // True when the pattern matches the whole text. '?' takes one character;
   // '*' takes a run ending just before the pattern's next character (searched
   // with its letter case kept), but never matches where the text has already
   // ended: "a*" does not match "a", and "*" does not match "". Other pattern
   // characters compare with ASCII letter case ignored unless caseSensitive.
   static bool wildcardMatch(const char* pattern, const char* text, bool caseSensitive);

   // True when any of the tab-separated patterns of the list matches the text.
   static bool wildcardMatchAny(const char* patternList, const char* text, bool caseSensitive);

private:
   std::string mPattern;
   U32 mMaxMatches;
   Vector<const char*> mMatches;
};
