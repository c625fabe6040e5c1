// The OpenGL device's gamma: the exponent read back from the window's ramp
// and the power ramp written for an exponent, through the GL context.
#pragma once

#include "platform/types.h"

class GlContext;

namespace GammaRamp
{
// The average exponent of the red table's entries other than 0 and 65535;
// false when there is no ramp or no entry to average.
bool exponentOf(const U16* red, F32& gamma);
// Entry i is 65535 × (i / 256) raised to gamma, truncated.
void powerRamp(F32 gamma, U16* ramp);

bool readGammaCorrection(GlContext& context, F32& gamma);
// The same table for red, green and blue; false when the display refuses it.
bool applyGammaCorrection(GlContext& context, F32 gamma);
} // namespace GammaRamp
