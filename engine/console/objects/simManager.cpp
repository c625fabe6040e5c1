// The running simulation: its tables, the object id counter, the root group and
// the named sets and groups of start-up, and lookups by id, name or path (the
// script functions that find objects are in simManagerBindings.cpp).
#include "console/objects/simManager.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simSet.h"
#include "console/objects/simTables.h"
#include "platform/platformString.h"
#include "platform/threads/mutexGuard.h"

namespace
{
// Ids handed out at run time start here, above the ranges of datablocks and
// message objects.
const SimId FirstObjectId = 1091;
const SimId RootGroupId = SimId(-1);

SimIdTable* gIdTable = nullptr;
SimNameTable* gNameTable = nullptr;
SimGroup* gRootGroup = nullptr;
SimId gNextObjectId = FirstObjectId;
bool gShuttingDown = false;

// The named sets and groups, in the order start-up makes them (and so in id order).
enum NamedSetKind
{
   PlainSet,
   PlainGroup,
   DataBlockGroup
};

struct NamedSet
{
   const char* name;
   NamedSetKind kind;
   SafeObjectPtr object;
};

NamedSet gNamedSets[] = {
   {"ActiveActionMapSet", PlainSet, {}},    {"GhostAlwaysSet", PlainSet, {}},
   {"LightSet", PlainSet, {}},              {"WayPointSet", PlainSet, {}},
   {"fxReplicatorSet", PlainSet, {}},       {"fxFoliageSet", PlainSet, {}},
   {"ActionMapGroup", PlainGroup, {}},      {"ClientGroup", PlainGroup, {}},
   {"GuiGroup", PlainGroup, {}},            {"GuiDataGroup", PlainGroup, {}},
   {"TCPGroup", PlainGroup, {}},            {"ClientConnectionGroup", PlainGroup, {}},
   {"ChunkFileGroup", PlainGroup, {}},      {"BehaviorSet", PlainSet, {}},
   {"DataBlockGroup", DataBlockGroup, {}},
};

enum NamedSetIndex
{
   ActiveActionMapSetIndex,
   GhostAlwaysSetIndex,
   LightSetIndex,
   WayPointSetIndex,
   FxReplicatorSetIndex,
   FxFoliageSetIndex,
   ActionMapGroupIndex,
   ClientGroupIndex,
   GuiGroupIndex,
   GuiDataGroupIndex,
   TcpGroupIndex,
   ClientConnectionGroupIndex,
   ChunkFileGroupIndex,
   BehaviorSetIndex,
   DataBlockGroupIndex
};

SimSet* namedSet(NamedSetIndex index)
{
   return gNamedSets[index].object.getAs<SimSet>();
}

SimGroup* namedGroup(NamedSetIndex index)
{
   return gNamedSets[index].object.getAs<SimGroup>();
}

SimSet* newNamedSet(NamedSetKind kind)
{
   switch (kind)
   {
   case PlainSet:
      return new SimSet;
   case PlainGroup:
      return new SimGroup;
   case DataBlockGroup:
      return new SimDataBlockGroup;
   }
   return nullptr;
}

void initIdAndNameTables()
{
   gIdTable = new SimIdTable;
   gNameTable = new SimNameTable(SimNameTable::GlobalLinks);
   gRootGroup = new SimGroup;
   gRootGroup->setId(RootGroupId);
   gRootGroup->assignName("RootGroup");
   gRootGroup->addToSimulation();
   gNextObjectId = FirstObjectId;
}

void shutDownTables()
{
   gShuttingDown = true;
   gRootGroup->deleteSelf();
   gRootGroup = nullptr;
   // Objects registered outside every group (a behavior instance never
   // attached, say) go too: nothing could reach them once the tables are gone.
   while (SimObject* orphan = gIdTable->anyObject())
   {
      const U32 before = gIdTable->count();
      orphan->deleteSelf();
      if (gIdTable->count() >= before)
         break;
   }
   gShuttingDown = false;
   delete gNameTable;
   gNameTable = nullptr;
   delete gIdTable;
   gIdTable = nullptr;
}

SimObject* childByPath(SimObject* object, const char* slash)
{
   if (!slash)
      return object;
   return object ? object->findChildByPath(slash + 1) : nullptr;
}
} // namespace

namespace Sim
{
SimIdTable* objectIdTable()
{
   return gIdTable;
}

SimNameTable* objectNameTable()
{
   return gNameTable;
}

void startUp()
{
   if (gIdTable)
      return;
   initEventQueue();
   initIdAndNameTables();
   for (NamedSet& named : gNamedSets)
   {
      SimSet* set = newNamedSet(named.kind);
      set->addToSimulationWithName(named.name);
      gRootGroup->addObject(set);
      named.object = set;
   }
}

void closeDown()
{
   if (!gIdTable)
      return;
   shutDownTables();
   shutDownEventQueue();
}

bool isStarted()
{
   return gIdTable != nullptr;
}

bool isShuttingDown()
{
   return gShuttingDown;
}

SimId takeNextObjectId()
{
   MutexGuard guard(objectModelLock());
   return takeNextObjectIdHeld();
}

SimId takeNextObjectIdHeld()
{
   while (gNextObjectId == 0 || gNextObjectId == RootGroupId || (gIdTable && gIdTable->findByIdHeld(gNextObjectId)))
      ++gNextObjectId;
   return gNextObjectId++;
}

SimObject* findObjectById(SimId id)
{
   return gIdTable ? gIdTable->findById(id) : nullptr;
}

SimObject* lookupObject(const char* text)
{
   // No object has an empty name, and "" is what an unset variable gives.
   if (!text || !text[0] || !gIdTable)
      return nullptr;
   if (text[0] == '/')
      return gRootGroup ? gRootGroup->findChildByPath(text + 1) : nullptr;
   const char* slash = findChar(text, '/');
   // A text that begins with a digit is an id, whatever follows it.
   if (isDigit(text[0]))
      return childByPath(findObjectById(SimId(parseInt(text))), slash);
   const size_t length = slash ? size_t(slash - text) : stringLength(text);
   return childByPath(gNameTable->find(text, length), slash);
}

bool findGroupByName(const char* text, SimGroup*& group)
{
   group = dynamic_cast<SimGroup*>(lookupObject(text));
   return group != nullptr;
}

bool findSetByName(const char* text, SimSet*& set)
{
   set = dynamic_cast<SimSet*>(lookupObject(text));
   return set != nullptr;
}

SimGroup* rootGroup()
{
   return gRootGroup;
}

SimSet* activeActionMapSet() { return namedSet(ActiveActionMapSetIndex); }
SimSet* ghostAlwaysSet() { return namedSet(GhostAlwaysSetIndex); }
SimSet* lightSet() { return namedSet(LightSetIndex); }
SimSet* wayPointSet() { return namedSet(WayPointSetIndex); }
SimSet* fxReplicatorSet() { return namedSet(FxReplicatorSetIndex); }
SimSet* fxFoliageSet() { return namedSet(FxFoliageSetIndex); }
SimGroup* actionMapGroup() { return namedGroup(ActionMapGroupIndex); }
SimGroup* clientGroup() { return namedGroup(ClientGroupIndex); }
SimGroup* guiGroup() { return namedGroup(GuiGroupIndex); }
SimGroup* guiDataGroup() { return namedGroup(GuiDataGroupIndex); }
SimGroup* tcpGroup() { return namedGroup(TcpGroupIndex); }
SimGroup* clientConnectionGroup() { return namedGroup(ClientConnectionGroupIndex); }
SimGroup* chunkFileGroup() { return namedGroup(ChunkFileGroupIndex); }
SimSet* behaviorSet() { return namedSet(BehaviorSetIndex); }
SimGroup* dataBlockGroup() { return namedGroup(DataBlockGroupIndex); }
} // namespace Sim
