// Gamma ramp arithmetic in 32-bit floats, as the device reads and writes it.
#include "platform/gammaRamp.h"

#include "platform/glContext.h"

#include <cmath>

namespace GammaRamp
{
bool exponentOf(const U16* red, F32& gamma)
{
   F32 sum = 0.0f;
   S32 counted = 0;
   for (S32 i = 1; i < 256; ++i)
   {
      if (red[i] == 0 || red[i] == 65535)
         continue;
      sum += std::log(F32(red[i]) / 65535.0f) / std::log(F32(i) / 256.0f);
      ++counted;
   }
   // A ramp of only black and white says nothing about its curve.
   if (counted == 0)
      return false;
   gamma = sum / F32(counted);
   return true;
}

void powerRamp(F32 gamma, U16* ramp)
{
   for (S32 i = 0; i < 256; ++i)
      ramp[i] = U16(65535.0f * std::pow(F32(i) / 256.0f, gamma));
}

bool readGammaCorrection(GlContext& context, F32& gamma)
{
   U16 red[256], green[256], blue[256];
   return context.readGammaRamp(red, green, blue) && exponentOf(red, gamma);
}

bool applyGammaCorrection(GlContext& context, F32 gamma)
{
   U16 ramp[256];
   powerRamp(gamma, ramp);
   return context.writeGammaRamp(ramp, ramp, ramp);
}
} // namespace GammaRamp
