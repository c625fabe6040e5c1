// Sets and groups. A SimSet is an ordered list of objects it only refers to:
// it watches each member and drops one that leaves. A SimGroup owns its
// members: an object is in at most one group, found there by name, and deleted
// with it. Groups form the object tree under the root group.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simTables.h"
#include "core/tVector.h"
#include "platform/threads/mutex.h"

class SimSet : public SimObject
{
   DECLARE_SCRIPT_CLASS(SimSet, SimObject);

public:
   SimSet();
   ~SimSet() override;

   // Moves object directly in front of before (to the end for null); false
   // when either is not a member.
   virtual bool reorderChild(SimObject* object, SimObject* before);
   // Appends the object unless it is a member already, and watches it.
   virtual void addObject(SimObject* object);
   virtual void removeMember(SimObject* object);
   // Moves the object to the end, adding it when it is no member.
   virtual void pushMember(SimObject* object);
   virtual void removeLastMember();

   // Takes every member out (a group's members leave the group; nothing is
   // deleted); members added meanwhile stay.
   void removeAllMembers();
   bool isMember(SimObject* object) const;
   // The first member, in order, with that internal name; with searchChildren
   // also inside member sets, depth first.
   SimObject* findByInternalName(StringEntry internalName, bool searchChildren);
   // One console line per member.
   void listObjects();

   U32 count() const { return mObjects.count(); }
   // How many members the look-ups of every set have examined so far, for
   // tests.
   static U64 getMembersExamined();
   SimObject* at(U32 index) const { return mObjects[index]; }
   SimObject* first() const { return mObjects.isEmpty() ? nullptr : mObjects.first(); }
   SimObject* last() const { return mObjects.isEmpty() ? nullptr : mObjects.last(); }
   // The member list is guarded by the object model's one lock.
   Mutex& mutex() const { return Sim::objectModelLock(); }

   void onUnregister() override;
   void onWatchedDeleted(SimObject* object) override;
   SimObject* findChildByPath(const char* path) override;
   void writeDeclaration(Stream& stream, U32 indent, U32 flags) override;
   bool storeToStream(Stream& stream) override;
   bool loadFromStream(Stream& stream) override;

protected:
   // The position of a member (searched from the end, where removals usually
   // happen), or -1.
   S32 indexOfMember(SimObject* object) const;
   // Appends and watches an object the caller knows is no member, without
   // the search addObject makes.
   void appendNonMember(SimObject* object);
   // Room for that many more members, so a caller about to append many does
   // not have the list grow block by block, each time moved whole.
   void reserveMembers(U32 more);
   void sortMembersById();

   Vector<SimObject*> mObjects;

private:
   SimObject* findByInternalNameOnPath(StringEntry internalName, bool searchChildren, Vector<SimSet*>& path);
};

class SimGroup : public SimSet
{
   DECLARE_SCRIPT_CLASS(SimGroup, SimSet);

public:
   SimGroup();
   ~SimGroup() override;

   // Takes the object from its former group. Refuses the group itself and its
   // ancestors (the root group is the ancestor of every group).
   void addObject(SimObject* object) override;
   void removeMember(SimObject* object) override;
   // Ownership first: add, then move to the end.
   void pushMember(SimObject* object) override;
   void removeLastMember() override;

   bool processArguments(S32 argc, const char** argv) override { return true; }
   void onUnregister() override;
   SimObject* findChildByPath(const char* path) override;

   // True when group is this group's owner or an owner further up.
   bool hasAncestor(const SimObject* group) const;
   SimNameTable& memberNames() { return mMemberNames; }

private:
   SimNameTable mMemberNames;
};

// The class of "DataBlockGroup": a group with no class record of its own, so
// its class name is "SimGroup".
class SimDataBlockGroup : public SimGroup
{
};

// Depth-first walk of a set and the sets inside it, each member before the
// members of the set it is; the starting set itself is not visited. A set
// already on the current path (one that lists itself or an outer set) is
// visited but not entered again.
class NestedSetIterator
{
public:
   explicit NestedSetIterator(SimSet* set);

   // The object the walk stands on, or null at the end.
   SimObject* current() const;
   // The next object, or null at the end.
   SimObject* advance();

private:
   struct Level
   {
      SimSet* set;
      U32 position;
   };

   bool isOnPath(const SimObject* object) const;

   Vector<Level> mStack;
};
