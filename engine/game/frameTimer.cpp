// Frame measurement in milliseconds with the fraction carried over.
#include "game/frameTimer.h"

#include "platform/platform.h"

#include <cmath>

FrameTimer::FrameTimer()
   : mStart(Platform::getMonotonicNanoseconds()), mCurrent(mStart), mCarriedFraction(0), mNewFraction(0)
{
}

U32 FrameTimer::getElapsedMs()
{
   mCurrent = Platform::getMonotonicNanoseconds();
   const F64 exact = F64(mCurrent - mStart) / 1000000.0 + mCarriedFraction;
   const F64 whole = std::floor(exact);
   mNewFraction = exact - whole;
   // Beyond 49 days a frame can't be told apart from a shorter one anyway.
   return whole >= 4294967295.0 ? 0xffffffffu : U32(whole);
}

void FrameTimer::restart()
{
   mStart = mCurrent;
   mCarriedFraction = mNewFraction;
}
