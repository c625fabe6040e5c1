// FpsCounter: smooths the real and virtual frame durations and publishes
// their inverses as "$fps::real" and "$fps::virtual" about every 0.75 s.
#pragma once

#include "platform/types.h"

class FpsCounter
{
public:
   FpsCounter();

   void reset();
   // Once per time step; the first call resets.
   void update();

private:
   F32 mRealAtReset;
   F32 mVirtualAtReset;
   F32 mNextPublication;
   F32 mLastReal;
   F32 mLastVirtual;
   F32 mSmoothedReal;
   F32 mSmoothedVirtual;
   U32 mFrameCount;
   bool mInitialized;
};
