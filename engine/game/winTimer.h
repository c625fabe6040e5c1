// WinTimer: the frame clock (the name is kept; nothing here is Windows). It
// measures each frame in whole milliseconds on the platform's monotonic clock,
// carrying the fraction below a millisecond into the next frame, so no time is
// lost however short the frames are.
#pragma once

#include "platform/types.h"

class WinTimer
{
public:
   // Starts measuring now.
   WinTimer();

   // Whole milliseconds since the start, the carried fraction included; the
   // fraction left over is kept for restart.
   U32 getElapsedMs();
   // Measures from the last reading on, carrying its fraction.
   void restart();

private:
   U64 mStart;
   U64 mCurrent;
   F64 mCarriedFraction;
   F64 mNewFraction;
};
