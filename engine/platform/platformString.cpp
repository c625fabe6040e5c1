// The wrapper layer over the C library's string, conversion, formatting and
// scanning routines. Conversions run under a private C locale so a program (or
// a library) calling setlocale can never change how numbers read or print.
#include "platform/platformString.h"

#include "platform/cLocale.h"
#include "platform/platformAssert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Counts the conversions of a scanf format that store a value through a
// pointer; returns -1 for a format the scanner could misread (an open "%[").
S32 countScanConversions(const char* format)
{
   S32 count = 0;
   for (const char* p = format; *p; ++p)
   {
      if (*p != '%')
         continue;
      ++p;
      if (*p == '%')
         continue;
      bool suppressed = false;
      if (*p == '*')
      {
         suppressed = true;
         ++p;
      }
      while (isDigit(*p))
         ++p;
      while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'm')
         ++p;
      if (*p == '\0')
         return -1;
      if (*p == '[')
      {
         ++p;
         if (*p == '^')
            ++p;
         if (*p == ']')
            ++p;
         while (*p && *p != ']')
            ++p;
         if (*p == '\0')
            return -1;
      }
      if (!suppressed)
         ++count;
   }
   return count;
}
} // namespace

locale_t cLocale()
{
   static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
   return locale;
}

void* copyMemory(void* destination, const void* source, size_t count) { return std::memcpy(destination, source, count); }
void* moveMemory(void* destination, const void* source, size_t count) { return std::memmove(destination, source, count); }
void* setMemory(void* destination, S32 byte, size_t count) { return std::memset(destination, byte, count); }

size_t stringLength(const char* s) { return std::strlen(s); }
char* copyString(char* destination, const char* source) { return std::strcpy(destination, source); }
char* copyStringN(char* destination, const char* source, size_t count) { return std::strncpy(destination, source, count); }
char* appendString(char* destination, const char* source) { return std::strcat(destination, source); }
char* appendStringN(char* destination, const char* source, size_t count) { return std::strncat(destination, source, count); }

S32 compareString(const char* a, const char* b) { return std::strcmp(a, b); }

S32 compareWideString(const UTF16* a, const UTF16* b)
{
   while (*a && *a == *b)
   {
      ++a;
      ++b;
   }
   return S32(*a) - S32(*b);
}

char toLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }
char toUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c; }

S32 compareStringNoCaseN(const char* a, const char* b, size_t count)
{
   for (size_t i = 0; i < count; ++i)
   {
      const U8 ca = U8(toLowerAscii(a[i]));
      const U8 cb = U8(toLowerAscii(b[i]));
      if (ca != cb || ca == 0)
         return S32(ca) - S32(cb);
   }
   return 0;
}

S32 compareStringNoCase(const char* a, const char* b) { return compareStringNoCaseN(a, b, size_t(-1)); }
S32 compareStringN(const char* a, const char* b, size_t count) { return std::strncmp(a, b, count); }

char* stringToUpper(char* s)
{
   for (char* p = s; *p; ++p)
      *p = toUpperAscii(*p);
   return s;
}

char* stringToLower(char* s)
{
   for (char* p = s; *p; ++p)
      *p = toLowerAscii(*p);
   return s;
}

char* findChar(char* s, S32 c) { return std::strchr(s, c); }
const char* findChar(const char* s, S32 c) { return std::strchr(s, c); }
char* findLastChar(char* s, S32 c) { return std::strrchr(s, c); }
const char* findLastChar(const char* s, S32 c) { return std::strrchr(s, c); }
size_t findFirstOf(const char* s, const char* set) { return std::strcspn(s, set); }
char* findSubstring(char* s, const char* pattern) { return std::strstr(s, pattern); }
const char* findSubstring(const char* s, const char* pattern) { return std::strstr(s, pattern); }

char* tokenizeString(char* s, const char* delimiters)
{
   thread_local char* position = nullptr;
   return strtok_r(s, delimiters, &position);
}

bool isAlpha(S32 c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(S32 c) { return c >= '0' && c <= '9'; }
bool isAlphaNumeric(S32 c) { return isAlpha(c) || isDigit(c); }
bool isSpace(S32 c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

namespace
{
// Scripts turn short decimal texts into numbers all the time; these read them
// without the C library. Anything else (more digits, an exponent) gives false
// and goes to the C library, whose results these match.
bool parseShortInteger(const char* s, S64& value)
{
   while (isSpace(*s))
      ++s;
   const bool negative = *s == '-';
   if (*s == '-' || *s == '+')
      ++s;
   S64 magnitude = 0;
   U32 digits = 0;
   for (; *s >= '0' && *s <= '9'; ++s, ++digits)
   {
      if (digits == 18)
         return false;
      magnitude = magnitude * 10 + (*s - '0');
   }
   value = negative ? -magnitude : magnitude;
   return true;
}

// Up to 15 significant digits with no exponent: the digits and the power of
// ten are exact doubles, so their quotient is the correctly rounded value.
bool parseShortDecimal(const char* p, F64& value)
{
   const bool negative = *p == '-';
   if (*p == '-' || *p == '+')
      ++p;
   U64 mantissa = 0;
   U32 digits = 0;
   U32 fractionDigits = 0;
   for (; *p >= '0' && *p <= '9'; ++p, ++digits)
      mantissa = mantissa * 10 + U64(*p - '0');
   if (*p == '.')
   {
      for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, ++fractionDigits)
         mantissa = mantissa * 10 + U64(*p - '0');
   }
   if (digits > 15 || *p == 'e' || *p == 'E')
      return false;
   static const F64 powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
   const F64 magnitude = F64(mantissa) / powersOfTen[fractionDigits];
   value = negative ? -magnitude : magnitude;
   return true;
}
} // namespace

S32 parseInt(const char* s)
{
   // The C library's atoi: the long result narrowed to 32 bits.
   S64 value;
   if (parseShortInteger(s, value))
      return S32(value);
   return S32(strtol_l(s, nullptr, 10, cLocale()));
}

F64 parseDouble(const char* s)
{
   const char* p = s;
   while (isSpace(*p))
      ++p;
   const char* digits = p;
   if (*digits == '+' || *digits == '-')
      ++digits;
   // Only decimal forms are numbers: "inf", "nan" and their kin read as 0, and
   // a hexadecimal "0x.." reads as its leading 0.
   if (!isDigit(*digits) && !(*digits == '.' && isDigit(digits[1])))
      return 0.0;
   if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
      return 0.0;
   F64 value;
   if (parseShortDecimal(p, value))
      return value;
   return strtod_l(p, nullptr, cLocale());
}

F32 parseFloat(const char* s) { return F32(parseDouble(s)); }

void sortArray(void* base, size_t count, size_t elementSize, S32 (*compare)(const void*, const void*))
{
   std::qsort(base, count, elementSize, compare);
}

S32 printFormatted(const char* format, ...)
{
   CLocaleScope locale;
   va_list arguments;
   va_start(arguments, format);
   const S32 written = std::vprintf(format, arguments);
   va_end(arguments);
   return written;
}

char* concatStrings(char* buffer, size_t size, ...)
{
   if (size == 0)
      return buffer;
   size_t used = 0;
   va_list arguments;
   va_start(arguments, size);
   for (const char* piece = va_arg(arguments, const char*); piece; piece = va_arg(arguments, const char*))
   {
      const size_t length = std::strlen(piece);
      const size_t room = size - 1 - used;
      const size_t taken = length < room ? length : room;
      std::memcpy(buffer + used, piece, taken);
      used += taken;
   }
   va_end(arguments);
   buffer[used] = '\0';
   return buffer;
}

char* duplicateString(const char* s, const char*, U32)
{
   if (!s)
      return nullptr;
   const size_t size = std::strlen(s) + 1;
   char* copy = new char[size];
   std::memcpy(copy, s, size);
   return copy;
}

bool parseBool(const char* s)
{
   if (!s)
      return false;
   return compareStringNoCase(s, "true") == 0 || parseFloat(s) != 0.0f;
}

char* reverseString(char* s)
{
   size_t last = std::strlen(s);
   for (size_t first = 0; first + 1 < last; ++first, --last)
   {
      const char c = s[first];
      s[first] = s[last - 1];
      s[last - 1] = c;
   }
   return s;
}

char* intToString(S32 value, char* buffer)
{
   // The magnitude is taken unsigned so the most negative value has one too.
   U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
   char* p = buffer;
   do
   {
      *p++ = char('0' + magnitude % 10);
      magnitude /= 10;
   } while (magnitude);
   if (value < 0)
      *p++ = '-';
   *p = '\0';
   return reverseString(buffer);
}

S32 scanString(const char* text, const char* format, ...)
{
   const S32 conversions = countScanConversions(format);
   if (conversions <= 0 || conversions > scanStringMaxValues)
      return 0;
   S32 stored;
   va_list arguments;
   va_start(arguments, format);
   {
      CLocaleScope locale;
      stored = std::vsscanf(text, format, arguments);
   }
   va_end(arguments);
   return stored < 0 ? 0 : stored;
}

S32 charDigitValue(S32 c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   if (c >= 'A' && c <= 'Z')
      return c - 'A' + 10;
   if (c >= 'a' && c <= 'z')
      return c - 'a' + 10;
   return -1;
}

const char* getCharSetName(S32 charset)
{
   static const char* const names[CharsetCount] = {
      "ansi", "symbol", "shiftjis", "hangeul", "hangul", "gb2312", "chinesebig5",
      "oem", "johab", "hebrew", "arabic", "greek", "turkish", "vietnamese",
      "thai", "easteurope", "russian", "mac", "baltic"};
   if (charset >= 0 && charset < CharsetCount)
      return names[charset];
   AssertISV(false, "getCharSetName - unknown charset! Update table in platformString!");
   return "";
}
