// A clock the test drives: while a DrivenClock lives, the engine's clocks
// read the time the test sets, from any thread.
#pragma once

#include "platform/types.h"

class DrivenClock
{
public:
   explicit DrivenClock(U64 startMs = 1000);
   ~DrivenClock();
   DrivenClock(const DrivenClock&) = delete;
   DrivenClock& operator=(const DrivenClock&) = delete;

   void setMs(U64 ms);
   void advanceMs(U64 ms) { setMs(nowMs() + ms); }
   U64 nowMs() const;
   // How often the engine read the clock since the count was last reset.
   U32 reads() const;
   void resetReads();
};
