// Colours: ColorI as four bytes (alpha 255 when not given) and ColorF as four
// floats in 0..1 (alpha 1 when not given), with the conversions between them.
#pragma once

#include "platform/types.h"

struct ColorF;

struct ColorI
{
   U8 red = 0;
   U8 green = 0;
   U8 blue = 0;
   U8 alpha = 255;

   ColorI() = default;
   ColorI(U8 r, U8 g, U8 b, U8 a = 255) : red(r), green(g), blue(b), alpha(a) {}
   // Each channel limited to 0..1, then x 255 rounded to the nearest byte.
   explicit ColorI(const ColorF& color);

   bool equals(const ColorI& other) const
   {
      return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
   }
   bool operator==(const ColorI& other) const { return equals(other); }
   bool operator!=(const ColorI& other) const { return !equals(other); }
};

struct ColorF
{
   F32 red = 0;
   F32 green = 0;
   F32 blue = 0;
   F32 alpha = 1;

   ColorF() = default;
   ColorF(F32 r, F32 g, F32 b, F32 a = 1) : red(r), green(g), blue(b), alpha(a) {}
   // Each byte x (1 / 255).
   explicit ColorF(const ColorI& color);

   // Each channel limited to 0..1.
   void clamp();

   bool operator==(const ColorF& other) const
   {
      return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
   }
   bool operator!=(const ColorF& other) const { return !(*this == other); }
};
