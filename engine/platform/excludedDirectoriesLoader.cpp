// Filling the excluded-folder list from the game's preference
// ("Pref::ResourceManager::excludedDirectories", ';'-separated names).
#include "platform/platformPaths.h"

#include "core/resManager.h"
#include "core/separatedList.h"

#include <string>

namespace Platform
{
void loadExcludedDirectories()
{
   for (const std::string& name : splitSeparatedList(ResManager::excludedDirectories(), ';'))
      addExcludedDirectory(name.c_str());
}
} // namespace Platform
