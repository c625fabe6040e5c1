// Expanding script file names into buffers as large as they need.
#include "console/scriptFileNames.h"

#include "console/consoleHooks.h"
#include "console/scriptPaths.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <vector>

std::string expandScriptFileName(const char* name)
{
   if (!name)
      return std::string();
   // The expansion puts at most the running script's name in front.
   const char* running = Con::runningScript().name;
   std::vector<char> out(stringLength(name) + (running ? stringLength(running) : 0) + 2);
   if (!Con::expandRelativeFilename(out.data(), U32(out.size()), name))
      return std::string();
   return out.data();
}

std::string absoluteFileName(const char* name)
{
   if (!name || !*name || Platform::isAbsolutePath(name))
      return name ? name : "";
   std::string path = Platform::getWorkingDirectory();
   if (path.empty() || path.back() != '/')
      path += '/';
   return path + name;
}

StringEntry perUserPath(const std::string& expanded)
{
   return expanded.empty() ? nullptr : getPrefsPath(expanded.c_str());
}

PerUserCopy findPerUserCopy(const std::string& expanded)
{
   const StringEntry path = perUserPath(expanded);
   if (!path || !*path)
      return {PerUserCopy::None, nullptr};
   if (ResManager::hasResource(path))
      return {PerUserCopy::Known, path};
   if (Platform::isRegularFile(path))
      return {PerUserCopy::OnDisk, path};
   return {PerUserCopy::None, nullptr};
}
