// Bounded printf-style formatting. Each conversion is formatted on its own, so
// the engine's rules hold for every one of them: the C locale whatever the
// process selected, "(null)" for a null text, and NaN printed without a sign
// (x86 makes 0/0 a negative NaN, which the C library would print as "-nan").
#include "platform/platformString.h"

#include "platform/cLocale.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <sys/types.h>

namespace
{
// Walks the format once, copying plain stretches and rebuilding each conversion as a small spec
// that snprintf formats with a single argument. formatStringV drives the walk: parseConversion
// consumes any '*' arguments and records the length modifier, and the helpers then read the value
// with the type that modifier selects. BoundedOutput collects the text in the caller's buffer and
// keeps the count that is returned. The argument list is shared by reference, so arguments must be
// consumed in the order the format names them. A format containing '$' goes to vsnprintf whole
// instead.
enum class LengthModifier
{
   None,
   Char,
   Short,
   Long,
   LongLong,
   LongDouble,
   IntMax,
   Size,
   PtrDiff
};

// Output into the caller's buffer; used never passes size - 1 and the text
// stays terminated.
class BoundedOutput
{
public:
   // Needs a size of at least 1, since the terminator is written at once; formatStringV returns
   // early for 0.
   BoundedOutput(char* buffer, size_t size) : mBuffer(buffer), mSize(size), mUsed(0) { mBuffer[0] = '\0'; }

   void appendText(const char* text, size_t length)
   {
      // One byte stays reserved for the terminator: with size 8 and used 5, a four-character text
      // is cut to two and used ends at 7.
      const size_t room = mSize - 1 - mUsed;
      const size_t taken = length < room ? length : room;
      std::memcpy(mBuffer + mUsed, text, taken);
      mUsed += taken;
      mBuffer[mUsed] = '\0';
   }

   // spec holds exactly one conversion, whose argument is value.
   template <class T>
   void appendConversion(const char* spec, T value)
   {
      const size_t room = mSize - mUsed;
      const int length = std::snprintf(mBuffer + mUsed, room, spec, value);
      if (length < 0)
      {
         // A failed conversion may leave partial output, so the text is ended again where it stood
         // before.
         mBuffer[mUsed] = '\0';
         return;
      }
      // snprintf returns the length the whole text would have had, so it has to be clipped: a
      // length of 10 in a room of 4 advances used by 3.
      mUsed += size_t(length) < room ? size_t(length) : room - 1;
   }

   size_t used() const { return mUsed; }

private:
   char* mBuffer;
   size_t mSize;
   size_t mUsed;
};

// One conversion of a format, rebuilt with any '*' width or precision
// replaced by the argument's number.
struct ConversionSpec
{
   char text[48];
   size_t length = 0;
   LengthModifier modifier = LengthModifier::None;
   char conversion = '\0';

   void add(char c)
   {
      if (length < sizeof(text) - 1)
         text[length++] = c;
      text[length] = '\0';
   }
   void addNumber(long value)
   {
      char digits[24];
      const int count = std::snprintf(digits, sizeof(digits), "%ld", value);
      for (int i = 0; i < count; ++i)
         add(digits[i]);
   }
};

// Digits of a width or precision, at most ten of them (beyond that no buffer could hold the text anyway).
const char* copyDigits(const char* p, ConversionSpec& spec)
{
   // Digits past the tenth are dropped but still stepped over; otherwise the eleventh would be
   // taken for the conversion letter.
   for (int kept = 0; isDigit(*p); ++p)
      if (kept++ < 10)
         spec.add(*p);
   return p;
}

// Parses the conversion after a '%' (p points past it); returns the position
// after it, with spec.conversion 0 when the format ends inside it.
const char* parseConversion(const char* p, va_list& arguments, ConversionSpec& spec)
{
   spec.add('%');
   // strchr also finds the terminator, so without the test of *p a format ending here would be
   // read past its end.
   while (*p && std::strchr("-+ #0'", *p))
      spec.add(*p++);

   if (*p == '*')
   {
      // Held as long so that negating the smallest int cannot overflow where long is the wider
      // type.
      long width = va_arg(arguments, int);
      ++p;
      if (width < 0)
      {
         // A negative width means left alignment: -8 turns "%*d" into "%-8d".
         spec.add('-');
         width = -width;
      }
      spec.addNumber(width);
   }
   else
      p = copyDigits(p, spec);

   if (*p == '.')
   {
      ++p;
      if (*p == '*')
      {
         const int precision = va_arg(arguments, int);
         ++p;
         // A negative precision counts as none.
         if (precision >= 0)
         {
            spec.add('.');
            spec.addNumber(precision);
         }
      }
      else
      {
         // A point without digits is kept, because it means precision zero: "%.f" prints 2.7 as 3.
         spec.add('.');
         p = copyDigits(p, spec);
      }
   }

   switch (*p)
   {
   case 'h':
      spec.add(*p++);
      spec.modifier = LengthModifier::Short;
      if (*p == 'h')
      {
         spec.add(*p++);
         spec.modifier = LengthModifier::Char;
      }
      break;
   case 'l':
      spec.add(*p++);
      spec.modifier = LengthModifier::Long;
      if (*p == 'l')
      {
         spec.add(*p++);
         spec.modifier = LengthModifier::LongLong;
      }
      break;
   case 'q':
      ++p;
      spec.add('l');
      spec.add('l');
      spec.modifier = LengthModifier::LongLong;
      break;
   case 'L':
      spec.add(*p++);
      spec.modifier = LengthModifier::LongDouble;
      break;
   case 'j':
      spec.add(*p++);
      spec.modifier = LengthModifier::IntMax;
      break;
   case 'z':
      spec.add(*p++);
      spec.modifier = LengthModifier::Size;
      break;
   case 't':
      spec.add(*p++);
      spec.modifier = LengthModifier::PtrDiff;
      break;
   default:
      break;
   }

   spec.conversion = *p;
   if (*p)
   {
      spec.add(*p);
      ++p;
   }
   return p;
}

// The type read from the list has to match what snprintf expects for the modifier in spec.text; a
// mismatch could also misplace the arguments that follow.
void appendSigned(BoundedOutput& out, const ConversionSpec& spec, va_list& arguments)
{
   switch (spec.modifier)
   {
   case LengthModifier::Long:
      out.appendConversion(spec.text, va_arg(arguments, long));
      break;
   case LengthModifier::LongLong:
      out.appendConversion(spec.text, va_arg(arguments, long long));
      break;
   case LengthModifier::IntMax:
      out.appendConversion(spec.text, va_arg(arguments, intmax_t));
      break;
   case LengthModifier::Size:
      out.appendConversion(spec.text, va_arg(arguments, ssize_t));
      break;
   case LengthModifier::PtrDiff:
      out.appendConversion(spec.text, va_arg(arguments, ptrdiff_t));
      break;
   // Char and Short arrive here too: variadic calls promote them to int, and snprintf narrows the
   // value again, so "%hhd" with 300 prints 44.
   default:
      out.appendConversion(spec.text, va_arg(arguments, int));
      break;
   }
}

void appendUnsigned(BoundedOutput& out, const ConversionSpec& spec, va_list& arguments)
{
   switch (spec.modifier)
   {
   case LengthModifier::Long:
      out.appendConversion(spec.text, va_arg(arguments, unsigned long));
      break;
   case LengthModifier::LongLong:
      out.appendConversion(spec.text, va_arg(arguments, unsigned long long));
      break;
   case LengthModifier::IntMax:
      out.appendConversion(spec.text, va_arg(arguments, uintmax_t));
      break;
   case LengthModifier::Size:
      out.appendConversion(spec.text, va_arg(arguments, size_t));
      break;
   case LengthModifier::PtrDiff:
      out.appendConversion(spec.text, va_arg(arguments, ptrdiff_t));
      break;
   default:
      out.appendConversion(spec.text, va_arg(arguments, unsigned int));
      break;
   }
}

void appendFloat(BoundedOutput& out, const ConversionSpec& spec, va_list& arguments)
{
   if (spec.modifier == LengthModifier::LongDouble)
   {
      long double value = va_arg(arguments, long double);
      // Only NaN is changed; ordinary negative numbers and negative zero keep their sign.
      if (std::isnan(value))
         value = std::fabs(value);
      out.appendConversion(spec.text, value);
      return;
   }
   double value = va_arg(arguments, double);
   if (std::isnan(value))
      value = std::fabs(value);
   out.appendConversion(spec.text, value);
}

// "%n" gets the number of characters stored so far, after any cut: in a buffer of 4, "abcdef%n"
// stores 3.
void storeCount(const ConversionSpec& spec, va_list& arguments, size_t count)
{
   switch (spec.modifier)
   {
   case LengthModifier::Char:
      *va_arg(arguments, signed char*) = static_cast<signed char>(count);
      break;
   case LengthModifier::Short:
      *va_arg(arguments, short*) = static_cast<short>(count);
      break;
   case LengthModifier::Long:
      *va_arg(arguments, long*) = long(count);
      break;
   case LengthModifier::LongLong:
      *va_arg(arguments, long long*) = static_cast<long long>(count);
      break;
   case LengthModifier::IntMax:
      *va_arg(arguments, intmax_t*) = intmax_t(count);
      break;
   case LengthModifier::Size:
      *va_arg(arguments, ssize_t*) = ssize_t(count);
      break;
   case LengthModifier::PtrDiff:
      *va_arg(arguments, ptrdiff_t*) = ptrdiff_t(count);
      break;
   default:
      *va_arg(arguments, int*) = int(count);
      break;
   }
}
} // namespace

// Returns the number of characters in the buffer without the terminator, not the length the full
// text would need: "formatting" into size 8 returns 7.
S32 formatStringV(char* buffer, size_t size, const char* format, va_list arguments)
{
   if (size == 0)
      return 0;
   // Read before any other call can change errno, since "%m" must describe the caller's error.
   const int savedErrno = errno;
   CLocaleScope locale;
   // A '$' anywhere selects this path, even in plain text such as "Price $%d".
   if (std::strchr(format, '$'))
   {
      // Numbered arguments need the whole format at once; the C library's rules apply.
      const int length = std::vsnprintf(buffer, size, format, arguments);
      if (length < 0)
         buffer[0] = '\0';
      return length < 0 ? 0 : S32(size_t(length) < size ? size_t(length) : size - 1);
   }
   BoundedOutput out(buffer, size);
   va_list rest;
   // Where va_list is an array type, the parameter has decayed to a pointer and could not bind to
   // the helpers' va_list&; this copy can.
   va_copy(rest, arguments);

   const char* p = format;
   while (*p)
   {
      if (*p != '%')
      {
         const char* next = std::strchr(p, '%');
         const size_t length = next ? size_t(next - p) : std::strlen(p);
         out.appendText(p, length);
         p += length;
         continue;
      }
      const char* start = p++;
      // Only an adjacent pair becomes one percent sign; "%5%" goes through the parser and ends in
      // the default case.
      if (*p == '%')
      {
         out.appendText("%", 1);
         ++p;
         continue;
      }

      ConversionSpec spec;
      p = parseConversion(p, rest, spec);
      switch (spec.conversion)
      {
      case 'd':
      case 'i':
         appendSigned(out, spec, rest);
         break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
         appendUnsigned(out, spec, rest);
         break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
         appendFloat(out, spec, rest);
         break;
      case 'c':
         if (spec.modifier == LengthModifier::Long)
            out.appendConversion(spec.text, va_arg(rest, wint_t));
         else
            out.appendConversion(spec.text, va_arg(rest, int));
         break;
      case 's':
         if (spec.modifier == LengthModifier::Long)
         {
            const wchar_t* text = va_arg(rest, const wchar_t*);
            out.appendConversion(spec.text, text ? text : L"(null)");
         }
         else
         {
            const char* text = va_arg(rest, const char*);
            // Replacing the pointer rather than the output keeps width and precision in force: a
            // null with "%.3s" prints "(nu".
            out.appendConversion(spec.text, text ? text : "(null)");
         }
         break;
      case 'p':
         out.appendConversion(spec.text, va_arg(rest, void*));
         break;
      case 'n':
         storeCount(spec, rest, out.used());
         break;
      case 'm':
      {
         // Reads no argument of its own and bypasses snprintf, so a width as in "%20m" adds no
         // padding.
         const char* message = std::strerror(savedErrno);
         out.appendText(message, std::strlen(message));
         break;
      }
      // No value is read here, so in "%y %d" the first argument goes to "%d".
      default:
         // Not a conversion (or the format ends inside one): kept as written.
         out.appendText(start, size_t(p - start));
         break;
      }
   }
   va_end(rest);
   errno = savedErrno;
   return S32(out.used());
}

S32 formatString(char* buffer, size_t size, const char* format, ...)
{
   va_list arguments;
   va_start(arguments, format);
   const S32 written = formatStringV(buffer, size, format, arguments);
   va_end(arguments);
   return written;
}
