// Files as the 2-D objects' script methods name them, by the rule every
// script reader and writer follows (console/scriptFileNames.h). Each opener
// leaves the file's name as scripts know it ("./" and "~/" expanded) in path,
// for its caller's messages and for the objects that remember their file.
#pragma once

#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platformString.h"

#include <string>

// The expanded name in path; false, with path empty, when it doesn't fit (a
// cut name would name another file).
inline bool k2dFileName(char (&path)[1024], const char* fileName)
{
   const std::string name = expandScriptFileName(fileName);
   copyString(path, name.size() < sizeof(path) ? name.c_str() : "");
   return name.size() < sizeof(path);
}

// Null when the file can't be opened; the caller disposes of the stream.
inline Stream* k2dOpenFileToRead(char (&path)[1024], const char* fileName)
{
   if (!k2dFileName(path, fileName) || !path[0])
      return nullptr;
   return ResManager::openReadStream(scriptFileToRead(fileName).c_str());
}

// False after one line naming the file and why; caller names the method.
inline bool k2dOpenFileToWrite(FileStream& stream, char (&path)[1024], const char* fileName, const char* caller)
{
   if (!k2dFileName(path, fileName))
   {
      reportScriptWriteRefusal(caller, fileName, "the name is too long");
      return false;
   }
   return openScriptFileToWrite(stream, fileName, caller);
}
