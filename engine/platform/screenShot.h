// Screenshots: the frame just drawn, read from the back buffer (pack
// alignment 1) and written as PNG, or as JPEG when the format is "JPEG".
#pragma once

#include "math/point2.h"

// Writes the extent's pixels; prints "Failed to open file '%s'." when the
// file can't be made.
void writeScreenShot(const char* fileName, const char* format, Point2I extent);
