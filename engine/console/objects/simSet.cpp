// Sets and groups: membership with deletion watches (sets) or ownership
// (groups), reordering, lookups by name, path and internal name, the
// unregistration and destruction of a group's tree, and the nested-set walk.
#include "console/objects/simSet.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simRegistry.h"
#include "platform/platformString.h"
#include "platform/threads/mutexGuard.h"

#include <atomic>

DEFINE_SCRIPT_CLASS(SimSet);
DEFINE_SCRIPT_CLASS(SimGroup);

namespace
{
// Sets are searched from other threads too, each under its own lock.
std::atomic<U64> gMembersExamined{0};

// The polling form of a set's lock: the work goes on whether or not the lock
// was taken, and only a lock taken is released.
class PollingLock
{
public:
   explicit PollingLock(Mutex& mutex) : mMutex(mutex), mLocked(mutex.lock(false)) {}
   ~PollingLock()
   {
      if (mLocked)
         mMutex.unlock();
   }
   PollingLock(const PollingLock&) = delete;
   PollingLock& operator=(const PollingLock&) = delete;

private:
   Mutex& mMutex;
   bool mLocked;
};

S32 compareById(const void* a, const void* b)
{
   const S32 left = S32((*static_cast<SimObject* const*>(a))->getId());
   const S32 right = S32((*static_cast<SimObject* const*>(b))->getId());
   return left < right ? -1 : (left > right ? 1 : 0);
}

// The length of the first component of a path ("a" of "a/b/c"), and where
// the rest begins (null when there is no '/').
size_t firstPathComponent(const char* path, const char*& slash)
{
   slash = findChar(path, '/');
   return slash ? size_t(slash - path) : stringLength(path);
}

bool hasName(const SimObject* object, const char* text, size_t length)
{
   StringEntry name = object->getName();
   return name && compareStringNoCaseN(name, text, length) == 0 && name[length] == 0;
}

SimObject* restOfPath(SimObject* member, const char* slash)
{
   if (!member || !slash)
      return member;
   return member->findChildByPath(slash + 1);
}
} // namespace

// ---------------------------------------------------------------------------
// SimSet

SimSet::SimSet() : SimObject(LinkClassField | LinkSuperClassField)
{
}

SimSet::~SimSet()
{
   // Taken once, so a thread still inside an operation is waited for.
   mutex().lock(true);
   mutex().unlock();
}

S32 SimSet::indexOfMember(SimObject* object) const
{
   for (U32 i = mObjects.count(); i-- > 0;)
   {
      if (mObjects[i] == object)
      {
         gMembersExamined.fetch_add(mObjects.count() - i, std::memory_order_relaxed);
         return S32(i);
      }
   }
   gMembersExamined.fetch_add(mObjects.count(), std::memory_order_relaxed);
   return -1;
}

U64 SimSet::getMembersExamined()
{
   return gMembersExamined.load(std::memory_order_relaxed);
}

bool SimSet::isMember(SimObject* object) const
{
   MutexGuard guard(mutex());
   return indexOfMember(object) >= 0;
}

void SimSet::sortMembersById()
{
   if (mObjects.count() > 1)
      sortArray(mObjects.address(), mObjects.count(), sizeof(SimObject*), &compareById);
}

void SimSet::addObject(SimObject* object)
{
   if (!object)
      return;
   MutexGuard guard(mutex());
   if (indexOfMember(object) >= 0)
      return;
   mObjects.pushBack(object);
   watchDeletion(object);
}

void SimSet::appendNonMember(SimObject* object)
{
   MutexGuard guard(mutex());
   mObjects.pushBack(object);
   watchDeletion(object);
}

void SimSet::reserveMembers(U32 more)
{
   MutexGuard guard(mutex());
   mObjects.ensureCapacity(mObjects.count() + more);
}

void SimSet::removeMember(SimObject* object)
{
   MutexGuard guard(mutex());
   const S32 index = indexOfMember(object);
   if (index < 0)
      return;
   mObjects.eraseAt(U32(index));
   unwatchDeletion(object);
}

void SimSet::pushMember(SimObject* object)
{
   if (!object)
      return;
   MutexGuard guard(mutex());
   const S32 index = indexOfMember(object);
   if (index >= 0)
      mObjects.eraseAt(U32(index));
   mObjects.pushBack(object);
   if (index < 0)
      watchDeletion(object);
}

void SimSet::removeLastMember()
{
   PollingLock lock(mutex());
   if (mObjects.isEmpty())
      return;
   SimObject* object = mObjects.last();
   mObjects.popBack();
   unwatchDeletion(object);
}

bool SimSet::reorderChild(SimObject* object, SimObject* before)
{
   PollingLock lock(mutex());
   const S32 index = indexOfMember(object);
   if (index < 0)
      return false;
   if (before == object)
      return true;
   if (before)
   {
      if (indexOfMember(before) < 0)
         return false;
      mObjects.eraseAt(U32(index));
      mObjects.insertAt(U32(indexOfMember(before)), object);
      return true;
   }
   if (U32(index) + 1 < mObjects.count())
   {
      mObjects.eraseAt(U32(index));
      mObjects.pushBack(object);
   }
   return true;
}

void SimSet::removeAllMembers()
{
   MutexGuard guard(mutex());
   // A group's members run "onLeaveGroup" as they go, which may change the
   // list: walk a snapshot and take out only what is still a member.
   const Vector<SimObject*> snapshot = mObjects;
   for (U32 i = snapshot.count(); i-- > 0;)
   {
      if (indexOfMember(snapshot[i]) >= 0)
         removeMember(snapshot[i]);
   }
}

void SimSet::onWatchedDeleted(SimObject* object)
{
   removeMember(object);
}

void SimSet::onUnregister()
{
   {
      PollingLock lock(mutex());
      sortMembersById();
      for (U32 i = mObjects.count(); i-- > 0;)
         unwatchDeletion(mObjects[i]);
   }
   SimObject::onUnregister();
}

SimObject* SimSet::findChildByPath(const char* path)
{
   const char* slash;
   const size_t length = firstPathComponent(path, slash);
   SimObject* found = nullptr;
   {
      MutexGuard guard(mutex());
      for (SimObject* member : mObjects)
      {
         if (hasName(member, path, length))
         {
            found = member;
            break;
         }
      }
   }
   return restOfPath(found, slash);
}

SimObject* SimSet::findByInternalName(StringEntry internalName, bool searchChildren)
{
   Vector<SimSet*> path;
   return findByInternalNameOnPath(internalName, searchChildren, path);
}

SimObject* SimSet::findByInternalNameOnPath(StringEntry internalName, bool searchChildren, Vector<SimSet*>& path)
{
   path.pushBack(this);
   SimObject* found = nullptr;
   for (U32 i = 0; i < mObjects.count() && !found; ++i)
   {
      SimObject* member = mObjects[i];
      if (member->getInternalName() == internalName)
         found = member;
      else if (searchChildren)
      {
         SimSet* set = dynamic_cast<SimSet*>(member);
         if (set && path.findIndex(set) < 0)
            found = set->findByInternalNameOnPath(internalName, searchChildren, path);
      }
   }
   path.popBack();
   return found;
}

void SimSet::listObjects()
{
   MutexGuard guard(mutex());
   for (SimObject* member : mObjects)
   {
      const char* groupMark = dynamic_cast<SimSet*>(member) ? "(g)" : "";
      if (member->getName())
         Con::printNormal("   %d,\"%s\": %s %s", S32(member->getId()), member->getName(), member->getClassName(),
                          groupMark);
      else
         Con::printNormal("   %d: %s %s", S32(member->getId()), member->getClassName(), groupMark);
   }
}

// ---------------------------------------------------------------------------
// SimGroup

SimGroup::SimGroup() : mMemberNames(SimNameTable::GroupLinks)
{
}

SimGroup::~SimGroup()
{
   MutexGuard guard(mutex());
   sortMembersById();
   // One member at a time from the end, the highest id first; a member is out
   // of the list before it goes, so the list stays whole whatever its
   // destruction does.
   while (!mObjects.isEmpty())
   {
      SimObject* member = mObjects.last();
      mObjects.popBack();
      mMemberNames.removeHeld(member);
      member->mGroup = nullptr;
      // One that joined while the group was being torn down is still
      // registered: it leaves through a proper deletion.
      if (member->isRegistered())
         SimRegistry::destroy(member);
      else
         delete member;
   }
}

bool SimGroup::hasAncestor(const SimObject* group) const
{
   for (const SimObject* walk = mGroup; walk; walk = walk->mGroup)
   {
      if (walk == group)
         return true;
   }
   return false;
}

void SimGroup::addObject(SimObject* object)
{
   if (!object)
      return;
   MutexGuard guard(mutex());
   if (object == this)
   {
      Con::printError("SimGroup::addObject - (%d) can't add self!", S32(getId()));
      return;
   }
   if (object == Sim::rootGroup() || hasAncestor(object))
   {
      Con::printError("SimGroup::addObject - (%d) can't add its ancestor %d!", S32(getId()), S32(object->getId()));
      return;
   }
   if (object->mGroup == this)
      return;
   if (object->mGroup)
      object->getGroup()->removeMember(object);
   mMemberNames.insertHeld(object);
   object->mGroup = this;
   mObjects.pushBack(object);
   object->onEnterGroup();
}

void SimGroup::removeMember(SimObject* object)
{
   MutexGuard guard(mutex());
   if (!object || object->mGroup != this)
      return;
   object->onLeaveGroup();
   mMemberNames.removeHeld(object);
   const S32 index = indexOfMember(object);
   if (index >= 0)
      mObjects.eraseAt(U32(index));
   object->mGroup = nullptr;
}

void SimGroup::pushMember(SimObject* object)
{
   addObject(object);
   if (object && object->mGroup == this)
      SimSet::reorderChild(object, nullptr);
}

void SimGroup::removeLastMember()
{
   SimObject* member = last();
   if (member)
      removeMember(member);
}

void SimGroup::onUnregister()
{
   MutexGuard guard(mutex());
   sortMembersById();
   // Members' "onRemove" scripts may delete siblings or add members: walk a
   // snapshot of ids and skip whatever is no longer a registered member.
   Vector<SimId> ids;
   ids.setCount(mObjects.count());
   for (U32 i = 0; i < mObjects.count(); ++i)
      ids[i] = mObjects[i]->getId();
   for (U32 i = ids.count(); i-- > 0;)
   {
      SimObject* member = Sim::findObjectById(ids[i]);
      if (!member || member->mGroup != this)
         continue;
      member->onLeaveGroup();
      // Out of the group while it is removed, so it does not leave the list.
      member->mGroup = nullptr;
      member->removeFromSimulation();
      // A member that asked for its own deletion while it was being removed
      // goes now, unless this group is being deleted and takes it along.
      if (member->isDeleted() && !isDeleted())
      {
         mMemberNames.removeHeld(member);
         mObjects.eraseAt(U32(indexOfMember(member)));
         SimRegistry::release(member);
      }
      else
         member->mGroup = this;
   }
   SimObject::onUnregister();
}

SimObject* SimGroup::findChildByPath(const char* path)
{
   const char* slash;
   const size_t length = firstPathComponent(path, slash);
   return restOfPath(mMemberNames.find(path, length), slash);
}

// ---------------------------------------------------------------------------
// Nested sets

NestedSetIterator::NestedSetIterator(SimSet* set)
{
   if (set && set->count())
      mStack.pushBack({set, 0});
}

SimObject* NestedSetIterator::current() const
{
   if (mStack.isEmpty())
      return nullptr;
   const Level& top = mStack.last();
   return top.position < top.set->count() ? top.set->at(top.position) : nullptr;
}

bool NestedSetIterator::isOnPath(const SimObject* object) const
{
   for (const Level& level : mStack)
   {
      if (level.set == object)
         return true;
   }
   return false;
}

SimObject* NestedSetIterator::advance()
{
   SimObject* object = current();
   if (!object)
      return nullptr;
   SimSet* set = dynamic_cast<SimSet*>(object);
   if (set && set->count() && !isOnPath(set))
   {
      mStack.pushBack({set, 0});
      return current();
   }
   while (!mStack.isEmpty())
   {
      Level& top = mStack.last();
      if (++top.position < top.set->count())
         return top.set->at(top.position);
      mStack.popBack();
   }
   return nullptr;
}
