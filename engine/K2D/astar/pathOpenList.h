// pathOpenList: the A* search's open list, a binary min-heap of cells keyed
// by f, stored from slot 1 (the children of slot k are 2k and 2k + 1). An
// entry moves only past a strictly greater f, so of equal keys the one
// already higher in the heap comes off first; entries are never updated in
// place, so a cell may be listed more than once.
#pragma once

#include "platform/types.h"

#include <vector>

struct pathOpenEntry
{
   F32 x;
   F32 y;
   F32 f;
};

class pathOpenList
{
public:
   // Room for this many entries before the storage grows.
   static constexpr U32 ReservedEntries = 1025;

   pathOpenList();

   void clear() { mSlots.resize(1); }
   bool isEmpty() const { return mSlots.size() <= 1; }
   U32 count() const { return U32(mSlots.size() - 1); }
   void push(const pathOpenEntry& entry);
   // The entry with the smallest f; the list must not be empty.
   pathOpenEntry pop();
   // Slot 1 upwards, in heap order.
   const pathOpenEntry& at(U32 slot) const { return mSlots[slot]; }

private:
   // Slot 0 stays unused.
   std::vector<pathOpenEntry> mSlots;
};
