// The list script functions: words, fields and records of a text read,
// replaced, removed and counted, and the token walk NextToken.
#include "console/console.h"
#include "console/variableTable.h"
#include "console/scriptBinding.h"
#include "console/tokenList.h"
#include "platform/platformString.h"

#include <cstring>
#include <string>

namespace
{
// getWords and its kin take every token to the end without an end index.
const S32 lastTokenByDefault = 1000000;

// The span points into the source list, where no terminator follows the token, so the length must
// be passed along. For the word 1 of "a b c" it covers just the "b".
const char* spanResult(TextSpan span)
{
   return Con::copyResultText(span.start, U32(span.length));
}

// The edited list is a temporary string that is gone once the calling helper returns, so its
// characters have to be copied into a result text first.
const char* listResult(const std::string& text)
{
   return Con::copyResultText(text.c_str(), U32(text.size()));
}

// Each takes (list, index [, end or replacement]).
const char* getToken(const ScriptArgs& args, const char* separators)
{
   // Argument 0 is the list and argument 1 the index. The caller's separator set alone decides
   // whether words, fields or records are meant.
   return spanResult(tokenSpanAt(args.text(0), args.getInt(1), separators));
}

// Without an end index the default of 1000000 stands in for the end of the list: getWords("a b c",
// 1) gives "b c", while getWords("a b c", 0, 1) gives "a b".
const char* getTokens(const ScriptArgs& args, const char* separators)
{
   return spanResult(tokenSpanInRange(args.text(0), args.getInt(1), args.getInt(2, lastTokenByDefault), separators));
}

// Works on a new string and leaves the source list alone, so a script has to assign the result to
// keep it: setWord("a b c", 1, "x") gives "a x c".
const char* setToken(const ScriptArgs& args, const char* separators)
{
   return listResult(replaceTokenAt(args.text(0), args.getInt(1), args.text(2), separators));
}

// Taking the separator out with the token keeps the later tokens evenly spaced: removeWord("a b
// c", 1) gives "a c", where the old index 2 is now index 1.
const char* removeToken(const ScriptArgs& args, const char* separators)
{
   return listResult(removeTokenAt(args.text(0), args.getInt(1), separators));
}
} // namespace

SCRIPT_GROUP_BEGIN(FieldManipulators, "Functions to manipulate data returned in the form of \"x y z\".");

// The two counts are the least and most arguments with the function's own name included, so 3, 3
// means a list and an index. The args object leaves the name out and numbers the list as 0.
SCRIPT_FUNCTION(getWord, const char*, 3, 3,
                "( sourceString ,index ) Returns the word at index (counted from 0) of the blank-, tab- or "
                "newline-separated list, or \"\" when there is none.")
{
   return getToken(args, WordSeparators);
}

// A blank does not end a field, so a field can hold several words: in "a b", tab, "c" field 0 is
// "a b" while word 0 is "a".
SCRIPT_FUNCTION(getField, const char*, 3, 3,
                "( sourceString , index ) Returns the field at index (counted from 0) of the tab- or "
                "newline-separated list, or \"\" when there is none.")
{
   return getToken(args, FieldSeparators);
}

SCRIPT_FUNCTION(getRecord, const char*, 3, 3,
                "( sourceString , index ) Returns the record at index (counted from 0) of the newline-separated "
                "list, or \"\" when there is none.")
{
   return getToken(args, RecordSeparators);
}

// The range 3 to 4 makes the end index optional; getTokens supplies the default when it is left
// out.
SCRIPT_FUNCTION(getWords, const char*, 3, 4,
                "( sourceString ,index [,endindex]) Returns the words from index through endindex (or the last "
                "word), with the separators between them.")
{
   return getTokens(args, WordSeparators);
}

SCRIPT_FUNCTION(getFields, const char*, 3, 4,
                "( sourceString , index [ , endindex ] ) Returns the fields from index through endindex (or the "
                "last field), with the separators between them.")
{
   return getTokens(args, FieldSeparators);
}

SCRIPT_FUNCTION(getRecords, const char*, 3, 4,
                "( sourceString , index [ , endindex ] ) Returns the records from index through endindex (or the "
                "last record), with the separators between them.")
{
   return getTokens(args, RecordSeparators);
}

SCRIPT_FUNCTION(setWord, const char*, 4, 4,
                "( sourceString ,index,replace) Returns the list with the word at index replaced; a shorter list "
                "is padded with blanks.")
{
   return setToken(args, WordSeparators);
}

SCRIPT_FUNCTION(setField, const char*, 4, 4,
                "( sourceString , index , replace ) Returns the list with the field at index replaced; a shorter "
                "list is padded with tabs.")
{
   return setToken(args, FieldSeparators);
}

SCRIPT_FUNCTION(setRecord, const char*, 4, 4,
                "( sourceString , index , replace ) Returns the list with the record at index replaced; a shorter "
                "list is padded with newlines.")
{
   return setToken(args, RecordSeparators);
}

SCRIPT_FUNCTION(removeWord, const char*, 3, 3,
                "( sourceString ,index) Returns the list without the word at index and its separator.")
{
   return removeToken(args, WordSeparators);
}

SCRIPT_FUNCTION(removeField, const char*, 3, 3,
                "( sourceString , index ) Returns the list without the field at index and its separator.")
{
   return removeToken(args, FieldSeparators);
}

SCRIPT_FUNCTION(removeRecord, const char*, 3, 3,
                "( sourceString , index ) Returns the list without the record at index and its separator.")
{
   return removeToken(args, RecordSeparators);
}

// The same text counts differently by separator set: "a b", tab, "c" has three words, two fields
// and one record.
SCRIPT_FUNCTION(getWordCount, S32, 2, 2, "( sourceString ) Returns the number of words in the list.")
{
   return countTokens(args.text(0), WordSeparators);
}

SCRIPT_FUNCTION(getFieldCount, S32, 2, 2, "( sourceString ) Returns the number of fields in the list.")
{
   return countTokens(args.text(0), FieldSeparators);
}

SCRIPT_FUNCTION(getRecordCount, S32, 2, 2, "( sourceString ) Returns the number of records in the list.")
{
   return countTokens(args.text(0), RecordSeparators);
}

SCRIPT_FUNCTION(firstWord, const char*, 2, 2,
                "( sourceString ) Returns the text up to its first blank, or the whole text when it has none.")
{
   const char* text = args.text(0);
   // Only the blank counts here, not the tab or newline that getWord also splits at. For "a", tab,
   // "b c" this returns "a", tab, "b", while getWord at index 0 returns "a".
   const char* blank = findChar(text, ' ');
   // The length is the distance from the start to the blank, so "one two" copies 3 characters. A
   // text without a blank is handed back as it lies, with no copy.
   return blank ? Con::copyResultText(text, U32(blank - text)) : text;
}

SCRIPT_FUNCTION(restWords, const char*, 2, 2,
                "( sourceString ) Returns the text after its first blank, or \"\" when it has none.")
{
   const char* blank = findChar(args.text(0), ' ');
   // Exactly one blank is dropped, so a second blank in a row stays at the front of the result.
   // The tail runs to the end of the argument and needs no length.
   return blank ? Con::copyResultText(blank + 1) : "";
}

// Meant to be called in a loop that feeds the returned rest back in as the list. With "," as
// delimiter, "new york, paris" stores "new york" and returns "paris"; the next call stores "paris"
// and returns "", which ends the loop.
SCRIPT_FUNCTION(NextToken, const char*, 4, 4,
                "( tokenList , tokenVar , delimeter ) Stores the first token of the list (leading blanks and "
                "delimiters skipped) in the variable named tokenVar (a local inside a function, else a global) "
                "and returns the rest of the list.")
{
   // Blanks around a token are no part of it, whatever the delimiters.
   const char* list = args.text(0);
   const char* delimiters = args.text(2);
   const std::string skipped = std::string(" ") + delimiters;
   // A run of blanks and delimiters is skipped as one, so "a,,b" yields "a" and then "b", with no
   // empty token between them.
   const char* start = list + std::strspn(list, skipped.c_str());
   const char* end = start + findFirstOf(start, delimiters);
   // The token is copied because the list has no terminator at its end, and the variable functions
   // below take a terminated text.
   const std::string token(start, size_t(end - start));
   // Skipping the delimiters here too makes a list such as "a,," return "" after its one token, so
   // a loop testing for an empty rest stops at once.
   const char* rest = end + std::strspn(end, skipped.c_str());

   // A script function's frame takes the token as a local; anywhere else it is a global.
   const VariableTable* frame = gEvalState.innermostFrame();
   // A frame without a scope name does not count as a function's, so the token goes to a global
   // there.
   if (frame && frame->mScopeName)
      Con::writeLocalVariable(args.text(1), token.c_str());
   else
      Con::writeVariable(args.text(1), token.c_str());
   // The rest is the tail of the list argument, which outlives this call
   // until the caller has taken the result: handing it back as it lies saves
   // copying a long list once more on every step of a walk.
   return rest;
}

SCRIPT_GROUP_END(FieldManipulators);
