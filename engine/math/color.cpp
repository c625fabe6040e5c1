// Conversions between byte and float colours.
#include "math/color.h"

#include "math/mathScalar.h"

namespace
{
   U8 channelToByte(F32 channel)
   {
      // Limited first, because converting a float outside the byte's range is undefined. The cast
      // truncates, so adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
      return U8(clampF32(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
   }

   // Worked out once at compile time, so each channel costs a multiplication instead of a
   // division.
   constexpr F32 kByteToUnit = 1.0f / 255.0f;
}

ColorI::ColorI(const ColorF& color)
   : red(channelToByte(color.red)), green(channelToByte(color.green)),
     blue(channelToByte(color.blue)), alpha(channelToByte(color.alpha))
{
}

ColorF::ColorF(const ColorI& color)
   : red(color.red * kByteToUnit), green(color.green * kByteToUnit),
     blue(color.blue * kByteToUnit), alpha(color.alpha * kByteToUnit)
{
}

void ColorF::clamp()
{
   red = clampF32(red, 0.0f, 1.0f);
   green = clampF32(green, 0.0f, 1.0f);
   blue = clampF32(blue, 0.0f, 1.0f);
   alpha = clampF32(alpha, 0.0f, 1.0f);
}
