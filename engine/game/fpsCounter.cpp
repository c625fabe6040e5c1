// Frames per second from the smoothed frame durations.
#include "game/fpsCounter.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/platformString.h"

namespace
{
// The weights are the F32 values 0.07 and 0.93, widened.
const F64 newWeight = F64(0.07f);
const F64 oldWeight = F64(0.93f);

F32 realSeconds()
{
   return F32(Platform::getRealMilliseconds()) / 1000.0f;
}

F32 virtualSeconds()
{
   return F32(Platform::virtualTimeMs()) / 1000.0f;
}

void publish(const char* name, F32 smoothedDuration)
{
   char text[32];
   formatString(text, sizeof(text), "%4.1f", F64(1.0f / smoothedDuration));
   Con::writeVariable(name, text);
}
} // namespace

FpsCounter::FpsCounter()
   : mRealAtReset(0), mVirtualAtReset(0), mNextPublication(0), mLastReal(0), mLastVirtual(0), mSmoothedReal(0),
     mSmoothedVirtual(0), mFrameCount(0), mInitialized(false)
{
}

void FpsCounter::reset()
{
   mRealAtReset = realSeconds();
   mVirtualAtReset = virtualSeconds();
   mNextPublication = mRealAtReset + 0.25f;
   mLastReal = mLastVirtual = 0;
   mSmoothedReal = mSmoothedVirtual = 0;
   mFrameCount = 0;
   mInitialized = true;
}

void FpsCounter::update()
{
   if (!mInitialized)
      reset();
   const F32 real = realSeconds();
   const F32 virt = virtualSeconds();
   ++mFrameCount;
   if (mFrameCount > 1)
   {
      mSmoothedReal = F32(F64(real - mLastReal) * newWeight + F64(mSmoothedReal) * oldWeight);
      mSmoothedVirtual = F32(F64(virt - mLastVirtual) * newWeight + F64(mSmoothedVirtual) * oldWeight);
   }
   mLastReal = real;
   mLastVirtual = virt;

   if (real - mNextPublication > 0.5f)
   {
      publish("fps::real", mSmoothedReal);
      publish("fps::virtual", mSmoothedVirtual);
      mNextPublication = real + 0.25f;
   }
}
