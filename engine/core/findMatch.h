// Wildcard matching of names and paths ('*' and '?'), used by file searches,
// variable export and deletion, and the component interface cache.
#pragma once

#include "platform/types.h"

class FindMatch
{
public:
   // True when the pattern matches the whole text. '?' takes one character;
   // '*' takes a run ending just before the pattern's next character (searched
   // with its letter case kept), but never matches where the text has already
   // ended: "a*" does not match "a", and "*" does not match "". Other pattern
   // characters compare with ASCII letter case ignored unless caseSensitive.
   static bool wildcardMatch(const char* pattern, const char* text, bool caseSensitive);

   // True when any of the tab-separated patterns of the list matches the text.
   static bool wildcardMatchAny(const char* patternList, const char* text, bool caseSensitive);
};
