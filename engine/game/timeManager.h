// TimeManager: paces the frames. It sleeps out what is left of the frame
// interval, and while nothing is drawn, until something is next due (waking
// early for input), then posts the frame's time event with the milliseconds
// since the previous one. A frame that draws comes no sooner than the display
// shows the one before.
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
   // displayFrameMs: while a window draws, how long the display shows a frame
   // (0 when the swap waits for the display itself). Input that ends the wait
   // sooner is handled by the loop, which comes back for the rest: no time
   // event, so nothing is drawn before the display can show it.
   void process(GameInterface& game, void (*wait)(U32 ms), U32 nextDueMs, U32 displayFrameMs = 0);

private:
   WinTimer mTimer;
};
