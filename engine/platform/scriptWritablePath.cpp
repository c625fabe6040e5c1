// Writes that scripts ask for keep to the resource manager's writable folders.
#include "platform/scriptWritablePath.h"

#include "core/resManager.h"

bool isScriptWritablePath(const char* path)
{
   return ResManager::isWritablePath(path);
}
