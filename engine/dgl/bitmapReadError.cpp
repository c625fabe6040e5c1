// The error line of a refused image file.
#include "dgl/bitmapReadError.h"

#include "console/console.h"
#include "platform/platformString.h"

#include <cstdarg>

bool refuseBitmapFile(const char* reader, const char* reasonFormat, ...)
{
   char reason[256];
   va_list arguments;
   va_start(arguments, reasonFormat);
   formatStringV(reason, sizeof(reason), reasonFormat, arguments);
   va_end(arguments);
   Con::printError("GBitmap::%s - %s.", reader, reason);
   return false;
}
