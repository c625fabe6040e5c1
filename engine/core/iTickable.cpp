// The global list of fixed-tick objects and the tick clock that steps them.
#include "core/iTickable.h"

#include "core/tVector.h"

namespace
{
U32 gLastTickTime = 0;
U32 gLastTime = 0;
U32 gLastDelta = 0;

// Passes under way; while there are any, leaving objects leave a hole in
// place, so positions stay put for the walk.
U32 gPassDepth = 0;
bool gHasHoles = false;

// Made on first use and kept to the end of the process: objects may still
// leave it during static destruction.
Vector<ITickable*>& tickables()
{
   static Vector<ITickable*>* list = new Vector<ITickable*>;
   return *list;
}

// Walks the list by position, reading its length anew each step, so objects
// made by a callback join the walk.
template <class Visit>
void forEachTickable(Visit visit)
{
   Vector<ITickable*>& list = tickables();
   ++gPassDepth;
   for (U32 i = 0; i < list.count(); ++i)
      if (ITickable* object = list[i])
         visit(object);
   --gPassDepth;
}

void closeHoles()
{
   Vector<ITickable*>& list = tickables();
   U32 kept = 0;
   for (U32 i = 0; i < list.count(); ++i)
      if (list[i])
         list[kept++] = list[i];
   list.setCount(kept);
   gHasHoles = false;
}
} // namespace

ITickable::ITickable() : mProcessTicks(true)
{
   tickables().pushBack(this);
}

ITickable::~ITickable()
{
   Vector<ITickable*>& list = tickables();
   const S32 index = list.findIndex(this);
   if (index < 0)
      return;
   if (gPassDepth > 0)
   {
      list[U32(index)] = nullptr;
      gHasHoles = true;
   }
   else
      list.eraseAt(U32(index));
}

bool ITickable::stepAll(U32 elapsedMs)
{
   const U32 targetTime = gLastTime + elapsedMs;
   const U32 targetTick = (targetTime + (TickMs - 1)) & ~(TickMs - 1);
   const U32 tickCount = (targetTick - gLastTickTime) / TickMs;

   // A tick that runs frames of its own (a modal menu) steps the clock past
   // this step's target: the step then has no ticks left to run.
   while (S32(targetTick - gLastTickTime) > 0)
   {
      forEachTickable([](ITickable* object) {
         if (object->getProcessTicks())
            object->processTick();
      });
      gLastTickTime += TickMs;
   }

   gLastDelta = (TickMs - (targetTime & (TickMs - 1))) & (TickMs - 1);
   const F32 fraction = F32(gLastDelta) / F32(TickMs);
   forEachTickable([fraction](ITickable* object) {
      if (object->getProcessTicks())
         object->interpolateTick(fraction);
   });

   const F32 seconds = F32(elapsedMs) / 1000.0f;
   forEachTickable([seconds](ITickable* object) { object->advanceElapsed(seconds); });

   if (S32(targetTime - gLastTime) > 0)
      gLastTime = targetTime;
   if (gHasHoles && gPassDepth == 0)
      closeHoles();
   return tickCount != 0;
}

void ITickable::resetTickState()
{
   gLastTickTime = 0;
   gLastTime = 0;
   gLastDelta = 0;
}
