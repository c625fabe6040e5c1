// The list routines behind the word, field and record script functions.
// Every routine scans with a table of stop bytes, so a list of any length is
// walked once per call at the speed of a byte lookup; the tables of the word,
// field and record separators are made once.
#include "console/tokenList.h"

#include "platform/platformString.h"

namespace
{
constexpr char wordSeparatorBytes[] = " \t\n";
constexpr char fieldSeparatorBytes[] = "\t\n";
constexpr char recordSeparatorBytes[] = "\n";
} // namespace

const char* const WordSeparators = wordSeparatorBytes;
const char* const FieldSeparators = fieldSeparatorBytes;
const char* const RecordSeparators = recordSeparatorBytes;

namespace
{
// Marks the separators and the terminator, the bytes a token scan stops at.
class StopBytes
{
public:
   // Left unset, for a table made later (stopBytesFor).
   StopBytes() {}
   explicit constexpr StopBytes(const char* separators) : mStop()
   {
      mStop[0] = 1;
      for (const char* s = separators; *s; ++s)
         mStop[U8(*s)] = 1;
   }

   // The first separator or terminator at or after text.
   const char* tokenEnd(const char* text) const
   {
      const U8* p = reinterpret_cast<const U8*>(text);
      for (;;)
      {
         if (mStop[p[0]])
            return reinterpret_cast<const char*>(p);
         if (mStop[p[1]])
            return reinterpret_cast<const char*>(p + 1);
         if (mStop[p[2]])
            return reinterpret_cast<const char*>(p + 2);
         if (mStop[p[3]])
            return reinterpret_cast<const char*>(p + 3);
         p += 4;
      }
   }

   // The start of token index, or null when the text ends before it.
   const char* tokenStart(const char* text, S32 index) const
   {
      if (index < 0)
         return nullptr;
      for (; index > 0; --index)
      {
         text = tokenEnd(text);
         if (!*text)
            return nullptr;
         ++text;
      }
      return text;
   }

   bool isSeparator(char c) const { return c && mStop[U8(c)]; }

private:
   U8 mStop[256];
};

// The tables of the three separator sets every list function uses, made once.
constexpr StopBytes wordStops(wordSeparatorBytes);
constexpr StopBytes fieldStops(fieldSeparatorBytes);
constexpr StopBytes recordStops(recordSeparatorBytes);

// The table of separators: one of those made once, or one made in scratch.
const StopBytes& stopBytesFor(const char* separators, StopBytes& scratch)
{
   if (separators == WordSeparators)
      return wordStops;
   if (separators == FieldSeparators)
      return fieldStops;
   if (separators == RecordSeparators)
      return recordStops;
   scratch = StopBytes(separators);
   return scratch;
}

std::string joined(const char* head, size_t headLength, const char* middle, size_t middleLength, const char* tail)
{
   const size_t tailLength = stringLength(tail);
   std::string result;
   result.reserve(headLength + middleLength + tailLength);
   result.append(head, headLength);
   result.append(middle, middleLength);
   result.append(tail, tailLength);
   return result;
}
} // namespace

TextSpan tokenSpanAt(const char* text, S32 index, const char* separators)
{
   StopBytes scratch;
   const StopBytes& stops = stopBytesFor(separators, scratch);
   const char* start = stops.tokenStart(text, index);
   if (!start)
      return TextSpan{text, 0};
   return TextSpan{start, size_t(stops.tokenEnd(start) - start)};
}

TextSpan tokenSpanInRange(const char* text, S32 first, S32 last, const char* separators)
{
   StopBytes scratch;
   const StopBytes& stops = stopBytesFor(separators, scratch);
   const char* start = last < first ? nullptr : stops.tokenStart(text, first);
   if (!start)
      return TextSpan{text, 0};
   const char* end = stops.tokenEnd(start);
   for (S32 index = first; index < last && *end; ++index)
      end = stops.tokenEnd(end + 1);
   return TextSpan{start, size_t(end - start)};
}

std::string tokenAt(const char* text, S32 index, const char* separators)
{
   const TextSpan span = tokenSpanAt(text, index, separators);
   return std::string(span.start, span.length);
}

std::string tokensInRange(const char* text, S32 first, S32 last, const char* separators)
{
   const TextSpan span = tokenSpanInRange(text, first, last, separators);
   return std::string(span.start, span.length);
}

S32 countTokens(const char* text, const char* separators)
{
   if (!*text)
      return 0;
   StopBytes scratch;
   const StopBytes& stops = stopBytesFor(separators, scratch);
   S32 count = 0;
   const char* p = text;
   for (;;)
   {
      p = stops.tokenEnd(p);
      if (!*p)
         break;
      ++count;
      ++p;
   }
   // A text that ends in a separator has no token after it.
   return stops.isSeparator(p[-1]) ? count : count + 1;
}

std::string replaceTokenAt(const char* text, S32 index, const char* replacement, const char* separators)
{
   if (index < 0)
      return text;
   StopBytes scratch;
   const StopBytes& stops = stopBytesFor(separators, scratch);
   const char* start = text;
   for (S32 i = 0; i < index; ++i)
   {
      const char* end = stops.tokenEnd(start);
      if (!*end)
      {
         // Too few tokens: empty ones are added until the replacement lands at index.
         std::string result(text, size_t(end - text));
         result.append(size_t(index - i), separators[0]);
         result += replacement;
         return result;
      }
      start = end + 1;
   }
   return joined(text, size_t(start - text), replacement, stringLength(replacement), stops.tokenEnd(start));
}

std::string removeTokenAt(const char* text, S32 index, const char* separators)
{
   StopBytes scratch;
   const StopBytes& stops = stopBytesFor(separators, scratch);
   const char* start = stops.tokenStart(text, index);
   if (!start)
      return text;
   const char* end = stops.tokenEnd(start);
   if (*end)
      return joined(text, size_t(start - text), "", 0, end + 1);
   // The last token takes the separator before it along.
   return std::string(text, start == text ? 0 : size_t(start - text - 1));
}
