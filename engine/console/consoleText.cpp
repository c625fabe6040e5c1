// Text utilities of the console used across the engine: colour-code removal
// and the mod name of a path.
#include "console/console.h"

#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <string>

namespace
{
// The colour codes: 0x01-0x11 without backspace, tab, line feed and carriage return.
bool isColorCode(unsigned char c)
{
   return c >= 0x01 && c <= 0x11 && c != 0x08 && c != 0x09 && c != 0x0A && c != 0x0D;
}
} // namespace

namespace Con
{
void removeColorCodes(char* text)
{
   char* to = text;
   for (const char* from = text; *from; ++from)
   {
      if (!isColorCode(static_cast<unsigned char>(*from)))
         *to++ = *from;
   }
   *to = 0;
}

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
