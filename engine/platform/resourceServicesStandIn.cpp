// The resource manager as the program has it so far: files are opened by path
// through the file layer, so there is nothing to start, scan or register.
#include "platform/resourceServices.h"

namespace ResManager
{
void startUp()
{
}

void closeDown()
{
}

bool exists()
{
   return false;
}

void purgeUnlocked()
{
}

void setWritableDirectories(const char*)
{
}

void addSearchPath(const char*, bool)
{
}

void setAccessLogging(bool)
{
}
} // namespace ResManager

void registerBitmapResourceTypes()
{
}

void registerFontResourceType()
{
}

void registerShapeResourceType()
{
}
