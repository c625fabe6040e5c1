// The writable folders are the resource manager's to set; until it is there,
// the working directory (and below) and the per-user folder are writable, as
// when a game sets none.
#include "platform/scriptWritablePath.h"

#include "platform/platformPaths.h"

#include <cstring>
#include <string>

namespace
{
bool hasParentSegment(const char* path)
{
   for (const char* segment = path; segment;)
   {
      if (segment[0] == '.' && segment[1] == '.' && (segment[2] == 0 || segment[2] == '/' || segment[2] == '\\'))
         return true;
      const char* next = std::strpbrk(segment, "/\\");
      segment = next ? next + 1 : nullptr;
   }
   return false;
}

bool isUnderFolder(const std::string& path, const char* folder)
{
   if (!folder || !*folder)
      return false;
   std::string prefix(folder);
   if (prefix.back() != '/')
      prefix += '/';
   return path.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

bool isScriptWritablePath(const char* path)
{
   if (!path || !*path || hasParentSegment(path))
      return false;
   std::string full(path);
   full.resize(full.size() + 4096);
   if (!*Platform::resolveFullPath(path, &full[0], U32(full.size())))
      return false;
   full.resize(std::strlen(full.c_str()));
   return isUnderFolder(full, Platform::getWorkingDirectory()) || isUnderFolder(full, getPrefsPath(nullptr));
}
