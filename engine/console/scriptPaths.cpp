// Expanding the "./" and "~/" prefixes of script file names against the name
// of the running code block.
#include "console/scriptPaths.h"

#include "console/codeBlock.h"
#include "console/console.h"
#include "platform/platformString.h"

namespace Con
{
bool expandRelativeFilename(char* out, U32 size, const char* name)
{
   if (size)
      out[0] = 0;
   const size_t nameLength = stringLength(name);
   const char* running = CodeBlock::runningBlockName();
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
