// TextNumbers: what parseInt and parseFloat read from a script text, carried
// beside texts the interpreter made from numbers (or took from a variable that
// holds them already), so they are not parsed back.
#pragma once

#include "platform/numberText.h"
#include "platform/platformString.h"
#include "platform/types.h"

#include <cstring>

// One 64-bit word, so that it is always stored and loaded whole: the integer
// in the low half and the float's bits in the high half. Parsing never gives a
// NaN, so two NaN patterns in the high half stand for "nothing known" and for
// a text that is exactly the "%d" text of the integer (whose float is then the
// integer's own).
class TextNumbers
{
public:
   // Nothing known.
   constexpr TextNumbers() : mBits(U64(UnknownTag) << 32) {}
   static constexpr TextNumbers unknown() { return TextNumbers(U64(UnknownTag) << 32); }
   // The numbers of the "%d" text of value.
   static constexpr TextNumbers ofInt(S32 value) { return TextNumbers(U64(CanonicalTag) << 32 | U32(value)); }
   // What a text parses to, found before.
   static TextNumbers parsed(S32 intValue, F32 floatValue)
   {
      U32 bits;
      std::memcpy(&bits, &floatValue, sizeof(bits));
      if (floatValue != floatValue)
         return unknown();
      return TextNumbers(U64(bits) << 32 | U32(intValue));
   }

   // What the text parses to; canonical when it is exactly the "%d" text of
   // its integer.
   static TextNumbers ofText(const char* text)
   {
      const S32 intValue = parseInt(text);
      char digits[16];
      formatIntText(intValue, digits);
      if (std::strcmp(digits, text) == 0)
         return ofInt(intValue);
      return parsed(intValue, parseFloat(text));
   }

   bool known() const { return high() != UnknownTag; }
   // True when the text is exactly the "%d" text of intValue().
   bool isCanonical() const { return high() == CanonicalTag; }
   S32 intValue() const { return S32(U32(mBits)); }
   F32 floatValue() const
   {
      if (isCanonical())
         return F32(intValue());
      const U32 bits = high();
      F32 value;
      std::memcpy(&value, &bits, sizeof(value));
      return value;
   }

private:
   static const U32 UnknownTag = 0x7FC0DEADu;
   static const U32 CanonicalTag = 0x7FC0C0DEu;

   constexpr explicit TextNumbers(U64 bits) : mBits(bits) {}
   U32 high() const { return U32(mBits >> 32); }

   U64 mBits;
};
