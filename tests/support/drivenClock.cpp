// The clock the tests drive by hand.
#include "support/drivenClock.h"

#include "platform/platform.h"

#include <atomic>

namespace
{
// Holds the driven time and the read count in process-wide atomics, because the clock source is a
// plain function without an object. The count carries over between DrivenClock objects until
// resetReads.
std::atomic<U64> gDrivenNanoseconds{0};
std::atomic<U32> gDrivenReads{0};

U64 drivenNanoseconds()
{
   ++gDrivenReads;
   return gDrivenNanoseconds.load();
}
} // namespace

DrivenClock::DrivenClock(U64 startMs)
{
   // Set before the source is installed, so the first read already gives startMs.
   setMs(startMs);
   Platform::setClockSource(drivenNanoseconds);
}

DrivenClock::~DrivenClock()
{
   Platform::setClockSource(nullptr);
}

void DrivenClock::setMs(U64 ms)
{
   gDrivenNanoseconds.store(ms * 1000000ull);
}

U64 DrivenClock::nowMs() const
{
   return gDrivenNanoseconds.load() / 1000000ull;
}

U32 DrivenClock::reads() const
{
   return gDrivenReads.load();
}

void DrivenClock::resetReads()
{
   gDrivenReads.store(0);
}
