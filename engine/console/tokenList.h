// Texts used as lists: words, fields and records are the tokens between
// separator characters. One set of routines serves every separator set;
// results are built per call and never cut, whatever their length.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <string>

// Words are separated by blank, tab and line feed; fields by tab and line
// feed; records by line feed.
extern const char* const WordSeparators;
extern const char* const FieldSeparators;
extern const char* const RecordSeparators;

// A stretch of a text: where it starts and how many bytes it holds.
struct TextSpan
{
   const char* start;
   size_t length;
};

// Token index (empty tokens between adjacent separators count); the empty
// span at the end of the text when the text ends before it.
TextSpan tokenSpanAt(const char* text, S32 index, const char* separators);
// From the start of token first through the end of token last (or the end of
// the text), separators between them kept; empty when last < first or the
// text ends before token first.
TextSpan tokenSpanInRange(const char* text, S32 first, S32 last, const char* separators);

std::string tokenAt(const char* text, S32 index, const char* separators);
std::string tokensInRange(const char* text, S32 first, S32 last, const char* separators);
// 0 for the empty text; otherwise the separator characters, plus one when the
// text does not end in a separator.
S32 countTokens(const char* text, const char* separators);
// Token index replaced; a text with fewer tokens is padded with the first
// separator character so that the replacement becomes token index.
std::string replaceTokenAt(const char* text, S32 index, const char* replacement, const char* separators);
// The text without token index and the separator after it (before it, for the
// last token); unchanged when the text has no token index.
std::string removeTokenAt(const char* text, S32 index, const char* separators);
