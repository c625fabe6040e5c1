// The paths of effect and emitter files as scripts name them: a file to read
// is found beside the running script, a file to write under the game's
// folders. A name that can't be expanded is used as it stands when it fits.
#pragma once

#include "console/scriptPaths.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platformString.h"

#include <cstring>

// Opens a file to read as scripts name it; null when it can't be opened. The
// expanded path is left in path for messages.
inline Stream* k2dParticleOpenRead(char (&path)[1024], const char* fileName)
{
   if (!Con::expandRelativeFilename(path, sizeof(path), fileName))
      path[0] = 0;
   if (!path[0] && std::strlen(fileName) < sizeof(path))
      copyString(path, fileName);
   return path[0] ? ResManager::openReadStream(path) : nullptr;
}

// Opens a file to write as scripts name it, under the game's writable
// folders; the expanded path is left in path for messages.
inline bool k2dParticleOpenWrite(FileStream& stream, char (&path)[1024], const char* fileName)
{
   expandScriptFilename(path, sizeof(path), fileName);
   if (!path[0] && std::strlen(fileName) < sizeof(path))
      copyString(path, fileName);
   return path[0] && ResManager::openForWriting(stream, path);
}
