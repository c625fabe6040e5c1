// Frame measurement in milliseconds with the fraction carried over.
#include "game/winTimer.h"

#include "platform/platform.h"

#include <cmath>

WinTimer::WinTimer()
   : mStart(Platform::getMonotonicNanoseconds()), mCurrent(mStart), mCarriedFraction(0), mNewFraction(0)
{
}

U32 WinTimer::getElapsedMs()
{
   mCurrent = Platform::getMonotonicNanoseconds();
   const F64 exact = F64(mCurrent - mStart) / 1000000.0 + mCarriedFraction;
   const F64 whole = std::floor(exact);
   mNewFraction = exact - whole;
   // Beyond 49 days a frame can't be told apart from a shorter one anyway.
   return whole >= 4294967295.0 ? 0xffffffffu : U32(whole);
}

void WinTimer::restart()
{
   mStart = mCurrent;
   mCarriedFraction = mNewFraction;
}
