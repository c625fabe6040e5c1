// The screenshot writer: the frame just drawn, read from the back buffer of
// the current GL context, written as PNG, or as JPEG when the format is
// exactly "JPEG", to the file a script's name writes (console/scriptFileNames.h).
#pragma once

#include "math/point2.h"

namespace ScreenShot
{
// Prints one line naming the file and why, and makes no file, when the name
// may not be written.
void write(const char* fileName, const char* format, Point2I extent);
} // namespace ScreenShot
