// Net objects: dirty bits and their global list, always-in-scope objects, and
// the base scoping and priority.
#include "net/connection/netObject.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "net/connection/netConnection.h"

// Tracks which net objects have changed and which clients should hold them. addDirtyBits links an
// object into one global list on its first change, and spreadDirtyBits drains that list, handing
// each object's bits to its ghost entries. An object must leave the list and have its entries
// retired before it goes, which onUnregister does. Scope comes either from a walk of the object
// tree or, for scope-always objects, from setScopeAlways.
DEFINE_SCRIPT_CLASS_IN_GROUPS(NetObject, 1, AbstractClassRep::NetObjectClass);

namespace
{
NetObject* gDirtyList = nullptr;

void scopeTree(SimGroup* group, NetConnection* connection)
{
   for (U32 i = 0; i < group->count(); ++i)
   {
      SimObject* member = group->at(i);
      if (NetObject* object = dynamic_cast<NetObject*>(member))
      {
         // Scope-always objects are passed over because setScopeAlways puts them in scope itself.
         if (object->isGhostable() && !object->isScopeAlways())
            connection->scopeObject(object);
      }
      if (SimGroup* child = dynamic_cast<SimGroup*>(member))
         scopeTree(child, connection);
   }
}
} // namespace

NetObject::~NetObject()
{
   leaveDirtyList();
}

F32 NetObject::computeUpdatePriority(ScopeView* view, U32 dirtyBits, U32 updateSkips)
{
   // Only waiting counts here: 5 skipped updates give 0.5, so an entry left out gains on the
   // others.
   return F32(updateSkips) * 0.1f;
}

void NetObject::collectScopeObjects(NetConnection* connection, ScopeView* view)
{
   if (SimGroup* root = Sim::rootGroup())
      scopeTree(root, connection);
}

void NetObject::addDirtyBits(U32 bits)
{
   if (!bits)
      return;
   // Nonzero bits mean the object is already linked; linking it twice would break the list.
   if (!mDirtyBits)
   {
      mPrevDirty = nullptr;
      mNextDirty = gDirtyList;
      if (gDirtyList)
         gDirtyList->mPrevDirty = this;
      gDirtyList = this;
   }
   mDirtyBits |= bits;
}

void NetObject::leaveDirtyList()
{
   if (!mDirtyBits)
      return;
   if (mPrevDirty)
      mPrevDirty->mNextDirty = mNextDirty;
   else if (gDirtyList == this)
      gDirtyList = mNextDirty;
   if (mNextDirty)
      mNextDirty->mPrevDirty = mPrevDirty;
   mPrevDirty = mNextDirty = nullptr;
   mDirtyBits = 0;
}

void NetObject::spreadDirtyBits()
{
   while (NetObject* object = gDirtyList)
   {
      // Read first, since leaveDirtyList clears the bits.
      const U32 bits = object->mDirtyBits;
      object->leaveDirtyList();
      if (object->isDeleted())
         continue;
      for (GhostEntry* entry = object->mFirstEntry; entry; entry = entry->nextObjectEntry)
         entry->connection->addEntryDirtyBits(entry, bits);
   }
}

void NetObject::setScopeAlways()
{
   if (!isGhostable() || isGhost())
      return;
   mNetFlags |= ScopeAlways;
   // Before registration only the flag is kept; onAdd calls again to do the rest.
   if (!isRegistered())
      return;
   if (SimSet* always = Sim::ghostAlwaysSet())
      always->addObject(this);
   if (SimGroup* clients = Sim::clientGroup())
   {
      for (U32 i = 0; i < clients->count(); ++i)
      {
         NetConnection* connection = dynamic_cast<NetConnection*>(clients->at(i));
         if (connection && connection->isGhosting())
            connection->scopeObject(this);
      }
   }
}

bool NetObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (isScopeAlways())
      setScopeAlways();
   return true;
}

void NetObject::onUnregister()
{
   // Ends only when mFirstEntry is null, so retireGhost has to unlink the entry it is given.
   while (GhostEntry* entry = mFirstEntry)
      entry->connection->retireGhost(entry);
   leaveDirtyList();
   if (isGhost())
   {
      if (NetConnection* connection = dynamic_cast<NetConnection*>(getGroup()))
         connection->forgetGhost(this);
   }
   Parent::onUnregister();
}
