// Registration, renaming, renumbering, removal and deletion of objects, with
// the guard that keeps a deletion from cutting into a registration, removal
// or deletion that is still running (see "Deleting objects safely" in simObject.h).
#include "console/objects/simRegistry.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "console/objects/simTables.h"
#include "platform/platformString.h"
#include "platform/threads/mutexGuard.h"

namespace
{
// Deletions waiting until no registration, removal or deletion runs.
struct QueuedDeletion
{
   SafeObjectPtr object;
   QueuedDeletion* next = nullptr;
};

// Open deferred-destruction scopes, and the objects whose destructors wait
// for the outermost one to close.
U32 gDeferredDepth = 0;
Vector<SimObject*>& deferredDestructions()
{
   static Vector<SimObject*> objects;
   return objects;
}

QueuedDeletion* gQueueHead = nullptr;
QueuedDeletion* gQueueTail = nullptr;
bool gRunningQueue = false;
} // namespace

// ---------------------------------------------------------------------------
// The guard

SimRegistry::Scope* SimRegistry::sInnermostScope = nullptr;

SimRegistry::Scope::Scope(SimObject* object, U8 lifecycleState)
   : mObject(object), mOuter(sInnermostScope), mState(lifecycleState)
{
   sInnermostScope = this;
   object->mLifecycle |= lifecycleState;
}

SimRegistry::Scope::~Scope()
{
   // A deletion scope outlives its object: only registration and removal
   // scopes touch theirs.
   if (mState)
      mObject->mLifecycle &= U8(~mState);
   sInnermostScope = mOuter;
   if (!sInnermostScope && gQueueHead)
      runQueuedDeletions();
}

bool SimRegistry::isBusy()
{
   return sInnermostScope != nullptr;
}

bool SimRegistry::isAncestorOfBusyObject(const SimObject* object)
{
   for (const Scope* scope = sInnermostScope; scope; scope = scope->mOuter)
   {
      const SimObject* busy = scope->mObject;
      for (SimObject* group = busy->mGroup; group; group = group->mGroup)
      {
         if (group == object)
            return true;
      }
   }
   return false;
}

void SimRegistry::queueDeletion(SimObject* object)
{
   QueuedDeletion* entry = new QueuedDeletion;
   entry->object = object;
   if (gQueueTail)
      gQueueTail->next = entry;
   else
      gQueueHead = entry;
   gQueueTail = entry;
}

void SimRegistry::runQueuedDeletions()
{
   // Deletions carried out here may queue more; this loop takes those too.
   if (gRunningQueue)
      return;
   gRunningQueue = true;
   while (QueuedDeletion* entry = gQueueHead)
   {
      gQueueHead = entry->next;
      if (!gQueueHead)
         gQueueTail = nullptr;
      SimObject* object = entry->object;
      delete entry;
      if (object && object->isDeleted())
         destroy(object);
   }
   gRunningQueue = false;
}

void SimRegistry::destroy(SimObject* object)
{
   object->mFlags |= SimObject::Deleted;
   Scope scope(object, 0);
   object->removeFromSimulation();
   release(object);
}

void SimRegistry::release(SimObject* object)
{
   if (gDeferredDepth > 0)
      deferredDestructions().pushBack(object);
   else
      delete object;
}

// ---------------------------------------------------------------------------
// Deferred destruction

DeferredDestructionScope::DeferredDestructionScope()
{
   ++gDeferredDepth;
}

DeferredDestructionScope::~DeferredDestructionScope()
{
   if (--gDeferredDepth > 0)
      return;
   // Destructors run outside any scope, each object taken off the list
   // before it goes, so one that opens a scope of its own finds the list whole.
   Vector<SimObject*>& pending = deferredDestructions();
   while (!pending.isEmpty())
   {
      SimObject* object = pending.first();
      pending.eraseAt(0);
      delete object;
   }
}

bool DeferredDestructionScope::isOpen()
{
   return gDeferredDepth > 0;
}

void SimRegistry::forget(SimObject* object)
{
   {
      MutexGuard hold(Sim::objectModelLock());
      if (SimNameTable* names = Sim::objectNameTable())
         names->removeHeld(object);
      if (SimIdTable* ids = Sim::objectIdTable())
         ids->removeHeld(object);
   }
   object->mLifecycle &= U8(~SimObject::InTables);
}

// ---------------------------------------------------------------------------
// Registration

bool SimObject::addToSimulation()
{
   SimIdTable* ids = Sim::objectIdTable();
   if (!ids)
   {
      Con::printError("SimObject::addToSimulation - the simulation is not running.");
      return false;
   }
   if (isRegistered())
   {
      Con::printError("SimObject::addToSimulation - object %d is already registered.", S32(mId));
      return false;
   }
   mFlags &= ~(Deleted | Removed);
   bool idInUse = false;
   {
      // One hold for the id and both tables; the message waits until it is let go.
      MutexGuard hold(Sim::objectModelLock());
      if (mId == 0)
         mId = Sim::takeNextObjectIdHeld();
      else
         idInUse = ids->findByIdHeld(mId) != nullptr;
      if (!idInUse)
      {
         ids->insertHeld(this);
         Sim::objectNameTable()->insertHeld(this);
      }
   }
   if (idInUse)
   {
      Con::printError("SimObject::addToSimulation - id %d is already in use.", S32(mId));
      return false;
   }
   mLifecycle |= InTables;

   bool registered;
   {
      SimRegistry::Scope scope(this, Registering);
      // An object that asked for its own deletion while it was being added
      // fails to register, and its creator destroys it as after any failure.
      registered = onAdd() && !isDeleted();
      if (!registered)
         removeFromSimulation();
   }
   return registered;
}

bool SimObject::addToSimulationWithId(SimId id)
{
   setId(id);
   return addToSimulation();
}

bool SimObject::addToSimulationWithName(const char* name)
{
   assignName(name);
   return addToSimulation();
}

void SimObject::removeFromSimulation()
{
   if (!isRegistered() || (mLifecycle & Removing))
      return;
   SimRegistry::Scope scope(this, Removing);
   mFlags |= Removed;
   onUnregister();
   unwatchAll();
   if (mGroup)
      getGroup()->removeMember(this);
   notifyWatchers();
   SimRegistry::forget(this);
   Sim::cancelPendingEvents(this);
}

void SimObject::deleteSelf()
{
   if (mFlags & Deleted)
      return;
   if (this == Sim::rootGroup() && !Sim::isShuttingDown())
   {
      Con::printError("SimObject::deleteSelf - the root group is deleted only when the simulation shuts down.");
      return;
   }
   mFlags |= Deleted;
   // Whoever runs the registration or removal under way finishes the deletion.
   if (mLifecycle & (Registering | Removing))
      return;
   if (SimRegistry::isAncestorOfBusyObject(this))
   {
      SimRegistry::queueDeletion(this);
      return;
   }
   SimRegistry::destroy(this);
}

void SimObject::setId(SimId id)
{
   SimIdTable* ids = Sim::objectIdTable();
   if (!isRegistered() || !ids)
   {
      mId = id;
      return;
   }
   {
      MutexGuard hold(Sim::objectModelLock());
      if (id == 0)
         id = Sim::takeNextObjectIdHeld();
      if (id == mId || !ids->findByIdHeld(id))
      {
         ids->removeHeld(this);
         mId = id;
         ids->insertHeld(this);
         return;
      }
   }
   Con::printError("SimObject::setId - id %d is already in use.", S32(id));
}

void SimObject::assignName(const char* name)
{
   if (name && name[0] && compareStringNoCase(name, getClassName()) == 0)
      Con::printError("SimObject::assignName - Assigning name '%s' to instance of object with type '%s'. This can "
                      "cause namespace linking issues.",
                      name, getClassName());
   StringEntry newName = name && name[0] ? StringTable::intern(name, false) : nullptr;
   SimGroup* group = getGroup();
   SimNameTable* names = isRegistered() ? Sim::objectNameTable() : nullptr;
   // An object not yet listed anywhere (a declaration names it before it is
   // registered) takes no lock.
   MutexGuard hold(group || names ? &Sim::objectModelLock() : nullptr);
   if (group)
      group->memberNames().removeHeld(this);
   if (names)
      names->removeHeld(this);
   mName = newName;
   if (group)
      group->memberNames().insertHeld(this);
   if (names)
      names->insertHeld(this);
}
