// The on-disk spelling of a path, for records that must name a file the way
// the disk does, and the real path behind its links, for checks that must
// know where a file really lies.
#include "platform/platformPaths.h"
#include "platformLinux/pathCase.h"

#include <climits>
#include <cstdlib>

namespace Platform
{
std::string getOnDiskSpelling(const char* path)
{
   return path ? PathCase::resolve(path) : std::string();
}

std::string getRealPath(const char* path)
{
   if (!path || !*path)
      return std::string();
   char real[PATH_MAX];
   if (!PathCase::withFallback(path, [&](const char* candidate) { return realpath(candidate, real) != nullptr; }))
      return std::string();
   return real;
}
} // namespace Platform
