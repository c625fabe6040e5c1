// Frame pacing and the time event.
#include "game/timeManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"

namespace
{
S32 gProcessInterval = 0;
S32 gBackgroundSleepTime = 25;
} // namespace

void TimeManager::bindPreferences()
{
   Con::bindVariable("Pref::timeManagerProcessInterval", TypeS32, &gProcessInterval);
   Con::bindVariable("Pref::backgroundSleepTime", TypeS32, &gBackgroundSleepTime);
}

void TimeManager::process(GameInterface& game, void (*wait)(U32 ms), U32 nextDueMs, U32 displayFrameMs)
{
   // A zero or negative setting means no minimum. Testing the sign first keeps a negative interval
   // from turning into a huge U32.
   const S32 interval = game.services().display().isInBackground() ? gBackgroundSleepTime : gProcessInterval;
   const U32 elapsed = mTimer.getElapsedMs();
   U32 waitMs = interval > 0 && elapsed < U32(interval) ? U32(interval) - elapsed : 0;
   // The longest wait wins: with an interval of 12, a display frame of 17 and 10 ms elapsed, 2
   // becomes 7.
   if (elapsed < displayFrameMs && displayFrameMs - elapsed > waitMs)
      waitMs = displayFrameMs - elapsed;
   if (nextDueMs > elapsed)
   {
      const U32 idleMs = nextDueMs - elapsed < MaxIdleWaitMs ? nextDueMs - elapsed : MaxIdleWaitMs;
      if (idleMs > waitMs)
         waitMs = idleMs;
   }
   if (waitMs > 0)
      wait(waitMs);

   // Measured again, as input may have cut the wait short. Returning without a restart lets the
   // same frame go on counting.
   const U32 frame = mTimer.getElapsedMs();
   if (frame < displayFrameMs)
      return;
   // Restarts from the reading just taken, so the time posted and the next frame's start agree.
   mTimer.restart();
   game.postEvent(makeTimeEvent(frame));
}
