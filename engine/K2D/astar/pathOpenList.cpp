// The open list's heap: moving an entry up on push and down on pop.
#include "K2D/astar/pathOpenList.h"

#include "platform/platformAssert.h"

// Keeps the heap in order by moving a gap instead of swapping: push and pop shift entries one
// level and write the travelling entry once its slot is known. The constructor's entry in slot 0
// is what isEmpty and the slot arithmetic count on.
pathOpenList::pathOpenList()
{
   mSlots.reserve(ReservedEntries);
   mSlots.resize(1, pathOpenEntry{0, 0, 0});
}

void pathOpenList::push(const pathOpenEntry& entry)
{
   mSlots.push_back(entry);
   size_t slot = mSlots.size() - 1;
   while (slot > 1 && mSlots[slot / 2].f > entry.f)
   {
      mSlots[slot] = mSlots[slot / 2];
      slot /= 2;
   }
   mSlots[slot] = entry;
}

pathOpenEntry pathOpenList::pop()
{
   AssertFatal(!isEmpty(), "pathOpenList::pop - the list is empty");
   const pathOpenEntry top = mSlots[1];
   const pathOpenEntry moving = mSlots.back();
   mSlots.pop_back();
   const size_t count = mSlots.size() - 1;
   size_t slot = 1;
   while (2 * slot <= count)
   {
      size_t child = 2 * slot;
      if (child + 1 <= count && mSlots[child + 1].f < mSlots[child].f)
         ++child;
      if (!(mSlots[child].f < moving.f))
         break;
      mSlots[slot] = mSlots[child];
      slot = child;
   }
   // Popping the only entry leaves slot 1 outside the vector, so nothing may be written back.
   if (count > 0)
      mSlots[slot] = moving;
   return top;
}
