// TextNumbers: what parseInt and parseFloat read from a script text, carried
// beside texts the interpreter made from numbers (or took from a variable that
// holds them already), so they are not parsed back.
#pragma once

#include "platform/types.h"

struct TextNumbers
{
   enum Kind : U8
   {
      // Nothing is known: parse the text.
      Unknown,
      // The two values are what the text parses to.
      Parsed,
      // As Parsed, and the text is exactly the "%d" text of the integer.
      Canonical
   };

   S32 intValue;
   F32 floatValue;
   Kind kind;

   bool known() const { return kind != Unknown; }
   static TextNumbers unknown() { return TextNumbers{0, 0.0f, Unknown}; }
   // The numbers of the "%d" text of value.
   static TextNumbers ofInt(S32 value) { return TextNumbers{value, F32(value), Canonical}; }
};
