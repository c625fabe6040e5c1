// ITickable: objects advanced in fixed 32 ms ticks (scene graphs, scene
// windows, animated GUI controls). Every one joins a global list when it is
// made; once per time step stepAll runs the ticks the elapsed time crosses,
// then tells each object where the present lies between ticks and how much
// real time passed. Simulation therefore runs at a fixed rate whatever the
// frame rate, and drawing interpolates.
#pragma once

#include "platform/types.h"

class ITickable
{
public:
   static const U32 TickMs = 32;

   ITickable();
   virtual ~ITickable();

   ITickable(const ITickable&) = delete;
   ITickable& operator=(const ITickable&) = delete;

   // Where the present lies between ticks: 0 exactly on a tick, towards 1
   // just after one.
   virtual void interpolateTick(F32 fraction) = 0;
   // One fixed step.
   virtual void processTick() = 0;
   // Real time that passed in this call of stepAll.
   virtual void advanceElapsed(F32 seconds) = 0;

   // Objects not processing take no ticks and no interpolation, but still
   // hear about elapsed time.
   virtual bool getProcessTicks() const { return mProcessTicks; }
   virtual void setProcessTicks(bool processTicks) { mProcessTicks = processTicks; }

   // Advances every object, in the order they were made; true when at least
   // one tick ran. Objects made during a pass are visited in that pass; one
   // destroyed during a pass is not visited again, and no other is skipped.
   static bool stepAll(U32 elapsedMs);

   // Puts the tick clock back to 0, as at the start of the process (tests).
   static void resetTickState();

private:
   bool mProcessTicks;
};
