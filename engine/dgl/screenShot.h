// The screenshot writer: the frame just drawn, read from the back buffer of
// the current GL context, written as PNG, or as JPEG when the format is
// exactly "JPEG", to a path the writable-folder rule allows.
#pragma once

#include "math/point2.h"

namespace ScreenShot
{
// Prints "Failed to open file '%s'." and makes no file when the path may not
// be written.
void write(const char* fileName, const char* format, Point2I extent);
} // namespace ScreenShot
