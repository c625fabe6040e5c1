// The object registry seen from outside: finding objects by id, name or '/'
// path, the root group and the named sets and groups made at start-up, and the
// start-up and shut-down of the whole simulation.
#pragma once

#include "console/objects/simObject.h"

class SimGroup;
class SimSet;

namespace Sim
{
// Start-up: the event queue, the tables, the root group ("RootGroup", id -1)
// and the fifteen named sets and groups (ids 1091-1105). Shut-down deletes the
// root group's whole tree, then the tables and the event queue.
void startUp();
void closeDown();
bool isStarted();
// True while closeDown deletes the tree.
bool isShuttingDown();

SimObject* findObjectById(SimId id);
// By name, id text or path ("/GuiGroup", "PG/Leaf", "1099/Child"); null for a
// null text, an id without object, a name never interned and an unresolved
// path. Never adds to the string table.
SimObject* lookupObject(const char* text);
bool findGroupByName(const char* text, SimGroup*& group);
bool findSetByName(const char* text, SimSet*& set);

// The next free object id, taken (ids in use are skipped); the Held form for
// a caller that holds the object-model lock.
SimId takeNextObjectId();
SimId takeNextObjectIdHeld();

SimGroup* rootGroup();
// The named sets and groups of start-up; null before start-up, after shut-down
// or once deleted.
SimSet* activeActionMapSet();
SimSet* ghostAlwaysSet();
SimSet* lightSet();
SimSet* wayPointSet();
SimSet* fxReplicatorSet();
SimSet* fxFoliageSet();
SimGroup* actionMapGroup();
SimGroup* clientGroup();
SimGroup* guiGroup();
SimGroup* guiDataGroup();
SimGroup* tcpGroup();
SimGroup* clientConnectionGroup();
SimGroup* chunkFileGroup();
SimSet* behaviorSet();
SimGroup* dataBlockGroup();
} // namespace Sim
