// The per-user path: application data / company / product / file.
#include "platform/platformPaths.h"

#include "platform/logSink.h"
#include "platform/platformString.h"
#include "platform/settings.h"

#include <string>

namespace
{
const char* nameOrDefault(const char* setting, const char* fallback)
{
   const char* value = Settings::readText(setting);
   return *value ? value : fallback;
}
} // namespace

StringEntry getPrefsPath(const char* fileName)
{
   if (fileName && (findSubstring(fileName, "..") || findSubstring(fileName, "./") || findSubstring(fileName, "~/")))
   {
      Log::error("getPrefsPath - Filename (%s) cannot be relative.", fileName);
      return nullptr;
   }
   // Without a per-user folder the path would start at the root of the disk.
   const char* appData = Platform::getAppDataDirectory();
   if (!appData || !*appData)
      return nullptr;

   std::string path = std::string(appData) + "/" + nameOrDefault("$Game::CompanyName", "Vantorel") + "/" +
                      nameOrDefault("$Game::ProductName", "Korval Studio");
   if (fileName)
      path += std::string("/") + fileName;
   return StringTable::intern(path.c_str(), true);
}
