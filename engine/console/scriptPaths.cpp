// Expanding the "./" and "~/" prefixes of script file names against the name
// of the running code block.
#include "console/scriptPaths.h"

#include "console/console.h"
#include "console/consoleHooks.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <string>

namespace
{
// Path expandos ("^tools/...") name folders; this program defines none, so
// every one is unknown.
const char* findPathExpando(const std::string&)
{
   return nullptr;
}

// The folder of the running script's full path, or none.
std::string runningScriptFolder()
{
   const RunningScript running = Con::runningScript();
   const char* fullPath = running.fullPath;
   if (!running.name || !fullPath)
      return std::string();
   const char* slash = findLastChar(fullPath, '/');
   return slash ? std::string(fullPath, size_t(slash - fullPath)) : std::string();
}

// Length of folder as a leading folder of path (letter case ignored), or 0.
size_t leadingFolderLength(const char* path, const char* folder)
{
   size_t length = stringLength(folder);
   while (length > 1 && folder[length - 1] == '/')
      --length;
   if (length == 0 || compareStringNoCaseN(path, folder, length) != 0)
      return 0;
   return (path[length] == 0 || path[length] == '/' || folder[length - 1] == '/') ? length : 0;
}
} // namespace

namespace Con
{
bool expandRelativeFilename(char* out, U32 size, const char* name)
{
   if (size)
      out[0] = 0;
   const size_t nameLength = stringLength(name);
   const char* running = runningScript().name;
   const bool modRelative = name[0] == '~' && name[1] == '/';
   const bool folderRelative = name[0] == '.' && name[1] == '/';
   if (!running || (!modRelative && !folderRelative))
   {
      if (nameLength >= size)
      {
         printError("Buffer overflow attempting to expand filename: %s", name);
         return false;
      }
      copyMemory(out, name, nameLength + 1);
      return true;
   }

   const char* slash = modRelative ? findChar(running, '/') : findLastChar(running, '/');
   if (!slash)
   {
      printError("Illegal CodeBlock path detected (no mod directory): %s", running);
      return false;
   }
   // The base, then the name from its '/' on: "./x" and "~/x" both give base/x.
   const size_t baseLength = size_t(slash - running);
   if (baseLength + nameLength > size)
   {
      printError("Buffer overflow attempting to expand filename: %s", name);
      return false;
   }
   copyMemory(out, running, baseLength);
   copyMemory(out + baseLength, name + 1, nameLength);
   return true;
}
} // namespace Con

bool expandScriptFilename(char* out, U32 size, const char* name)
{
   std::string base;
   const char* rest = name ? name : "";
   if (rest[0] == '.')
   {
      base = runningScriptFolder();
      if (!base.empty())
      {
         if (rest[1] == '/')
            rest += 2;
         else if (rest[1] != '.')
            rest += 1;
      }
   }
   else if (rest[0] == '^')
   {
      if (const char* slash = findChar(rest, '/'))
      {
         const std::string expando(rest + 1, size_t(slash - rest - 1));
         if (!findPathExpando(expando))
            Con::printError("expandScriptFilename - Ignoring invalid path expando \"%s\"", expando.c_str());
      }
   }
   else if (rest[0] == '~')
   {
      const RunningScript running = Con::runningScript();
      const char* modPath = running.modPath;
      if (running.name && running.fullPath && modPath && *modPath)
      {
         const char* mainFolder = Platform::getMainScriptDirectory();
         std::string absolute(stringLength(modPath) + stringLength(mainFolder) + 4096, '\0');
         Platform::resolveFullPath(modPath, &absolute[0], U32(absolute.size()),
                                   (mainFolder && *mainFolder) ? mainFolder : nullptr);
         base = absolute.c_str();
         rest += rest[1] == '/' ? 2 : 1;
      }
      else if (!findPathExpando("game"))
         Con::printError("expandScriptFilename - ~ expansion failed for mod and ^game when processing '%s'", name);
   }
   Platform::resolveFullPath(rest, out, size, base.empty() ? nullptr : base.c_str());
   return true;
}

bool collapseScriptFilename(char* out, U32 size, const char* path)
{
   if (size == 0)
      return true;
   const char* text = path ? path : "";
   // The "game" and "tools" expandos would come first; none is defined.
   for (const char* folder : {Platform::getWorkingDirectory(), Platform::getMainScriptDirectory()})
   {
      if (!folder || !leadingFolderLength(text, folder))
         continue;
      copyStringN(out, Platform::relativizePath(text, folder), size - 1);
      out[size - 1] = 0;
      return true;
   }
   copyStringN(out, text, size - 1);
   out[size - 1] = 0;
   return true;
}
