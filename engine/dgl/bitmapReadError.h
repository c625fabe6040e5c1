// The one error line a refused image file gets: "GBitmap::<reader> - <reason>.".
#pragma once

#include "platform/types.h"

// Prints the line and answers false, for `return refuseBitmapFile(...)`.
bool refuseBitmapFile(const char* reader, const char* reasonFormat, ...) KORVAL_PRINTF(2, 3);
