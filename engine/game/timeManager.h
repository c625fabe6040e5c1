// TimeManager: paces the frames. It sleeps out what is left of the frame
// interval (waking early for input), then posts the frame's time event with
// the milliseconds since the previous one.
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

   // wait sleeps up to its milliseconds, returning early when input arrives.
   void process(GameInterface& game, void (*wait)(U32 ms));

private:
   WinTimer mTimer;
};
