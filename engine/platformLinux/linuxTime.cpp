// The platform's clocks on Linux: the monotonic clock every timer reads
// (counted from the start of the process), the virtual clock, sleeping, the
// calendar clock and local time.
#include "platform/platform.h"

#include <cerrno>
#include <ctime>

namespace
{
U64 readMonotonic()
{
   timespec now;
   clock_gettime(CLOCK_MONOTONIC, &now);
   return U64(now.tv_sec) * 1000000000ull + U64(now.tv_nsec);
}

// Taken at the first reading (during static start-up, by the frame timer),
// so the process's clocks begin near 0 and millisecond counts stay far from
// their wrap.
U64 sinceProcessStart()
{
   static const U64 processStart = readMonotonic();
   return readMonotonic() - processStart;
}

Platform::ClockSource gClockSource = sinceProcessStart;
Platform::Sleeper gSleeper = nullptr;
U32 gVirtualTime = 0;
} // namespace

namespace Platform
{
void setClockSource(ClockSource source)
{
   gClockSource = source ? source : sinceProcessStart;
}

U64 getMonotonicNanoseconds()
{
   return gClockSource();
}

U32 getRealMilliseconds()
{
   return U32(getMonotonicNanoseconds() / 1000000ull);
}

U32 virtualTimeMs()
{
   return gVirtualTime;
}

void advanceVirtualTime(U32 ms)
{
   gVirtualTime += ms;
}

void resetVirtualTime()
{
   gVirtualTime = 0;
}

void setSleeper(Sleeper sleeper)
{
   gSleeper = sleeper;
}

void sleepMs(U32 ms)
{
   if (gSleeper)
   {
      gSleeper(ms);
      return;
   }
   timespec left = {time_t(ms / 1000), long(ms % 1000) * 1000000L};
   while (nanosleep(&left, &left) != 0 && errno == EINTR)
   {
   }
}

U32 currentEpochSeconds()
{
   return U32(U64(time(nullptr)));
}

void readLocalTime(LocalTime& result)
{
   const time_t now = time(nullptr);
   tm local;
   localtime_r(&now, &local);
   result.sec = U8(local.tm_sec);
   result.min = U8(local.tm_min);
   result.hour = U8(local.tm_hour);
   result.month = U8(local.tm_mon);
   result.monthday = U8(local.tm_mday);
   result.weekday = U8(local.tm_wday);
   result.year = U16(local.tm_year);
   result.yearday = U16(local.tm_yday);
   result.isdst = local.tm_isdst > 0;
}
} // namespace Platform
