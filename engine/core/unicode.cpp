// Table-driven UTF-8 and UTF-16 decoding and encoding.
#include "core/unicode.h"

#include "platform/profiler.h"

namespace
{
// Sequence length by lead byte / 2: 0 marks continuation bytes and 0xFE/0xFF.
const U8 leadByteLength[128] = {
   1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 0x00-0x3F
   1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 0x40-0x7F
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x80-0xBF
   2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 0, // 0xC0-0xFF
};

// Indexed by sequence length, these masks strip the length marker from a lead byte and keep its
// payload bits. Entry 0 is a placeholder, as decode returns before using it.
const U8 leadByteMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

bool isContinuation(U8 byte) { return byte >= 0x80 && byte <= 0xBF; }
bool isHighSurrogate(U32 unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(U32 unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Keeps the basic multilingual range, without surrogates.
U32 filterCodePoint(U32 codePoint)
{
   // Everything decoded or encoded as UTF-8 passes through here, so a code point always fits one
   // UTF-16 unit and at most three UTF-8 bytes. The buffer sizes below depend on that.
   return (codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) ? replacementCodePoint : codePoint;
}

// Decodes one code point and reports the bytes it consumed. A stray or cut-off sequence gives the
// replacement and consumes one byte, so decoding resumes at the very next byte.
U32 decode(const char* text, U32& bytes)
{
   const U8 lead = U8(text[0]);
   bytes = 1;
   if (lead < 0x80)
      return lead;
   const U32 length = leadByteLength[lead >> 1];
   if (length == 0)
      return replacementCodePoint;
   U32 value = lead & leadByteMask[length];
   for (U32 i = 1; i < length; ++i)
   {
      const U8 next = U8(text[i]);
      // The terminator is no continuation byte, so reading stops at it.
      if (!isContinuation(next))
         return replacementCodePoint;
      // Each continuation byte adds six bits. For E2 82 AC the lead leaves 2, then (2 << 6) | 2 =
      // 130, then (130 << 6) | 0x2C = 0x20AC.
      value = (value << 6) | (next & 0x3F);
   }
   // The full length is reported once all continuation bytes have been seen. A complete four-byte
   // sequence is therefore skipped whole and yields one replacement, not four.
   bytes = length;
   return filterCodePoint(value);
}

U32 decode(const UTF16* units, U32& count)
{
   const U32 unit = units[0];
   count = 1;
   // The second unit is read only after a high surrogate, which is not the terminator, so the read
   // stays within a terminated text.
   if (isHighSurrogate(unit) && isLowSurrogate(units[1]))
   {
      // A pair encodes a code point above 0xFFFF: consumed whole, kept as U+FFFD.
      count = 2;
      return replacementCodePoint;
   }
   return (isHighSurrogate(unit) || isLowSurrogate(unit)) ? replacementCodePoint : unit;
}

// Writes one to three bytes without a terminator and returns how many. For 0xE9 they are 0xC0 | 3
// = 0xC3 and 0x80 | 0x29 = 0xA9.
U32 encodeUtf8(U32 codePoint, char* out)
{
   codePoint = filterCodePoint(codePoint);
   if (codePoint < 0x80)
   {
      out[0] = char(codePoint);
      return 1;
   }
   if (codePoint < 0x800)
   {
      out[0] = char(0xC0 | (codePoint >> 6));
      out[1] = char(0x80 | (codePoint & 0x3F));
      return 2;
   }
   out[0] = char(0xE0 | (codePoint >> 12));
   out[1] = char(0x80 | ((codePoint >> 6) & 0x3F));
   out[2] = char(0x80 | (codePoint & 0x3F));
   return 3;
}

// Calls visit with each code point of a terminated text until it answers false.
template <class Unit, class Visit>
void eachCodePoint(const Unit* text, Visit visit)
{
   while (*text)
   {
      U32 taken;
      const U32 codePoint = decode(text, taken);
      // Both decoders take at least one unit, so the loop always advances.
      text += taken;
      if (!visit(codePoint))
         return;
   }
}

// Must agree with encodeUtf8 for every code point, because convertUTF16toUTF8_create sizes its
// buffer with it.
U32 utf8Length(U32 codePoint)
{
   codePoint = filterCodePoint(codePoint);
   return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3;
}
} // namespace

U32 oneUTF8toUTF32(const char* text, U32* bytesRead)
{
   PROFILE_SCOPE(oneUTF8toUTF32);
   U32 bytes;
   const U32 codePoint = decode(text, bytes);
   if (bytesRead)
      *bytesRead = bytes;
   return codePoint;
}

U32 oneUTF16toUTF32(const UTF16* units, U32* unitsRead)
{
   PROFILE_SCOPE(oneUTF16toUTF32);
   U32 count;
   const U32 codePoint = decode(units, count);
   if (unitsRead)
      *unitsRead = count;
   return codePoint;
}

U32 oneUTF32toUTF8(U32 codePoint, char* out)
{
   PROFILE_SCOPE(oneUTF32toUTF8);
   return encodeUtf8(codePoint, out);
}

U32 convertUTF8toUTF16(const char* text, UTF16* out, U32 capacity)
{
   PROFILE_SCOPE(convertUTF8toUTF16);
   if (capacity == 0)
      return 0;
   U32 count = 0;
   // The visit may fill the last slot, which the terminator then overwrites. With capacity 4,
   // "abcd" stores four units, end becomes 3 and the result is "abc".
   eachCodePoint(text, [&](U32 codePoint) {
      out[count++] = UTF16(codePoint);
      return count < capacity;
   });
   const U32 end = count < capacity - 1 ? count : capacity - 1;
   out[end] = 0;
   return end;
}

U32 convertUTF16toUTF8(const UTF16* units, char* out, U32 capacity)
{
   PROFILE_SCOPE(convertUTF16toUTF8);
   if (capacity == 0)
      return 0;
   U32 count = 0;
   // Another code point is taken only while three bytes and the terminator still fit, whatever its
   // real size. With capacity 5, "abcd" stops after "ab" because 2 + 3 is not below 5; a capacity
   // of 1 to 3 gives "".
   if (capacity > 3)
      eachCodePoint(units, [&](U32 codePoint) {
         count += encodeUtf8(codePoint, out + count);
         return count + 3 < capacity;
      });
   out[count] = '\0';
   return count;
}

UTF16* convertUTF8toUTF16_create(const char* text)
{
   PROFILE_SCOPE(convertUTF8toUTF16_create);
   if (!text)
      return nullptr;
   // Counting first gives the exact size without a scratch copy.
   U32 units = 0;
   eachCodePoint(text, [&](U32) { return ++units != 0; });
   // The caller owns the array and releases it with delete[]. One unit per code point suffices, as
   // decode returns nothing above 0xFFFF.
   UTF16* result = new UTF16[units + 1];
   U32 at = 0;
   eachCodePoint(text, [&](U32 codePoint) {
      result[at++] = UTF16(codePoint);
      return true;
   });
   result[at] = 0;
   return result;
}

char* convertUTF16toUTF8_create(const UTF16* units)
{
   PROFILE_SCOPE(convertUTF16toUTF8_create);
   if (!units)
      return nullptr;
   U32 bytes = 0;
   // Both passes decode the same text, so it must not change between them or the second could
   // overrun the buffer.
   eachCodePoint(units, [&](U32 codePoint) {
      bytes += utf8Length(codePoint);
      return true;
   });
   char* result = new char[bytes + 1];
   U32 at = 0;
   eachCodePoint(units, [&](U32 codePoint) {
      at += encodeUtf8(codePoint, result + at);
      return true;
   });
   result[at] = '\0';
   return result;
}

U32 wideStringLength(const UTF16* units)
{
   U32 length = 0;
   while (units[length])
      ++length;
   return length;
}

const UTF16* findWideChar(const UTF16* units, UTF16 unit)
{
   if (!units)
      return nullptr;
   for (;; ++units)
   {
      // Testing for a match before the end lets a search for 0 find the terminator.
      if (*units == unit)
         return units;
      if (*units == 0)
         return nullptr;
   }
}

const UTF16* findLastWideChar(const UTF16* units, UTF16 unit)
{
   if (!units)
      return nullptr;
   // The walk starts on the terminator, so 0 is found here too, and it compares the first unit
   // before stopping, so p never steps below units.
   for (const UTF16* p = units + wideStringLength(units);; --p)
   {
      if (*p == unit)
         return p;
      if (p == units)
         return nullptr;
   }
}

const char* skipUtf8Codepoints(const char* text, U32 n)
{
   U32 counted = 0;
   const char* p = text;
   while (*p)
   {
      // Bytes outside the continuation range start a code point. In "aéb" with n = 2, 'a' and the
      // lead of 'é' are counted, its second byte is passed over, and 'b' is returned. When n
      // exceeds the count, the terminator is returned.
      if (!isContinuation(U8(*p)))
      {
         if (counted == n)
            return p;
         ++counted;
      }
      ++p;
   }
   return p;
}

bool nextWholeUtf8(const char* text, U32 room, U32* codePoint, U32* bytesRead)
{
   const U8 lead = U8(text[0]);
   if (lead < 0x80)
   {
      *codePoint = lead;
      *bytesRead = 1;
      return room >= 1;
   }
   // A byte that can't lead a sequence counts as length 1, matching what decode consumes for it.
   // Checking the length against room first keeps decode from reading past the limit.
   const U32 length = leadByteLength[lead >> 1] ? leadByteLength[lead >> 1] : 1;
   if (length > room)
      return false;
   *codePoint = decode(text, *bytesRead);
   return true;
}

U32 wholeUtf8PrefixLength(const char* text, U32 byteLimit)
{
   if (!text)
      return 0;
   U32 position = 0;
   U32 codePoint = 0;
   U32 bytes = 0;
   // Stops before a sequence that would cross the limit: "aé" with a limit of 2 gives 1, since 'é'
   // needs two bytes and one is left.
   while (position < byteLimit && text[position] &&
          nextWholeUtf8(text + position, byteLimit - position, &codePoint, &bytes))
      position += bytes;
   return position;
}
