// Stands in for script path expansion until the resource layer builds it:
// names are taken as they are written.
#include "console/scriptFilename.h"

#include "platform/platformString.h"

namespace Con
{
bool expandRelativeFilename(char* buffer, U32 size, const char* name)
{
   const size_t length = stringLength(name);
   if (size <= length)
      return false;
   copyMemory(buffer, name, length + 1);
   return true;
}
} // namespace Con
