// The text script functions: comparing, searching, trimming, case, cutting
// and replacing, and the tagged-string pair detag and getTag. Every result is
// built whole, whatever the length of its text.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "platform/platformString.h"

#include <cstring>
#include <string>

namespace
{
// The characters trims remove: blank, tab and line feed (carriage return stays).
const char* const trimmedCharacters = " \t\n";

bool isTrimmed(char c)
{
   // Testing c first means a zero byte never counts as trimmed, even if the search were to match
   // the list's own terminator.
   return c && findChar(trimmedCharacters, c);
}

const char* leftTrimmed(const char* text)
{
   // The result points into text and nothing is copied. The count stops at the terminator at the
   // latest, so a text of blanks only gives the empty text at its end.
   return text + std::strspn(text, trimmedCharacters);
}

// The length of text without its trailing trimmed characters.
size_t rightTrimmedLength(const char* text)
{
   size_t length = stringLength(text);
   // Length is tested before the byte is read, so an empty or all-blank text stops at 0 instead of
   // reading before its start. "a \t" goes from 3 to 1.
   while (length && isTrimmed(text[length - 1]))
      --length;
   return length;
}

const char* changedCopy(const char* text, char* (*change)(char*))
{
   // The change runs on a copy because it writes in place and the argument must stay as it was.
   // The copy has room for the text and its terminator only, so change must never lengthen it.
   char* result = Con::copyResultText(text);
   change(result);
   return result;
}

// A tagged string is byte 1, the tag number, a blank and the text.
bool isTaggedString(const char* text)
{
   // An empty text has its terminator here, so it counts as untagged.
   return text[0] == 1;
}
} // namespace

// Text results made with Con::copyResultText take up to 512 bytes, terminator included, at the
// stack's start position. Longer ones go to one large buffer that later long results reuse.
SCRIPT_GROUP_BEGIN(StringFunctions, "General string manipulation functions.");

// The two counts are the fewest and the most arguments and include the function's name, so two
// texts give 3, 3. The args indexes leave the name out: args.text(0) is string1.
SCRIPT_FUNCTION(strcmp, S32, 3, 3,
                "( string1 , string2 ) Compares the texts byte by byte: negative when string1 sorts first, 0 when "
                "equal, positive when it sorts after.")
{
   return compareString(args.text(0), args.text(1));
}

SCRIPT_FUNCTION(stricmp, S32, 3, 3,
                "( string1 , string2 ) Compares the texts as strcmp does, ignoring the letter case of A-Z.")
{
   return compareStringNoCase(args.text(0), args.text(1));
}

SCRIPT_FUNCTION(strlen, S32, 2, 2, "( string ) Returns the number of bytes in the string.")
{
   return S32(stringLength(args.text(0)));
}

SCRIPT_FUNCTION(strstr, S32, 3, 3,
                "( sourceString , searchString ) Returns the index of the first occurrence of searchString, or -1 "
                "when there is none.")
{
   const char* source = args.text(0);
   const char* found = findSubstring(source, args.text(1));
   return found ? S32(found - source) : -1;
}

SCRIPT_FUNCTION(strpos, S32, 3, 4,
                "( sourceString , searchString [ , offset ] ) Returns the first index at or after offset (0 when "
                "not given) where searchString occurs, or -1 when there is none.")
{
   const char* source = args.text(0);
   const S32 offset = args.getInt(2);
   // An offset outside the text finds nothing and reads nothing past its end.
   if (offset < 0 || size_t(offset) > stringLength(source))
      return -1;
   const char* found = findSubstring(source + offset, args.text(1));
   // The index counts from the start of the whole text, not from offset: "abc" in "abcabc" from
   // offset 1 gives 3.
   return found ? S32(found - source) : -1;
}

SCRIPT_FUNCTION(ltrim, const char*, 2, 2,
                "( sourceString ) Returns the text without its leading blanks, tabs and newlines.")
{
   return Con::copyResultText(leftTrimmed(args.text(0)));
}

SCRIPT_FUNCTION(rtrim, const char*, 2, 2,
                "( sourceString ) Returns the text without its trailing blanks, tabs and newlines.")
{
   const char* text = args.text(0);
   // The length has to be passed along, since the argument's own terminator still lies after the
   // trimmed tail.
   return Con::copyResultText(text, U32(rightTrimmedLength(text)));
}

SCRIPT_FUNCTION(trim, const char*, 2, 2,
                "( sourceString ) Returns the text without its leading and trailing blanks, tabs and newlines.")
{
   const char* start = leftTrimmed(args.text(0));
   // The end is measured from the trimmed start, so a text of blanks only has length 0 here and
   // the two trims can't cross.
   return Con::copyResultText(start, U32(rightTrimmedLength(start)));
}

SCRIPT_FUNCTION(stripChars, const char*, 3, 3,
                "( sourceString , chars ) Returns the text without every character that occurs in chars.")
{
   std::string result;
   for (const char* p = args.text(0); *p; ++p)
   {
      if (!findChar(args.text(1), *p))
         result += *p;
   }
   return Con::copyResultText(result.c_str(), U32(result.size()));
}

SCRIPT_FUNCTION(stripColorCodes, const char*, 2, 2,
                "(stringtoStrip) Returns the text without its colour codes; all other text, UTF-8 included, stays.")
{
   // The lambda gives removeColorCodes the signature changedCopy expects. It captures nothing,
   // which lets it convert to a plain function pointer.
   return changedCopy(args.text(0), [](char* text) {
      removeColorCodes(text);
      return text;
   });
}

SCRIPT_FUNCTION(strlwr, const char*, 2, 2,
                "( sourceString ) Returns the text with A-Z in lower case; other bytes stay as they are.")
{
   return changedCopy(args.text(0), stringToLower);
}

SCRIPT_FUNCTION(strupr, const char*, 2, 2,
                "( sourceString ) Returns the text with a-z in upper case; other bytes stay as they are.")
{
   return changedCopy(args.text(0), stringToUpper);
}

SCRIPT_FUNCTION(strchr, const char*, 3, 3,
                "( sourceString , char ) Returns the text from the first occurrence of the first character of "
                "char on, or \"\" when it does not occur.")
{
   const char wanted = args.text(1)[0];
   // An empty char argument makes wanted 0. It is answered with "" here, so the search never looks
   // for the terminator.
   const char* found = wanted ? findChar(args.text(0), wanted) : nullptr;
   return found ? Con::copyResultText(found) : "";
}

SCRIPT_FUNCTION(strrchr, const char*, 3, 3,
                "( sourceString , char ) Returns the text from the last occurrence of the first character of char "
                "on, or \"\" when it does not occur.")
{
   const char wanted = args.text(1)[0];
   const char* found = wanted ? findLastChar(args.text(0), wanted) : nullptr;
   // For "a.b.c" and "." this gives ".c", where strchr gives ".b.c".
   return found ? Con::copyResultText(found) : "";
}

SCRIPT_FUNCTION(strreplace, const char*, 4, 4,
                "( sourceString , from , to ) Returns the text with every occurrence of from, searched left to "
                "right without overlapping, replaced by to.")
{
   const char* source = args.text(0);
   const char* from = args.text(1);
   const size_t fromLength = stringLength(from);
   // An empty from must leave here: a match of length 0 would not move source on, and the loop
   // below would not end.
   if (!fromLength)
      return Con::copyResultText(source);
   const char* to = args.text(2);
   const size_t toLength = stringLength(to);

   std::string result;
   // This is only a first guess at the size; the string grows by itself when to is longer than
   // from.
   result.reserve(stringLength(source));
   // Source moves past each match and the inserted text is never searched, so replacing "a" by
   // "aa" ends. With "aaa", "aa" and "b" the result is "ba".
   for (const char* found; (found = findSubstring(source, from)) != nullptr; source = found + fromLength)
   {
      result.append(source, size_t(found - source));
      result.append(to, toLength);
   }
   // What follows the last match is added here, which is the whole text when nothing matched.
   result += source;
   return Con::copyResultText(result.c_str(), U32(result.size()));
}

SCRIPT_FUNCTION(getSubStr, const char*, 4, 4,
                "( sourceString , start , count ) Returns count characters from start on, or fewer at the end of "
                "the text.")
{
   const S32 start = args.getInt(1);
   const S32 count = args.getInt(2);
   // Negative values must be refused before the casts to size_t below, which would turn them into
   // huge numbers.
   if (start < 0 || count < 0)
   {
      Con::printErrorOfType(ConsoleMessageScript,
                            "getSubStr(...): error, starting position and desired length must be >= 0: (%d, %d)",
                            start, count);
      return "";
   }
   const char* source = args.text(0);
   const size_t length = stringLength(source);
   // This also keeps the subtraction below from wrapping around.
   if (size_t(start) >= length)
      return "";
   const size_t available = length - size_t(start);
   // Count is compared with what is left instead of being added to start, so a very large count
   // can't overflow. "abcdef" from 4 with count 5 has 2 available and gives "ef".
   const size_t taken = size_t(count) < available ? size_t(count) : available;
   return Con::copyResultText(source + start, U32(taken));
}

SCRIPT_FUNCTION(stripTrailingSpaces, const char*, 2, 2,
                "( string ) Returns the text without its trailing blanks and underscores.")
{
   const char* text = args.text(0);
   size_t length = stringLength(text);
   // Unlike rtrim, this leaves tabs and newlines and takes underscores, in any mix with blanks:
   // "name_ _" becomes "name".
   while (length && (text[length - 1] == ' ' || text[length - 1] == '_'))
      --length;
   return Con::copyResultText(text, U32(length));
}

SCRIPT_GROUP_END(StringFunctions);

SCRIPT_GROUP_BEGIN(TaggedStrings, "Functions dealing with tagging/detagging strings.");

SCRIPT_FUNCTION(detag, const char*, 2, 2,
                "( tagID ) Returns the text of a tagged string (the part after its tag), or any other text as it "
                "is.")
{
   const char* text = args.text(0);
   // An untagged text is handed back as the argument itself, without a copy;
   // StringStack::takeRoutineResult can take a result that lies among the call's arguments.
   if (!isTaggedString(text))
      return text;
   const char* blank = findChar(text, ' ');
   // Only the first blank ends the tag, so later blanks stay in the text: byte 1 and "12 Hello
   // there" give "Hello there". A tag with no blank after it has no text and gives "".
   return blank ? Con::copyResultText(blank + 1) : "";
}

SCRIPT_FUNCTION(getTag, const char*, 2, 2,
                "( taggedString ) Returns the tag number of a tagged string, or any other text as it is.")
{
   const char* text = args.text(0);
   if (!isTaggedString(text))
      return text;
   const char* tag = text + 1;
   // The copy starts after byte 1 and stops before the blank: for "12 Hello" the count is 2 and
   // the result "12", still as text.
   return Con::copyResultText(tag, U32(findFirstOf(tag, " ")));
}

SCRIPT_GROUP_END(TaggedStrings);
