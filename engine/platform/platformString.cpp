// The wrapper layer over the C library's string, conversion, formatting and
// scanning routines. Conversions run under a private C locale so a program (or
// a library) calling setlocale can never change how numbers read or print.
#include "platform/platformString.h"

#include "platform/cLocale.h"
#include "platform/platformAssert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// One conversion of a scanf format: '%', an optional '*', a width, length
// modifiers and the conversion letter (with its set, for "%[").
struct ScanDirective
{
   const char* start;
   const char* end;
   bool suppressed;
   U32 width;
   char modifier[3];
   char conversion;
};

// Reads the directive whose '%' is at p (not "%%"); false when the format ends
// inside it (an open "%[" among them), which the scanner could misread.
bool readScanDirective(const char* p, ScanDirective& directive)
{
   directive.start = p++;
   directive.suppressed = *p == '*';
   if (directive.suppressed)
      ++p;
   directive.width = 0;
   for (; isDigit(*p); ++p)
      directive.width = directive.width * 10 + U32(*p - '0');
   U32 modifierLength = 0;
   for (; *p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'm'; ++p)
   {
      if (modifierLength < sizeof(directive.modifier) - 1)
         directive.modifier[modifierLength++] = *p;
   }
   directive.modifier[modifierLength] = '\0';
   directive.conversion = *p;
   if (*p == '\0')
      return false;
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
         return false;
   }
   directive.end = p + 1;
   return true;
}

// Counts the conversions of a scanf format that store a value through a
// pointer; returns -1 for a format the scanner could misread.
S32 countScanConversions(const char* format)
{
   S32 count = 0;
   for (const char* p = format; *p; ++p)
   {
      if (*p != '%')
         continue;
      if (p[1] == '%')
      {
         ++p;
         continue;
      }
      ScanDirective directive;
      if (!readScanDirective(p, directive))
         return -1;
      if (!directive.suppressed)
         ++count;
      p = directive.end - 1;
   }
   return count;
}

bool hasRoom(const ScanDirective& directive, size_t used)
{
   return directive.width == 0 || used < directive.width;
}

// Where the decimal number at the start of text ends (sign, digits with an
// optional point, an exponent only when digits follow it), within the
// directive's width; null when there is no digit. Hexadecimal forms stop after
// their "0", and "inf" and "nan" are no numbers at all.
const char* decimalNumberEnd(const char* text, const ScanDirective& directive)
{
   size_t i = 0;
   if (hasRoom(directive, i) && (text[i] == '+' || text[i] == '-'))
      ++i;
   bool anyDigit = false;
   for (; hasRoom(directive, i) && isDigit(text[i]); ++i)
      anyDigit = true;
   if (directive.conversion != 'd' && hasRoom(directive, i) && text[i] == '.')
   {
      for (++i; hasRoom(directive, i) && isDigit(text[i]); ++i)
         anyDigit = true;
   }
   if (!anyDigit)
      return nullptr;
   if (directive.conversion != 'd' && hasRoom(directive, i) && (text[i] == 'e' || text[i] == 'E'))
   {
      size_t exponent = i + 1;
      if (hasRoom(directive, exponent) && (text[exponent] == '+' || text[exponent] == '-'))
         ++exponent;
      if (hasRoom(directive, exponent) && isDigit(text[exponent]))
      {
         for (i = exponent; hasRoom(directive, i) && isDigit(text[i]); ++i)
         {
         }
      }
   }
   return text + i;
}

// The number the converter reads from [text, end): the text itself unless a
// width cut the number short.
template <typename Convert>
auto convertNumber(const char* text, const char* end, const ScanDirective& directive, Convert convert)
{
   if (directive.width == 0)
      return convert(text);
   const std::string piece(text, end);
   return convert(piece.c_str());
}

// A float conversion, in decimal forms only. Answers where the number ends.
const char* scanFloatDirective(const char* text, const ScanDirective& directive, void* target)
{
   while (isSpace(*text))
      ++text;
   const char* end = decimalNumberEnd(text, directive);
   if (!end || !target)
      return end;
   const F64 value = convertNumber(text, end, directive, parseDouble);
   if (directive.modifier[0] == 'l')
      *static_cast<F64*>(target) = value;
   else if (directive.modifier[0] == 'L')
      *static_cast<long double*>(target) = value;
   else
      *static_cast<F32*>(target) = F32(value);
   return end;
}

// "%d" without modifiers: the number as parseInt reads it.
const char* scanIntDirective(const char* text, const ScanDirective& directive, void* target)
{
   while (isSpace(*text))
      ++text;
   const char* end = decimalNumberEnd(text, directive);
   if (end && target)
      *static_cast<S32*>(target) = convertNumber(text, end, directive, parseInt);
   return end;
}

// "%n": the characters read so far, in the integer the modifier names.
void storeScanCount(size_t count, const ScanDirective& directive, void* target)
{
   const char* modifier = directive.modifier;
   if (compareString(modifier, "hh") == 0)
      *static_cast<signed char*>(target) = static_cast<signed char>(count);
   else if (compareString(modifier, "h") == 0)
      *static_cast<short*>(target) = static_cast<short>(count);
   else if (compareString(modifier, "l") == 0)
      *static_cast<long*>(target) = long(count);
   else if (compareString(modifier, "ll") == 0 || compareString(modifier, "q") == 0 ||
            compareString(modifier, "L") == 0 || compareString(modifier, "j") == 0)
      *static_cast<long long*>(target) = static_cast<long long>(count);
   else if (compareString(modifier, "z") == 0 || compareString(modifier, "t") == 0)
      *static_cast<size_t*>(target) = count;
   else
      *static_cast<int*>(target) = int(count);
}

// Every other conversion (texts, sets, characters, other integer forms) is the
// C library's, one directive at a time.
const char* scanLibraryDirective(const char* text, const ScanDirective& directive, void* target)
{
   std::string format(directive.start, directive.end);
   format += "%n";
   int used = -1;
   CLocaleScope locale;
   if (target)
      std::sscanf(text, format.c_str(), target, &used);
   else
      std::sscanf(text, format.c_str(), &used);
   return used < 0 ? nullptr : text + used;
}

// Walks the format over the text as scanf does, up to the first directive
// that fails; answers the number of values stored.
S32 scanDirectives(const char* text, const char* format, va_list arguments)
{
   S32 stored = 0;
   const char* at = text;
   for (const char* f = format; *f;)
   {
      if (isSpace(*f))
      {
         while (isSpace(*f))
            ++f;
         while (isSpace(*at))
            ++at;
         continue;
      }
      if (*f != '%' || f[1] == '%')
      {
         if (*f == '%')
         {
            while (isSpace(*at))
               ++at;
            ++f;
         }
         if (*at != *f)
            break;
         ++at;
         ++f;
         continue;
      }

      ScanDirective directive;
      readScanDirective(f, directive);
      f = directive.end;
      void* target = directive.suppressed ? nullptr : va_arg(arguments, void*);
      const char* next;
      switch (directive.conversion)
      {
      case 'a': case 'A': case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
         next = scanFloatDirective(at, directive, target);
         break;
      case 'n':
         if (target)
            storeScanCount(size_t(at - text), directive, target);
         continue;
      case 'd':
         next = directive.modifier[0] ? scanLibraryDirective(at, directive, target)
                                      : scanIntDirective(at, directive, target);
         break;
      default:
         next = scanLibraryDirective(at, directive, target);
         break;
      }
      if (!next)
         break;
      at = next;
      if (target)
         ++stored;
   }
   return stored;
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

bool nameHasExtension(const char* name, const char* extension)
{
   const char* dot = findLastChar(name, '.');
   return dot && compareStringNoCase(dot, extension) == 0;
}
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
   // Built from the last digit back, then copied out whole.
   char digits[12];
   char* const end = digits + sizeof(digits);
   char* first = end;
   *--first = '\0';
   do
   {
      *--first = char('0' + magnitude % 10);
      magnitude /= 10;
   } while (magnitude);
   if (value < 0)
      *--first = '-';
   std::memcpy(buffer, first, size_t(end - first));
   return buffer;
}

S32 scanString(const char* text, const char* format, ...)
{
   const S32 conversions = countScanConversions(format);
   if (conversions <= 0 || conversions > scanStringMaxValues)
      return 0;
   va_list arguments;
   va_start(arguments, format);
   const S32 stored = scanDirectives(text, format, arguments);
   va_end(arguments);
   return stored;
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

S32 hexDigitValue(S32 c)
{
   const S32 value = charDigitValue(c);
   return value < 16 ? value : -1;
}

void removeColorCodes(char* text)
{
   char* to = text;
   for (const char* from = text; *from; ++from)
   {
      const unsigned char c = static_cast<unsigned char>(*from);
      const bool colorCode = c >= 0x01 && c <= 0x11 && c != 0x08 && c != 0x09 && c != 0x0A && c != 0x0D;
      if (!colorCode)
         *to++ = *from;
   }
   *to = 0;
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
