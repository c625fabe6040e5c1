// Whole numbers of up to six digits print as "%g" prints them, and floats of
// moderate size as "%f" prints them; everything else goes through the
// formatter.
#include "platform/numberText.h"

#include "platform/platformString.h"

#include <cmath>

U32 formatFloatText(F64 value, char* buffer)
{
   // "%g" keeps six significant digits: from 1e6 on it writes an exponent.
   if (value > -1e6 && value < 1e6)
   {
      const S32 whole = S32(value);
      if (F64(whole) == value)
      {
         // Negative zero prints its sign.
         if (whole == 0 && std::signbit(value))
         {
            copyString(buffer, "-0");
            return 2;
         }
         return formatIntText(whole, buffer);
      }
   }
   return U32(formatString(buffer, 32, "%g", value));
}

U32 formatIntText(S32 value, char* buffer)
{
   static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";
   // The magnitude is taken unsigned so the most negative value has one too.
   U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
   // Small numbers (counters, indices) are the common ones; longer ones get
   // their digit count from the bit length (1233 / 4096 is just under
   // log10 2), corrected by one comparison, instead of a loop.
   static const U32 powersOfTen[] = {0,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
   U32 digits = magnitude < 10 ? 1 : 2;
   if (magnitude >= 100)
   {
      const U32 estimate = ((32 - U32(__builtin_clz(magnitude))) * 1233) >> 12;
      digits = estimate + (magnitude < powersOfTen[estimate] ? 0 : 1);
   }
   const U32 length = digits + (value < 0 ? 1 : 0);
   char* at = buffer + length;
   *at = 0;
   while (magnitude >= 100)
   {
      const U32 pair = (magnitude % 100) * 2;
      magnitude /= 100;
      *--at = pairs[pair + 1];
      *--at = pairs[pair];
   }
   if (magnitude >= 10)
   {
      *--at = pairs[magnitude * 2 + 1];
      *--at = pairs[magnitude * 2];
   }
   else
      *--at = char('0' + magnitude);
   if (value < 0)
      *--at = '-';
   return length;
}

U32 formatFixedText(F32 value, char* buffer)
{
   const F64 magnitude = std::fabs(F64(value));
   // Beyond this the millionths no longer fit the whole-number arithmetic.
   if (!(magnitude < 4.0e9))
      return U32(formatString(buffer, FixedTextSize, "%f", F64(value)));
   char* write = buffer;
   // Negative zero, and negatives that round to zero, keep their sign.
   if (std::signbit(value))
      *write++ = '-';
   // A float's 24-bit significand times 10^6 (15625 x 2^6) needs at most 38
   // bits, so the product is exact, and rounding it to a whole number in the
   // default mode rounds ties to even, as the formatter does.
   const U64 millionths = U64(std::nearbyint(magnitude * 1e6));
   U64 whole = millionths / 1000000;
   U32 fraction = U32(millionths % 1000000);
   char digits[12];
   U32 count = 0;
   do
   {
      digits[count++] = char('0' + whole % 10);
      whole /= 10;
   } while (whole != 0);
   while (count > 0)
      *write++ = digits[--count];
   *write++ = '.';
   for (S32 i = 5; i >= 0; --i)
   {
      write[i] = char('0' + fraction % 10);
      fraction /= 10;
   }
   write += 6;
   *write = 0;
   return U32(write - buffer);
}
