// The one error line a refused image file gets: "GBitmap::<reader> -
// <reason>.", and the name of the file being read, which the line carries
// before the reason while a BitmapFileName scope names it.
#pragma once

#include "platform/types.h"

#include <string>

// Names the file the bitmap readers read while it lives, for their error
// lines; scopes nest, the innermost one names the file.
class BitmapFileName
{
public:
   explicit BitmapFileName(const char* name);
   ~BitmapFileName();
   BitmapFileName(const BitmapFileName&) = delete;
   BitmapFileName& operator=(const BitmapFileName&) = delete;

private:
   const char* mOuter;
};

// "<file>: <reason>" while a scope names the file, else the reason alone.
std::string namedBitmapReason(const char* reason);

// Prints the line and answers false, for `return refuseBitmapFile(...)`.
bool refuseBitmapFile(const char* reader, const char* reasonFormat, ...) KORVAL_PRINTF(2, 3);
