// Filling the excluded-folder list from the game's preference
// ("Pref::ResourceManager::excludedDirectories", ';'-separated names).
#include "platform/platformPaths.h"

#include "core/resManager.h"

#include <string>

namespace Platform
{
void loadExcludedDirectories()
{
   const std::string list = ResManager::excludedDirectories();
   size_t start = 0;
   while (start <= list.size())
   {
      size_t end = list.find(';', start);
      if (end == std::string::npos)
         end = list.size();
      if (end > start)
         addExcludedDirectory(list.substr(start, end - start).c_str());
      start = end + 1;
   }
}
} // namespace Platform
