// The pixels the drawing tests read back from the window, as RGBA bytes, and
// the plain colours they look for.
#pragma once

#include "math/color.h"
#include "platform/types.h"

#include <vector>

using Pixel = std::vector<U8>;

const Pixel Black{0, 0, 0, 255};
const Pixel White{255, 255, 255, 255};
const Pixel Grey{128, 128, 128, 255};
const Pixel Red{255, 0, 0, 255};
const Pixel Green{0, 255, 0, 255};
const Pixel Blue{0, 0, 255, 255};
const Pixel Yellow{255, 255, 0, 255};
const Pixel Cyan{0, 255, 255, 255};
const Pixel Magenta{255, 0, 255, 255};

// A colour as the window shows it drawn opaque.
inline Pixel pixelOf(const ColorI& colour)
{
   return Pixel{colour.red, colour.green, colour.blue, 255};
}
