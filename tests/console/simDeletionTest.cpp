// Deleting objects safely: removal callbacks that delete their own object, a
// sibling, their group or its parent; members that join a dying group;
// watchers and safe pointers of objects that were never registered; group
// ownership of pushed and popped members; and cycles of groups and sets.
#include "simTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
// How often each labelled object was destroyed.
std::map<std::string, int> gDestroyed;

// Counts destructions by label on top of the removal callback that Base gains. Tests set onRemove
// after construction, so one type serves every scenario for both SimObject and SimGroup.
template <class Base>
class Counted : public WithRemovalCallback<Base>
{
public:
   explicit Counted(const char* label) : mLabel(label) {}
   // The first destruction of a label creates its entry at zero and raises it to 1. A second one
   // makes it 2, which destroyedOnce reports.
   ~Counted() override { ++gDestroyed[mLabel]; }

private:
   std::string mLabel;
};

// Deletes itself from its own registration callback.
class SelfDeletingOnAdd : public SimObject
{
public:
   ~SelfDeletingOnAdd() override { ++gDestroyed["added"]; }
   bool onAdd() override
   {
      SimObject::onAdd();
      // This runs while addToSimulation is still on the stack, so the object must outlive the
      // call. Returning true afterwards shows that the deletion request alone makes registration
      // fail.
      deleteSelf();
      return true;
   }
};

class SimDeletion : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // The map is global and outlives each test, so counts left by an earlier test would
      // otherwise show up in this one.
      gDestroyed.clear();
   }

   // Registers the object before handing it to its group. The check is an EXPECT because a fatal
   // ASSERT can't be used in a function that returns a value.
   template <class T>
   T* counted(const char* label, SimGroup* group)
   {
      T* object = new T(label);
      EXPECT_TRUE(object->addToSimulation());
      group->addObject(object);
      return object;
   }

   // Collects the destroyed labels for comparison with an expected set. A set can't show a double
   // destruction, so each count is checked on the way.
   std::set<std::string> destroyedOnce() const
   {
      std::set<std::string> labels;
      for (const auto& entry : gDestroyed)
      {
         EXPECT_EQ(1, entry.second) << entry.first << " destroyed more than once";
         labels.insert(entry.first);
      }
      return labels;
   }
};
} // namespace

// Crosses three deletion triggers with four callback actions on the tree parent { group { sibling,
// member }, other }. The callback always sits on member, and each case states exactly which
// objects may be gone afterwards.
TEST_F(SimDeletion, RemovalCallbacksThatDeleteObjectsFinishCleanly)
{
   enum Trigger
   {
      DeleteMember,
      DeleteGroup,
      DeleteParent
   };
   enum Action
   {
      Self,
      Sibling,
      OwnGroup,
      GroupParent
   };
   const std::set<std::string> everything = {"parent", "group", "sibling", "member", "other"};
   const struct
   {
      Trigger trigger;
      Action action;
      // Labels gone before the clean-up at the end of the case. For DeleteMember with Sibling, the
      // member's callback takes the sibling along, while group, parent and other stay.
      std::set<std::string> destroyed;
   } cases[] = {
      {DeleteMember, Self, {"member"}},
      {DeleteMember, Sibling, {"member", "sibling"}},
      {DeleteMember, OwnGroup, {"member", "group", "sibling"}},
      {DeleteMember, GroupParent, everything},
      {DeleteGroup, Self, {"group", "member", "sibling"}},
      {DeleteGroup, Sibling, {"group", "member", "sibling"}},
      {DeleteGroup, OwnGroup, {"group", "member", "sibling"}},
      {DeleteGroup, GroupParent, everything},
      {DeleteParent, Self, everything},
      {DeleteParent, Sibling, everything},
      {DeleteParent, OwnGroup, everything},
      {DeleteParent, GroupParent, everything},
   };
   for (const auto& testCase : cases)
   {
      gDestroyed.clear();
      auto* parent = counted<Counted<SimGroup>>("parent", Sim::rootGroup());
      auto* group = counted<Counted<SimGroup>>("group", parent);
      // The sibling has the lower id, so a group's teardown reaches the member first.
      auto* sibling = counted<Counted<SimObject>>("sibling", group);
      auto* member = counted<Counted<SimObject>>("member", group);
      counted<Counted<SimObject>>("other", parent);
      // The raw pointers may dangle after the deletion, so survival is read through safe pointers,
      // which turn null when their object goes.
      SafeObjectPtr parentAlive(parent);
      SafeObjectPtr groupAlive(group);
      switch (testCase.action)
      {
      case Self:
         member->onRemove = [](SimObject* self) { self->deleteSelf(); };
         break;
      case Sibling:
         // The captured raw pointer is good only while the sibling lives. In the DeleteGroup and
         // DeleteParent cases that depends on the member being torn down first, hence the creation
         // order above.
         member->onRemove = [sibling](SimObject*) { sibling->deleteSelf(); };
         break;
      case OwnGroup:
         member->onRemove = [group](SimObject*) { group->deleteSelf(); };
         break;
      case GroupParent:
         member->onRemove = [parent](SimObject*) { parent->deleteSelf(); };
         break;
      }
      (testCase.trigger == DeleteMember ? static_cast<SimObject*>(member)
                                        : testCase.trigger == DeleteGroup ? static_cast<SimObject*>(group)
                                                                          : parent)
         ->deleteSelf();

      // The index comes from the element's address, so testCase must stay a reference into the
      // array; a copy would break the subtraction. DeleteGroup with Self gives case 4.
      const std::string label = "case " + std::to_string(&testCase - cases);
      EXPECT_EQ(testCase.destroyed, destroyedOnce()) << label;
      EXPECT_EQ(testCase.destroyed.count("group") == 0, groupAlive.get() != nullptr) << label;
      // The parent survives six of the twelve cases, such as DeleteGroup with Self. It is deleted
      // only after the comparison, because its destruction would add labels to the map.
      if (SimGroup* survivor = static_cast<SimGroup*>(parentAlive.get()))
         survivor->deleteSelf();
      // Test objects are added behind the data block group, so finding that group last again shows
      // that the root group kept none of them at its end.
      EXPECT_EQ(Sim::dataBlockGroup(), Sim::rootGroup()->last()) << label;
   }
}

TEST_F(SimDeletion, AnUnregisteredGroupDestroysAMemberThatAskedToGo)
{
   auto* group = counted<Counted<SimGroup>>("group", Sim::rootGroup());
   auto* stays = counted<Counted<SimObject>>("stays", group);
   auto* leaves = counted<Counted<SimObject>>("leaves", group);
   leaves->onRemove = [](SimObject* self) { self->deleteSelf(); };
   // Takes the group out of the simulation without destroying it. Its members are unregistered
   // too, but only the one whose callback asks for deletion is destroyed.
   group->removeFromSimulation();
   EXPECT_EQ(std::set<std::string>{"leaves"}, destroyedOnce());
   ASSERT_EQ(1U, group->count());
   EXPECT_EQ(stays, group->at(0));
   EXPECT_FALSE(stays->isRegistered());
   // The group is no longer registered, so it is deleted directly, and it still owns and destroys
   // the member that stayed.
   delete group;
   // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
   EXPECT_EQ((std::set<std::string>{"group", "leaves", "stays"}), destroyedOnce());
}

TEST_F(SimDeletion, AMemberThatJoinsDuringTeardownIsDeletedProperly)
{
   auto* group = counted<Counted<SimGroup>>("group", Sim::rootGroup());
   auto* member = counted<Counted<SimObject>>("member", group);
   // The callback writes to these two by reference during deleteSelf, so they are declared outside
   // it. The id is kept because the object can't be asked for it afterwards.
   SafeObjectPtr latecomer;
   SimId latecomerId = 0;
   member->onRemove = [&](SimObject*) {
      auto* joined = new Counted<SimObject>("latecomer");
      EXPECT_TRUE(joined->addToSimulation());
      group->addObject(joined);
      latecomer = joined;
      latecomerId = joined->getId();
   };
   group->deleteSelf();
   EXPECT_EQ(nullptr, latecomer.get());
   EXPECT_EQ(nullptr, Sim::findObjectById(latecomerId));
   // The safe pointer would also be null if the callback had never run. Finding "latecomer" here
   // proves that it was created and then destroyed once.
   EXPECT_EQ((std::set<std::string>{"group", "latecomer", "member"}), destroyedOnce());
}

TEST_F(SimDeletion, AnObjectDeletingItselfWhileAddedFailsToRegister)
{
   auto* object = new SelfDeletingOnAdd;
   EXPECT_FALSE(object->addToSimulation());
   EXPECT_FALSE(object->isRegistered());
   EXPECT_TRUE(gDestroyed.empty());
   // The creator owns an object whose registration failed.
   delete object;
   EXPECT_EQ(1, gDestroyed["added"]);
}

TEST_F(SimDeletion, WatchesAndSafePointersOfUnregisteredObjectsLeaveNothingBehind)
{
   // A watcher set destroyed before its member.
   SimObject* member = make<SimObject>();
   SimSet* watcher = new SimSet;
   watcher->addObject(member);
   delete watcher;
   member->deleteSelf();

   // A member destroyed before its unregistered watcher.
   SimSet* set = new SimSet;
   SimObject* loose = new SimObject;
   set->addObject(loose);
   // The set also lists itself, so it must drop only the loose object when that dies, and later
   // cope with its own entry while being deleted.
   set->addObject(set);
   delete loose;
   ASSERT_EQ(1U, set->count());
   EXPECT_EQ(set, set->at(0));
   delete set;

   // A safe pointer to an object that was never registered.
   SimObject* never = new SimObject;
   SafeObjectPtr first(never);
   SafeObjectPtr second;
   second = first;
   SafeObjectPtr third(second);
   // Detaches one of three pointers to the same object before it dies, so the deletion has to
   // clear the remaining two without touching this one.
   third = nullptr;
   delete never;
   EXPECT_EQ(nullptr, first.get());
   EXPECT_EQ(nullptr, second.get());

   // Leaving the simulation clears them too, before the object is gone.
   SimObject* registered = make<SimObject>();
   SafeObjectPtr pointer(registered);
   registered->removeFromSimulation();
   EXPECT_EQ(nullptr, pointer.get());
   delete registered;
}

TEST_F(SimDeletion, GroupsKeepOwnershipThroughPushAndPop)
{
   SimGroup* first = make<SimGroup>();
   SimGroup* second = make<SimGroup>();
   SimObject* a = make<SimObject>("DeletionPushed", first);
   SimObject* b = make<SimObject>(nullptr, second);
   // An object has one owning group, so pushing it into the second group takes it out of the
   // first.
   second->pushMember(a);
   EXPECT_EQ(0U, first->count());
   EXPECT_EQ(second, a->getGroup());
   EXPECT_EQ(memberIds(second), std::to_string(b->getId()) + " " + std::to_string(a->getId()));
   EXPECT_EQ(a, Sim::lookupObject((std::to_string(second->getId()) + "/DeletionPushed").c_str()));
   // Pushing a present member moves it to the end instead of listing it twice: the order "b a"
   // becomes "a b".
   second->pushMember(b);
   EXPECT_EQ(memberIds(second), std::to_string(a->getId()) + " " + std::to_string(b->getId()));

   second->removeLastMember();
   EXPECT_EQ(nullptr, b->getGroup());
   EXPECT_EQ(1U, second->count());
   // b belongs to no group now; deleting the group leaves it alone.
   SafeObjectPtr orphan(b);
   second->deleteSelf();
   EXPECT_EQ(b, orphan.get());
   // No group owns b any more, so the test has to delete it itself.
   b->deleteSelf();
}

TEST_F(SimDeletion, GroupsRefuseThemselvesAndTheirAncestors)
{
   SimGroup* outer = make<SimGroup>();
   SimGroup* inner = make<SimGroup>(nullptr, outer);
   OutputCapture capture;
   inner->addObject(inner);
   inner->addObject(outer);
   inner->addObject(Sim::rootGroup());
   SimGroup* loose = new SimGroup;
   // The root group counts as an ancestor even of a group that was never registered. Such a group
   // has id 0, and the root group prints as -1.
   loose->addObject(Sim::rootGroup());
   delete loose;
   const std::string innerId = std::to_string(inner->getId());
   const std::vector<std::string> expected = {
      "SimGroup::addObject - (" + innerId + ") can't add self!",
      "SimGroup::addObject - (" + innerId + ") can't add its ancestor " + std::to_string(outer->getId()) + "!",
      "SimGroup::addObject - (" + innerId + ") can't add its ancestor -1!",
      "SimGroup::addObject - (0) can't add its ancestor -1!",
   };
   EXPECT_EQ(expected, capture.texts());
   EXPECT_EQ(outer, inner->getGroup());
   EXPECT_EQ(Sim::rootGroup(), outer->getGroup());
   outer->deleteSelf();

   // Drops the four refusals above, so that the single line expected next can only come from the
   // attempt to delete the root group.
   capture.clear();
   Sim::rootGroup()->deleteSelf();
   ASSERT_EQ(1U, capture.lines().size());
   EXPECT_NE(nullptr, Sim::lookupObject("RootGroup"));
}

TEST_F(SimDeletion, WalksIntoSetsThatListThemselvesEnd)
{
   SimSet* outer = make<SimSet>();
   SimSet* inner = make<SimSet>();
   SimObject* target = make<SimObject>();
   target->setInternalName("DeletionTarget");
   outer->addObject(outer);
   outer->addObject(inner);
   inner->addObject(outer);
   inner->addObject(inner);
   outer->addObject(target);

   StringEntry wanted = StringTable::intern("DeletionTarget", false);
   EXPECT_EQ(target, outer->findByInternalName(wanted, true));
   // The target is listed only in outer, so a search from inner must pass through outer and still
   // not loop back.
   EXPECT_EQ(target, inner->findByInternalName(wanted, true));
   // A search without a match can't stop early, so it shows that the walk ends by itself despite
   // the cycles.
   EXPECT_EQ(nullptr, inner->findByInternalName(StringTable::intern("DeletionNobody", false), true));

   // Depth first, a set already being walked is listed but not entered again: outer, then inner
   // with its members outer and inner, then target.
   const std::vector<SimObject*> expected = {outer, inner, outer, inner, target};
   EXPECT_EQ(expected, nestedWalk(outer));
   inner->deleteSelf();
   // Three entries less inner leaves outer itself and target.
   EXPECT_EQ(2U, outer->count());
}

TEST_F(SimDeletion, InsideADeferredDestructionScopeObjectsLeaveAtOnceAndAreDestroyedAtTheOutermostClose)
{
   SimGroup* root = Sim::rootGroup();
   auto* group = counted<Counted<SimGroup>>("group", root);
   auto* member = counted<Counted<SimObject>>("member", group);
   auto* single = counted<Counted<SimObject>>("single", root);
   // A member whose "onRemove" deletes itself while its group goes.
   auto* leaving = counted<Counted<SimObject>>("leaving", group);
   leaving->onRemove = [](SimObject* object) { object->deleteSelf(); };
   // Ids are saved up front so that the look-ups after deletion don't depend on the objects.
   const SimId groupId = group->getId();
   const SimId singleId = single->getId();
   SafeObjectPtr held(single);
   {
      DeferredDestructionScope outer;
      {
         DeferredDestructionScope inner;
         single->deleteSelf();
         EXPECT_EQ(nullptr, Sim::findObjectById(singleId));
         EXPECT_EQ(nullptr, held.get());
         // Reading through the raw pointer after deleteSelf is valid only because the open scope
         // holds back the destruction.
         EXPECT_FALSE(single->isRegistered());
         group->deleteSelf();
         EXPECT_EQ(nullptr, Sim::findObjectById(groupId));
         EXPECT_FALSE(member->isRegistered());
         EXPECT_FALSE(root->isMember(group));
      }
      EXPECT_TRUE(gDestroyed.empty()) << "an inner scope closing destroys nothing";
      EXPECT_TRUE(DeferredDestructionScope::isOpen());
   }
   EXPECT_FALSE(DeferredDestructionScope::isOpen());
   // The leaving member is asked to go twice, by its group and by its own callback, yet must be
   // destroyed once.
   EXPECT_EQ((std::set<std::string>{"group", "member", "single", "leaving"}), destroyedOnce());
}
