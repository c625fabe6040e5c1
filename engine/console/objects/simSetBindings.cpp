// The script methods of class "SimSet", which every group has too.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/objects/simSet.h"
#include "platform/threads/mutexGuard.h"

// These bindings let scripts change and query a set. Each one turns its text arguments into
// objects or numbers and passes the work to the set's own methods. The add, remove and reorder
// calls are virtual, so on a group they follow the group's ownership rules. Arguments that name no
// object are either reported on the console or ignored, and a bad one in a list doesn't stop the
// rest.
SCRIPT_METHOD(SimSet, listObjects, void, 2, 2, "() Prints one line per member: id, name and class.")
{
   object->listObjects();
}

SCRIPT_METHOD(SimSet, add, void, 3, 0, "(obj1, ...) Adds the objects to the set.")
{
   for (S32 i = 0; i < args.count(); ++i)
   {
      SimObject* member = args.findObject<SimObject>(i);
      if (member)
         object->addObject(member);
      else
         Con::printNormal("Set::add: Object \"%s\" doesn't exist", args.text(i));
   }
}

SCRIPT_METHOD(SimSet, remove, void, 3, 0, "(obj1, ...) Takes the objects out of the set.")
{
   for (S32 i = 0; i < args.count(); ++i)
   {
      SimObject* member = args.findObject<SimObject>(i);
      // Held from the membership test through the removal, so no other thread can take the member
      // out in between. The lock is re-entrant, so calls made under it may take it again.
      MutexGuard guard(object->mutex());
      if (member && object->isMember(member))
         object->removeMember(member);
      else
         Con::printNormal("Set::remove: Object \"%s\" does not exist in set", args.text(i));
   }
}

SCRIPT_METHOD(SimSet, clear, void, 2, 2, "() Takes every member out; a group's members are not deleted.")
{
   object->removeAllMembers();
}

SCRIPT_METHOD(SimSet, reorderChild, void, 4, 4, "(child1, child2) Moves child1 directly in front of child2.")
{
   SimObject* child = args.findObject<SimObject>(0);
   SimObject* before = args.findObject<SimObject>(1);
   if (child && before)
      object->reorderChild(child, before);
}

SCRIPT_METHOD(SimSet, getCount, S32, 2, 2, "() The number of members.")
{
   return S32(object->count());
}

SCRIPT_METHOD(SimSet, getObject, S32, 3, 3, "(objIndex) The id of the member at that index.")
{
   const S32 index = args.getInt(0);
   // The sign is tested before the cast to unsigned. With three members, indexes 0 to 2 pass,
   // while -1 and 3 print the message and return -1.
   if (index < 0 || U32(index) >= object->count())
   {
      Con::printNormal("Set::getObject index out of range.");
      return -1;
   }
   return S32(object->at(U32(index))->getId());
}

SCRIPT_METHOD(SimSet, isMember, bool, 3, 3, "(object) Whether the object is a member.")
{
   SimObject* member = args.findObject<SimObject>(0);
   if (!member)
   {
      Con::printNormal("SimSet::isMember: %s is not an object.", args.text(0));
      return false;
   }
   return object->isMember(member);
}

SCRIPT_METHOD(SimSet, findObjectByInternalName, S32, 3, 4,
              "(name, [searchChildren]) The id of the first member with that internal name, or 0.")
{
   const bool searchChildren = args.getBool(1);
   SimObject* found = object->findByInternalName(StringTable::intern(args.text(0), false), searchChildren);
   return found ? S32(found->getId()) : 0;
}

SCRIPT_METHOD(SimSet, bringToFront, void, 3, 3, "(object) Makes the object the first member.")
{
   SimObject* member = args.findObject<SimObject>(0);
   // An empty set has no first member, and passing null as the target would mean the end instead
   // of the front.
   if (member && object->count())
      object->reorderChild(member, object->first());
}

SCRIPT_METHOD(SimSet, pushToBack, void, 3, 3, "(object) Makes the object the last member.")
{
   SimObject* member = args.findObject<SimObject>(0);
   // A null target means the end of the list.
   if (member)
      object->reorderChild(member, nullptr);
}
