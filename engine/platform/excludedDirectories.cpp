// The folder names that directory walks skip.
#include "platform/platformPaths.h"

#include "platform/platformString.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Keeps private copies of the names in one process-wide list, created on first use: adding appends
// a copy, the lookup compares entries in turn until one matches, and clearing frees them all.
std::vector<std::unique_ptr<char[]>>& excludedNames()
{
   static std::vector<std::unique_ptr<char[]>> names;
   return names;
}
} // namespace

namespace Platform
{
void addExcludedDirectory(const char* name)
{
   if (!name)
      return;
   const size_t length = std::strlen(name);
   // The extra byte is for the terminator: "CVS" has length 3 and takes 4.
   std::unique_ptr<char[]> copy(new char[length + 1]);
   std::memcpy(copy.get(), name, length + 1);
   excludedNames().push_back(std::move(copy));
}

bool isExcludedDirectory(const char* name)
{
   if (!name)
      return false;
   for (const auto& excluded : excludedNames())
      if (compareString(excluded.get(), name) == 0)
         return true;
   return false;
}

void clearExcludedDirectories()
{
   excludedNames().clear();
}
} // namespace Platform
