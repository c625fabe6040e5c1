// The sample game for the display cases that run it whole: a scratch copy of
// example/ as the build left it, and its F12 screenshots read back.
#pragma once

#include "dgl/gBitmap.h"
#include "math/rect.h"
#include "support/scratchFolder.h"

#include <string>

// example/ with its media, without compiled scripts or screenshots of
// earlier runs.
void copyExample(const ScratchFolder& folder);

// A screenshot of the 800 x 600 window.
bool readShot(const std::string& path, GBitmap& shot);

// How many pixels of the area are within the tolerance of the colour.
U32 countNear(const GBitmap& shot, const RectI& area, const ColorI& colour, S32 tolerance);
