// The on-disk spelling of a path, for records that must name a file the way
// the disk does.
#include "platform/platformPaths.h"
#include "platformLinux/pathCase.h"

namespace Platform
{
std::string getOnDiskSpelling(const char* path)
{
   return path ? PathCase::resolve(path) : std::string();
}
} // namespace Platform
