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

// Passes on the length because the token is a stretch of the source list: what follows it there is
// a separator and not a terminator.
const char* spanResult(TextSpan span)
{
   return Con::copyResultText(span.start, U32(span.length));
}

// Gives the edited list a life beyond the std::string it was built in, which is destroyed when the
// calling helper's return completes.
const char* listResult(const std::string& text)
{
   return Con::copyResultText(text.c_str(), U32(text.size()));
}

// argv[0] is left unused by the functions here; the list is argv[1] and the index argv[2], read as
// an integer from its text.
const char* getToken(const char** argv, const char* separators)
{
   return spanResult(tokenSpanAt(argv[1], parseInt(argv[2]), separators));
}

const char* getTokens(S32 argc, const char** argv, const char* separators)
{
   // argv[3] may be read only when argc is above 3. Without it the end is set to 1000000, so
   // getWords("a b c d", 2) gives "c d" and getWords("a b c d", 1, 2) gives "b c".
   const S32 last = argc > 3 ? parseInt(argv[3]) : lastTokenByDefault;
   return spanResult(tokenSpanInRange(argv[1], parseInt(argv[2]), last, separators));
}

// Takes no argc: the functions calling it are registered with exactly 4 arguments, so argv[3], the
// replacement, is present. setWord("red green", 1, "blue") gives "red blue".
const char* setToken(const char** argv, const char* separators)
{
   return listResult(replaceTokenAt(argv[1], parseInt(argv[2]), argv[3], separators));
}

// The source text is not changed; a script that removes tokens in a loop must carry on with the
// returned list, where the indices after the removed token have moved down by one.
const char* removeToken(const char** argv, const char* separators)
{
   return listResult(removeTokenAt(argv[1], parseInt(argv[2]), separators));
}
} // namespace

SCRIPT_GROUP_BEGIN(FieldManipulators, "Functions to manipulate data returned in the form of \"x y z\".");

// The argument limits include argv[0], so 3, 3 stands for two script arguments. The helpers index
// argv without testing argc and rely on these limits.
SCRIPT_FUNCTION(getWord, const char*, 3, 3,
                "( sourceString ,index ) Returns the word at index (counted from 0) of the blank-, tab- or "
                "newline-separated list, or \"\" when there is none.")
{
   return getToken(argv, WordSeparators);
}

// Splitting at tabs and newlines but not at blanks lets one field carry a text with blanks, such
// as a name or a position "1 2 3".
SCRIPT_FUNCTION(getField, const char*, 3, 3,
                "( sourceString , index ) Returns the field at index (counted from 0) of the tab- or "
                "newline-separated list, or \"\" when there is none.")
{
   return getToken(argv, FieldSeparators);
}

// Only newlines split records, so a record can be a whole line of tab-separated fields, to be
// taken apart in turn with getField.
SCRIPT_FUNCTION(getRecord, const char*, 3, 3,
                "( sourceString , index ) Returns the record at index (counted from 0) of the newline-separated "
                "list, or \"\" when there is none.")
{
   return getToken(argv, RecordSeparators);
}

// The only family here with an optional argument, which is why argc is handed to the helper along
// with argv.
SCRIPT_FUNCTION(getWords, const char*, 3, 4,
                "( sourceString ,index [,endindex]) Returns the words from index through endindex (or the last "
                "word), with the separators between them.")
{
   return getTokens(argc, argv, WordSeparators);
}

SCRIPT_FUNCTION(getFields, const char*, 3, 4,
                "( sourceString , index [ , endindex ] ) Returns the fields from index through endindex (or the "
                "last field), with the separators between them.")
{
   return getTokens(argc, argv, FieldSeparators);
}

SCRIPT_FUNCTION(getRecords, const char*, 3, 4,
                "( sourceString , index [ , endindex ] ) Returns the records from index through endindex (or the "
                "last record), with the separators between them.")
{
   return getTokens(argc, argv, RecordSeparators);
}

SCRIPT_FUNCTION(setWord, const char*, 4, 4,
                "( sourceString ,index,replace) Returns the list with the word at index replaced; a shorter list "
                "is padded with blanks.")
{
   return setToken(argv, WordSeparators);
}

SCRIPT_FUNCTION(setField, const char*, 4, 4,
                "( sourceString , index , replace ) Returns the list with the field at index replaced; a shorter "
                "list is padded with tabs.")
{
   return setToken(argv, FieldSeparators);
}

SCRIPT_FUNCTION(setRecord, const char*, 4, 4,
                "( sourceString , index , replace ) Returns the list with the record at index replaced; a shorter "
                "list is padded with newlines.")
{
   return setToken(argv, RecordSeparators);
}

SCRIPT_FUNCTION(removeWord, const char*, 3, 3,
                "( sourceString ,index) Returns the list without the word at index and its separator.")
{
   return removeToken(argv, WordSeparators);
}

SCRIPT_FUNCTION(removeField, const char*, 3, 3,
                "( sourceString , index ) Returns the list without the field at index and its separator.")
{
   return removeToken(argv, FieldSeparators);
}

SCRIPT_FUNCTION(removeRecord, const char*, 3, 3,
                "( sourceString , index ) Returns the list without the record at index and its separator.")
{
   return removeToken(argv, RecordSeparators);
}

// Indices count from 0, so a loop over the words runs while its index is below this number; "1 2
// 3" gives 3 and its last index is 2.
SCRIPT_FUNCTION(getWordCount, S32, 2, 2, "( sourceString ) Returns the number of words in the list.")
{
   return countTokens(argv[1], WordSeparators);
}

SCRIPT_FUNCTION(getFieldCount, S32, 2, 2, "( sourceString ) Returns the number of fields in the list.")
{
   return countTokens(argv[1], FieldSeparators);
}

SCRIPT_FUNCTION(getRecordCount, S32, 2, 2, "( sourceString ) Returns the number of records in the list.")
{
   return countTokens(argv[1], RecordSeparators);
}

SCRIPT_FUNCTION(firstWord, const char*, 2, 2,
                "( sourceString ) Returns the text up to its first blank, or the whole text when it has none.")
{
   // Searches for the blank alone, so a tab or newline ahead of it stays inside the first word,
   // unlike with getWord.
   const char* blank = findChar(argv[1], ' ');
   // Pointer difference gives the length: in "jump now" the blank lies 4 characters in and "jump"
   // is copied. With no blank the argument itself is returned.
   return blank ? Con::copyResultText(argv[1], U32(blank - argv[1])) : argv[1];
}

SCRIPT_FUNCTION(restWords, const char*, 2, 2,
                "( sourceString ) Returns the text after its first blank, or \"\" when it has none.")
{
   const char* blank = findChar(argv[1], ' ');
   // The copy starts right after the blank: "jump now" gives "now", and a text ending in its only
   // blank gives an empty result.
   return blank ? Con::copyResultText(blank + 1) : "";
}

// One step of a walk over a list. The variable gets the token and the result is what remains: for
// "x;y;z" with ";" the variable becomes "x" and the result "y;z". The script calls again with that
// result until it is empty.
SCRIPT_FUNCTION(NextToken, const char*, 4, 4,
                "( tokenList , tokenVar , delimeter ) Stores the first token of the list (leading blanks and "
                "delimiters skipped) in the variable named tokenVar (a local inside a function, else a global) "
                "and returns the rest of the list.")
{
   // Blanks around a token are no part of it, whatever the delimiters.
   const std::string skipped = std::string(" ") + argv[3];
   // Leading blanks and delimiters are passed over together, so an empty entry between two
   // delimiters is not reported as a token.
   const char* start = argv[1] + std::strspn(argv[1], skipped.c_str());
   const char* end = start + findFirstOf(start, argv[3]);
   // A separate terminated copy is needed, since in the list the token is followed directly by a
   // delimiter or the rest.
   const std::string token(start, size_t(end - start));
   const char* rest = end + std::strspn(end, skipped.c_str());

   // A script function's frame takes the token as a local; anywhere else it is a global.
   const VariableTable* frame = gEvalState.innermostFrame();
   // The frame's scope name marks a function's run; with no frame, or an unnamed one, the token is
   // written as a global instead.
   if (frame && frame->mScopeName)
      Con::writeLocalVariable(argv[2], token.c_str());
   else
      Con::writeVariable(argv[2], token.c_str());
   // rest points into argv[1]; the copy gives the script a result text apart from the argument it
   // came from.
   return Con::copyResultText(rest);
}

SCRIPT_GROUP_END(FieldManipulators);
