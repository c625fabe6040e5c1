// TimeManager: paces the frames. It sleeps out what is left of the frame
// interval, and while nothing is drawn, until something is next due (waking
// early for input), then posts the frame's time event with the milliseconds
// since the previous one.
#pragma once

#include "game/winTimer.h"
#include "platform/types.h"

class GameInterface;

class TimeManager
{
public:
   // Binds "$Pref::timeManagerProcessInterval" (the least frame length in ms
   // while the program is in the foreground, 0 at first) and
   // "$Pref::backgroundSleepTime" (the same in the background, 25).
   static void bindPreferences();

   // When nothing is due and no window draws, the next thing is due
   // this many milliseconds after the previous time event.
   static const U32 NothingDue = 0xffffffffu;
   // The longest wait for something due: one fixed tick, so ticking objects
   // and time-outs keep their pace.
   static const U32 MaxIdleWaitMs = 32;

   // wait sleeps up to its milliseconds, returning early when input arrives.
   // nextDueMs: when, counted from the previous time event, something is next
   // due (0 when a window draws or something is due now). While it lies
   // ahead, the frame waits for it, at least 1 ms and at most MaxIdleWaitMs,
   // so an idle game does not spin.
   void process(GameInterface& game, void (*wait)(U32 ms), U32 nextDueMs);

private:
   WinTimer mTimer;
};
