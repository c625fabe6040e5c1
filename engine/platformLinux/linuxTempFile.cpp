// Temporary files that belong to their caller: created exclusively, mode 0600,
// never through a name or link that someone else planted.
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <time.h>
#include <unistd.h>

namespace
{
U32 clockMilliseconds()
{
   timespec now;
   clock_gettime(CLOCK_MONOTONIC, &now);
   return U32(U64(now.tv_sec) * 1000u + U64(now.tv_nsec) / 1000000u);
}

F32 platformDraw()
{
   return Platform::randomUnit();
}

const Platform::TempNameInputs kSystemInputs = {clockMilliseconds, platformDraw};
const Platform::TempNameInputs* gInputs = &kSystemInputs;

// A new file of its own under a fresh name; -1 when none could be made.
int createUniqueFile(std::string& name)
{
   const std::string folder = Platform::getTempDirectory();
   // Enough draws to get past any number of planted names; a folder that
   // refuses every name fails with its own error long before.
   for (int attempt = 0; attempt < 4096; ++attempt)
   {
      char candidate[64];
      formatString(candidate, sizeof(candidate), "/kvb.%08x.%02x.tmp", gInputs->tickMilliseconds(),
                   U32(255.0f * gInputs->unitDraw()));
      name = folder + candidate;
      const int descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (descriptor >= 0)
         return descriptor;
      if (errno != EEXIST)
         return -1;
   }
   return -1;
}
} // namespace

namespace Platform
{
void setTempNameInputs(const TempNameInputs* inputs)
{
   gInputs = inputs ? inputs : &kSystemInputs;
}

StringEntry makeTempFileName()
{
   std::string name;
   const int descriptor = createUniqueFile(name);
   if (descriptor < 0)
      return nullptr;
   close(descriptor);
   return StringTable::intern(name.c_str(), true);
}

StringEntry createTempFile(File& file)
{
   std::string name;
   const int descriptor = createUniqueFile(name);
   if (descriptor < 0)
      return nullptr;
   file.adopt(descriptor, File::FileRead | File::FileWrite);
   return StringTable::intern(name.c_str(), true);
}
} // namespace Platform
