// The mod name of a path: the first folder below the main-script folder.
#include "console/console.h"

#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <string>

namespace Con
{
StringEntry modNameFromPath(const char* path)
{
   if (!path || !*path)
      return nullptr;
   const char* rest = path;
   if (Platform::isAbsolutePath(path))
   {
      const char* folder = Platform::getMainScriptDirectory();
      const size_t folderLength = stringLength(folder);
      if (compareStringNoCaseN(path, folder, folderLength) != 0)
         return nullptr;
      rest = path + folderLength;
      // The folder must end where the path has a '/': "/game2" is not inside "/game".
      if (folderLength && folder[folderLength - 1] != '/')
      {
         if (*rest != '/')
            return nullptr;
         ++rest;
      }
   }
   const char* slash = findChar(rest, '/');
   if (!slash)
      return nullptr;
   // Paths keep their spelling.
   return StringTable::intern(std::string(rest, size_t(slash - rest)).c_str(), true);
}
} // namespace Con
