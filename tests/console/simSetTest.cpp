// Sets and groups: reordering, membership and watches, ownership moves,
// unregistration order, deleting a tree, and the nested-set walk.
#include "simTestSupport.h"

#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class SimSets : public SimTest
{
protected:
   // Members "a" to "d" (internal names, interned in whatever letter case
   // came first), in that order, and a non-member "x".
   void fill(SimSet* set)
   {
      // The objects are made in label order, so their ids rise from "a" to "d"; the test of
      // unregistered sets depends on this.
      for (const char* label : {"a", "b", "c", "d", "x"})
      {
         SimObject* object = make<SimObject>();
         object->setInternalName(label);
         mObjects.push_back({label[0], object});
         if (label[0] != 'x')
            set->addObject(object);
      }
   }
   // Returns the first match, so after a second fill without clearing the list it would still give
   // the objects of the first.
   SimObject* byLabel(char label) const
   {
      for (const auto& labelled : mObjects)
         if (labelled.first == label)
            return labelled.second;
      return nullptr;
   }
   // Reads every member, so all of them must still be alive. The letters are made small because
   // interning may have kept another spelling.
   static std::string labels(const SimSet* set)
   {
      std::string text;
      for (U32 i = 0; i < set->count(); ++i)
         text += toLowerAscii(set->at(i)->getInternalName()[0]);
      return text;
   }

   // Labels kept apart, so objects deleted by a test are never read again.
   std::vector<std::pair<char, SimObject*>> mObjects;
};
} // namespace

TEST_F(SimSets, ReorderMovesMembersInFrontOfOthersOrToTheEnd)
{
   // Moving 'a' in front of 'c' takes it out of "abcd" and puts it back before 'c', giving "bacd".
   // Moving a member in front of itself succeeds and changes nothing. If either object is not a
   // member, the result is false and the order stays.
   const struct
   {
      char object;
      // '0' for none: to the end.
      char before;
      bool result;
      const char* order;
   } cases[] = {
      {'c', 'a', true, "cabd"},  {'a', 'c', true, "bacd"},  {'a', 'a', true, "abcd"}, {'a', '0', true, "bcda"},
      {'d', '0', true, "abcd"},  {'x', 'a', false, "abcd"}, {'a', 'x', false, "abcd"}, {'d', 'a', true, "dabc"},
   };
   for (const auto& testCase : cases)
   {
      // Each case fills a new set. Without this, byLabel would return the objects of the first
      // case, which are not members of the new set.
      mObjects.clear();
      SimSet* set = make<SimSet>();
      fill(set);
      SimObject* before = testCase.before == '0' ? nullptr : byLabel(testCase.before);
      EXPECT_EQ(testCase.result, set->reorderChild(byLabel(testCase.object), before))
         << testCase.object << " before " << testCase.before;
      EXPECT_EQ(testCase.order, labels(set)) << testCase.object << " before " << testCase.before;
   }
}

TEST_F(SimSets, AddingTwiceKeepsOneMemberAndDeletionDropsIt)
{
   SimSet* set = make<SimSet>();
   fill(set);
   set->addObject(byLabel('a'));
   EXPECT_EQ("abcd", labels(set));
   set->removeMember(byLabel('a'));
   EXPECT_FALSE(set->isMember(byLabel('a')));
   // Pushing a present member moves it to the end without doubling it: "bcd" becomes "cdb".
   set->pushMember(byLabel('b'));
   EXPECT_EQ("cdb", labels(set));
   set->pushMember(byLabel('x'));
   EXPECT_EQ("cdbx", labels(set));
   // Deleting a member takes it out of the set without a call on the set itself.
   byLabel('d')->deleteSelf();
   EXPECT_EQ("cbx", labels(set));
   set->removeLastMember();
   EXPECT_EQ("cb", labels(set));
   // No watch is left on a member taken out, so its deletion touches nothing.
   byLabel('x')->deleteSelf();
   EXPECT_EQ("cb", labels(set));
}

TEST_F(SimSets, GroupsMoveMembersAndFindThemByName)
{
   SimGroup* first = make<SimGroup>("SetsFirst");
   SimGroup* second = make<SimGroup>("SetsSecond");
   SimObject* object = make<SimObject>("SetsMoved", first);
   EXPECT_EQ(object, Sim::lookupObject("SetsFirst/SetsMoved"));
   // An object has one group at a time, so adding it here also takes it and its name out of the
   // first group.
   second->addObject(object);
   EXPECT_FALSE(first->isMember(object));
   EXPECT_TRUE(second->isMember(object));
   EXPECT_EQ(second, object->getGroup());
   EXPECT_EQ(nullptr, Sim::lookupObject("SetsFirst/SetsMoved"));
   EXPECT_EQ(object, Sim::lookupObject("SetsSecond/SetsMoved"));

   second->removeAllMembers();
   EXPECT_EQ(0U, second->count());
   EXPECT_EQ(nullptr, object->getGroup());
   EXPECT_TRUE(object->isRegistered());
   // Emptying a group does not delete its members. This one is now registered without a group, so
   // the test deletes it.
   object->deleteSelf();
}

TEST_F(SimSets, UnregisteredSetsKeepMembersInIdOrder)
{
   SimSet* set = make<SimSet>();
   fill(set);
   // Putting 'd' before 'a' gives "dabc", and sending 'b' to the end gives "dacb". That differs
   // from id order, so the next check can tell the two apart.
   set->reorderChild(byLabel('d'), byLabel('a'));
   set->reorderChild(byLabel('b'), nullptr);
   EXPECT_EQ("dacb", labels(set));
   set->removeFromSimulation();
   EXPECT_EQ("abcd", labels(set));
   // The set has already left the simulation, so it is deleted directly.
   delete set;
}

TEST_F(SimSets, DeletingAGroupDeletesItsTreeButNotWhatItsSetsOnlyList)
{
   SimGroup* top = make<SimGroup>();
   SimGroup* middle = make<SimGroup>(nullptr, top);
   SimObject* leaf = make<SimObject>(nullptr, middle);
   SimSet* listing = make<SimSet>(nullptr, top);
   SimObject* listedOnly = make<SimObject>();
   listing->addObject(listedOnly);
   // The leaf is owned by one group in the tree and listed by a set in the same tree, yet it must
   // be deleted only once.
   listing->addObject(leaf);
   // The ids are copied first because the pointers are no longer valid once the tree is deleted.
   const SimId ids[] = {top->getId(), middle->getId(), leaf->getId(), listing->getId()};
   SafeObjectPtr survivor(listedOnly);
   top->deleteSelf();
   for (SimId id : ids)
      EXPECT_EQ(nullptr, Sim::findObjectById(id)) << id;
   EXPECT_EQ(listedOnly, survivor.get());
   EXPECT_TRUE(listedOnly->isRegistered());
}

TEST_F(SimSets, NestedWalkVisitsInPreOrder)
{
   SimSet* outer = make<SimSet>();
   SimSet* first = make<SimSet>();
   SimSet* empty = make<SimSet>();
   SimObject* a = make<SimObject>();
   SimObject* b = make<SimObject>();
   SimObject* c = make<SimObject>();
   outer->addObject(a);
   outer->addObject(first);
   first->addObject(b);
   first->addObject(empty);
   outer->addObject(c);

   // A set comes before its own members, and an empty set still appears once. The set the walk
   // starts from is not visited.
   EXPECT_EQ((std::vector<SimObject*>{a, first, b, empty, c}), nestedWalk(outer));
   NestedSetIterator ended(first);
   while (ended.advance())
      ;
   EXPECT_EQ(nullptr, ended.current());
   // Advancing past the end is allowed and keeps giving null.
   EXPECT_EQ(nullptr, ended.advance());
   EXPECT_EQ(nullptr, NestedSetIterator(empty).current());
}

TEST_F(SimSets, InternalNamesAreFoundInNestedSetsDepthFirst)
{
   SimSet* outer = make<SimSet>();
   SimSet* nested = make<SimSet>();
   SimObject* deep = make<SimObject>();
   SimObject* later = make<SimObject>();
   deep->setInternalName("SetsWanted");
   later->setInternalName("SetsWanted");
   outer->addObject(nested);
   nested->addObject(deep);
   outer->addObject(later);
   StringEntry wanted = StringTable::intern("SetsWanted", false);
   // Without nesting only direct members are searched, so the match inside the nested set is
   // passed over.
   EXPECT_EQ(later, outer->findByInternalName(wanted, false));
   // The search goes into the nested set before it moves on to the next direct member.
   EXPECT_EQ(deep, outer->findByInternalName(wanted, true));
}
