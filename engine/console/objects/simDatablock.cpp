// Datablocks: their id range, their modification numbers and their place in
// "DataBlockGroup" (the script function that deletes them all is in simDatablockBindings.cpp).
#include "console/objects/simDatablock.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

DEFINE_SCRIPT_CLASS_IN_GROUPS(SimDataBlock, 1, AbstractClassRep::DataBlockClass);

namespace
{
U32 gModificationCounter = 0;
SimId gNextDataBlockId = SimDataBlock::FirstId;
} // namespace

SimDataBlock::SimDataBlock() : SimObject(0)
{
}

bool SimDataBlock::assignId()
{
   if (isDataBlockId(getId()))
      return true;
   // Past the end of the range a datablock would take the ids of messages
   // and objects, and fall outside "DataBlockGroup".
   while (gNextDataBlockId <= LastId && Sim::findObjectById(gNextDataBlockId))
      ++gNextDataBlockId;
   if (gNextDataBlockId > LastId)
   {
      Con::printError("SimDataBlock::assignId - no datablock id left (3-1026).");
      return false;
   }
   setId(gNextDataBlockId++);
   return true;
}

bool SimDataBlock::onAdd()
{
   // Registered without assignId, a datablock still ends up in its range.
   if (!assignId() || !Parent::onAdd())
      return false;
   mModificationNumber = ++gModificationCounter;
   if (SimGroup* group = Sim::dataBlockGroup())
      group->addObject(this);
   return true;
}

void SimDataBlock::onFieldModified(StringEntry fieldName, const char* value)
{
   mModificationNumber = gModificationCounter++;
}

void SimDataBlock::deleteAll()
{
   if (SimGroup* group = Sim::dataBlockGroup())
   {
      // A datablock's deletion may run script: walk the ids as they were.
      Vector<SimId> ids;
      ids.setCount(group->count());
      for (U32 i = 0; i < group->count(); ++i)
         ids[i] = group->at(i)->getId();
      for (U32 i = ids.count(); i-- > 0;)
      {
         SimObject* member = Sim::findObjectById(ids[i]);
         if (member && member->getGroup() == Sim::dataBlockGroup())
            member->deleteSelf();
      }
   }
   gModificationCounter = 0;
   gNextDataBlockId = FirstId;
}
