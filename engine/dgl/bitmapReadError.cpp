// The error line of a refused image file, and the name it carries.
#include "dgl/bitmapReadError.h"

#include "console/console.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
// One name per thread, so files read at the same time on two threads don't mix up their error
// lines. Only the pointer is kept: the string must outlive the scope that names it.
thread_local const char* tFileName = nullptr;
} // namespace

BitmapFileName::BitmapFileName(const char* name) : mOuter(tFileName)
{
   tFileName = name;
}

BitmapFileName::~BitmapFileName()
{
   tFileName = mOuter;
}

std::string namedBitmapReason(const char* reason)
{
   return tFileName ? std::string(tFileName) + ": " + reason : std::string(reason);
}

bool refuseBitmapFile(const char* reader, const char* reasonFormat, ...)
{
   char reason[256];
   va_list arguments;
   va_start(arguments, reasonFormat);
   formatStringV(reason, sizeof(reason), reasonFormat, arguments);
   va_end(arguments);
   // The reason goes in as an argument, so a percent sign in a file name isn't taken for a format.
   Con::printError("GBitmap::%s - %s.", reader, namedBitmapReason(reason).c_str());
   return false;
}
