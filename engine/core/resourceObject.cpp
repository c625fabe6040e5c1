// The resource manager's per-file records.
#include "core/resourceObject.h"

#include "core/resourceInstance.h"
#include "platform/platformPaths.h"

#include <ctime>

namespace
{
// A DOS date and time (local time) as nanoseconds since the epoch.
bool dosTimeToNanoseconds(U16 date, U16 time, U64* out)
{
   std::tm parts{};
   // DOS years count from 1980 and tm_year from 1900, hence the 80. The date 0x5821 gives 44 + 80
   // = 124 (2024), month 1 and day 1.
   parts.tm_year = 80 + (date >> 9);
   parts.tm_mon = ((date >> 5) & 0x0F) - 1;
   parts.tm_mday = date & 0x1F;
   parts.tm_hour = time >> 11;
   parts.tm_min = (time >> 5) & 0x3F;
   // Seconds are stored halved to fit five bits, so odd seconds are lost.
   parts.tm_sec = (time & 0x1F) * 2;
   // Lets mktime work out whether daylight saving applied at that local time.
   parts.tm_isdst = -1;
   const std::time_t seconds = std::mktime(&parts);
   if (seconds == std::time_t(-1) || seconds < 0)
      return false;
   *out = U64(seconds) * 1000000000ull;
   return true;
}
} // namespace

ResourceObject::ResourceObject()
{
}

ResourceObject::~ResourceObject()
{
   delete instance;
}

std::string ResourceObject::getFullPath() const
{
   std::string full = diskPath ? diskPath : "";
   // A directory that already ends in '/' gets no second one; an empty directory gives "/name".
   if (full.empty() || full.back() != '/')
      full += '/';
   full += diskName ? diskName : "";
   return full;
}

bool ResourceObject::queryFileTimes(U64* creationTime, U64* modificationTime) const
{
   if (isZipEntry() && entry)
   {
      U64 time = 0;
      if (!dosTimeToNanoseconds(entry->modDate, entry->modTime, &time))
         return false;
      // The archive entry has one time, which serves for both; either pointer may be null.
      if (creationTime)
         *creationTime = time;
      if (modificationTime)
         *modificationTime = time;
      return true;
   }
   if (!diskPath || !diskName)
      return false;
   return Platform::getFileTimes(getFullPath().c_str(), creationTime, modificationTime);
}
