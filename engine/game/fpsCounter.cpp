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

// All in seconds.
struct FpsState
{
   F32 realAtReset = 0;
   F32 virtualAtReset = 0;
   F32 nextPublication = 0;
   F32 lastReal = 0;
   F32 lastVirtual = 0;
   F32 smoothedReal = 0;
   F32 smoothedVirtual = 0;
   U32 frameCount = 0;
   bool initialized = false;
} gFps;
} // namespace

void fpsReset()
{
   gFps.realAtReset = realSeconds();
   gFps.virtualAtReset = virtualSeconds();
   gFps.nextPublication = gFps.realAtReset + 0.25f;
   gFps.lastReal = gFps.lastVirtual = 0;
   gFps.smoothedReal = gFps.smoothedVirtual = 0;
   gFps.frameCount = 0;
   gFps.initialized = true;
}

void fpsUpdate()
{
   if (!gFps.initialized)
      fpsReset();
   const F32 real = realSeconds();
   const F32 virt = virtualSeconds();
   ++gFps.frameCount;
   // The first call after a reset has only 0 as its earlier time, so it just records the clocks;
   // measuring here would count the whole time since clock zero as one frame.
   if (gFps.frameCount > 1)
   {
      // The new duration weighs 0.07. The average starts at 0, so steady 0.02 s frames give
      // 0.0014, then about 0.0027, and the rate derived from it falls from far above towards 50.
      gFps.smoothedReal = F32(F64(real - gFps.lastReal) * newWeight + F64(gFps.smoothedReal) * oldWeight);
      gFps.smoothedVirtual = F32(F64(virt - gFps.lastVirtual) * newWeight + F64(gFps.smoothedVirtual) * oldWeight);
   }
   gFps.lastReal = real;
   gFps.lastVirtual = virt;

   // The wait is the 0.25 s stored ahead plus 0.5 s here: after a reset at 10.0 the mark is 10.25,
   // and the first publication comes once the clock passes 10.75.
   if (real - gFps.nextPublication > 0.5f)
   {
      publish("fps::real", gFps.smoothedReal);
      publish("fps::virtual", gFps.smoothedVirtual);
      gFps.nextPublication = real + 0.25f;
   }
}
