// Files as the 2-D objects' script methods name them: a file to read is found
// beside the running script, a file to write under the game's writable
// folders. Each opener leaves the expanded path (empty when the name can't be
// expanded) in path for its caller's messages.
#pragma once

#include "console/scriptPaths.h"
#include "core/fileStream.h"
#include "core/resManager.h"

// Null when the file can't be opened; the caller disposes of the stream.
inline Stream* k2dOpenFileToRead(char (&path)[1024], const char* fileName)
{
   if (!Con::expandRelativeFilename(path, sizeof(path), fileName))
      path[0] = 0;
   return path[0] ? ResManager::openReadStream(path) : nullptr;
}

inline bool k2dOpenFileToWrite(FileStream& stream, char (&path)[1024], const char* fileName)
{
   expandScriptFilename(path, sizeof(path), fileName);
   return path[0] && ResManager::openForWriting(stream, path);
}
