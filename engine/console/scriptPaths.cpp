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
   // The rest of the name after the prefix, left relative to the game's
   // folder: what the prefix means with no script running ("./x" says so
   // itself), and for a script at the game's top (its name has no folder).
   const char* gameRelative = modRelative ? name + 2 : name;
   const char* slash = nullptr;
   if (running && (modRelative || folderRelative))
   {
      // A script outside the game's folder (its name stays absolute) is its
      // own mod.
      slash = modRelative && !Platform::isAbsolutePath(running) ? findChar(running, '/') : findLastChar(running, '/');
      if (!slash)
         gameRelative = name + 2;
   }
   if (!slash)
   {
      const size_t length = stringLength(gameRelative);
      if (length >= size)
      {
         printError("Buffer overflow attempting to expand filename: %s", name);
         return false;
      }
      copyMemory(out, gameRelative, length + 1);
      return true;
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
