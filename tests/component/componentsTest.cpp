// Components: which attachments the child list takes, interfaces published
// through a tree and found by pattern, registration of a tree, and children
// that leave while they are attached.
#include "componentTestSupport.h"

#include "component/dynamicConsoleMethodComponent.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// A component that publishes one interface under a type and name of its
// choosing, and that may refuse its owner.
class TestComponent : public DynamicConsoleMethodComponent
{
   DECLARE_SCRIPT_CLASS(TestComponent, DynamicConsoleMethodComponent);

public:
   // With both type and name left null the component publishes nothing.
   const char* interfaceType = nullptr;
   const char* interfaceName = nullptr;
   bool refusesOwner = false;
   ComponentInterface face;

   // A refusal returns before the parent class is asked, so the parent's attach step does not run.
   bool attachToOwner(SimComponent* owner) override { return !refusesOwner && Parent::attachToOwner(owner); }
   void publishInterfaces(SimComponent* root) override
   {
      // Either a type or a name is enough to publish, which lets a test make an interface that has
      // a name and no type.
      if (interfaceType || interfaceName)
         publishInterface(root, interfaceType, interfaceName, this, &face);
   }
};

DEFINE_SCRIPT_CLASS(TestComponent);

namespace
{
class Components : public ObjectTest
{
public:
   // Pass false for registered to get a root whose tree is put together first and registered as a
   // whole later. Such a component is also left out of the root group.
   TestComponent* make(const char* type = nullptr, const char* name = nullptr, bool registered = true)
   {
      TestComponent* component = new TestComponent;
      component->interfaceType = type;
      component->interfaceName = name;
      if (registered)
      {
         EXPECT_TRUE(component->addToSimulation());
         Sim::rootGroup()->addObject(component);
      }
      return component;
   }
};
} // namespace

// Walks a table of pairs and checks the return value together with the owner's child count, since
// a refused attachment must leave the list as it was.
TEST_F(Components, AttachTakesEachComponentOnceAndRefusesCyclesAndSharedChildren)
{
   // Each case starts from the forest Top > Middle > Bottom, Other > Held and
   // Free, and attaches the candidate to the owner ('-' for null).
   const struct
   {
      const char* what;
      char owner;
      char candidate;
      bool attached;
      // Attaching M to T again succeeds but the count stays 1, so a child is not listed twice.
      // Attaching F makes it 2.
      U32 ownerCountAfter;
   } cases[] = {
      {"a new child", 'T', 'F', true, 2},     {"its child again", 'T', 'M', true, 1},
      {"itself", 'B', 'B', false, 0},         {"its owner", 'M', 'T', false, 1},
      {"two levels up", 'B', 'T', false, 0},  {"a child of another", 'F', 'H', false, 0},
      {"null", 'T', '-', false, 1},
   };
   for (const auto& test : cases)
   {
      // The forest is built anew for each case, so an attachment made by one row cannot change the
      // next.
      std::map<char, SimComponent*> forest;
      for (char label : std::string("TMBOHF"))
         forest[label] = make();
      // Gives the null candidate a label, so that it goes through the same lookup as the others.
      forest['-'] = nullptr;
      forest['T']->attachComponent(forest['M']);
      forest['M']->attachComponent(forest['B']);
      forest['O']->attachComponent(forest['H']);

      SimComponent* owner = forest[test.owner];
      SimComponent* candidate = forest[test.candidate];
      EXPECT_EQ(test.attached, owner->attachComponent(candidate)) << test.what;
      EXPECT_EQ(test.ownerCountAfter, owner->getComponentCount()) << test.what;
      // A refused candidate may be null or belong to another owner, so the owner is checked just
      // for accepted ones.
      if (test.attached)
      {
         EXPECT_EQ(owner, candidate->getOwner()) << test.what;
      }
   }
}

// A stranger and null are refused without touching the list. The child can be detached once; the
// second try fails because it is no longer in the list.
TEST_F(Components, DetachTakesOnlyChildren)
{
   SimComponent* owner = make();
   SimComponent* child = make();
   SimComponent* stranger = make();
   owner->attachComponent(child);
   EXPECT_FALSE(owner->detachComponent(stranger));
   EXPECT_FALSE(owner->detachComponent(nullptr));
   EXPECT_EQ(1u, owner->getComponentCount());
   EXPECT_TRUE(owner->detachComponent(child));
   EXPECT_EQ(0u, owner->getComponentCount());
   EXPECT_EQ(nullptr, child->getOwner());
   EXPECT_FALSE(owner->detachComponent(child));
}

TEST_F(Components, InterfacesOfTheWholeTreeAreFoundByTypeAndNamePatterns)
{
   // The root stays unregistered while the tree is built, so that its registration below covers
   // all levels, including shadow, which hangs under sprite.
   TestComponent* root = make(nullptr, nullptr, false);
   TestComponent* sprite = make("render", "sprite");
   TestComponent* shadow = make("render", "shadow");
   TestComponent* body = make("physics", "body");
   TestComponent* anonymous = make(nullptr, "anonymous");
   root->attachComponent(sprite);
   root->attachComponent(body);
   root->attachComponent(anonymous);
   sprite->attachComponent(shadow);
   ASSERT_TRUE(root->addToSimulation());
   // Once the root is registered, shadow reports the root as its owner although it was attached to
   // sprite.
   EXPECT_EQ(root, shadow->getOwner());

   struct Case
   {
      const char* type;
      const char* name;
      SimComponent* component;
      // When set, the component is the one to leave out instead of the one to search: sprite with
      // exclude and type render leaves shadow.
      bool exclude;
      std::set<SimComponent*> providers;
   };
   const std::vector<Case> cases = {
      {nullptr, nullptr, nullptr, false, {sprite, shadow, body, anonymous}},
      {"render", nullptr, nullptr, false, {sprite, shadow}},
      {"RENDER", "s*w", nullptr, false, {shadow}},
      {"?hysics", nullptr, nullptr, false, {body}},
      // An interface without a type matches no type pattern, not even "*".
      {"*", nullptr, nullptr, false, {sprite, shadow, body}},
      {nullptr, "anonymous", nullptr, false, {anonymous}},
      {nullptr, nullptr, sprite, false, {sprite}},
      {"render", nullptr, sprite, true, {shadow}},
      {nullptr, nullptr, body, true, {sprite, shadow, anonymous}},
      {"audio", nullptr, nullptr, false, {}},
   };
   for (const Case& test : cases)
   {
      Vector<ComponentInterface*> found;
      const bool any = root->findInterfaces(&found, test.type, test.name, test.component, test.exclude);
      // A set is used because the order of the results is not part of the check.
      std::set<SimComponent*> providers;
      for (ComponentInterface* face : found)
         providers.insert(face->getOwner());
      EXPECT_EQ(test.providers, providers) << (test.type ? test.type : "-") << " " << (test.name ? test.name : "-");
      EXPECT_EQ(!test.providers.empty(), any);
      // The set would hide a provider returned twice, so the length of the list is compared as
      // well.
      EXPECT_EQ(test.providers.size(), found.count());
   }

   // A provider publishes a type and name once; its interfaces go with it.
   EXPECT_FALSE(SimComponent::publishInterface(root, "render", "sprite", sprite, &sprite->face));
   body->deleteSelf();
   // The list may be null when the caller just wants to know whether anything matches.
   EXPECT_FALSE(root->findInterfaces(nullptr, "physics", nullptr, nullptr, false));
   root->deleteSelf();
}

// The refusal sits two levels down, so it has to travel through child before it fails the root.
TEST_F(Components, AChildThatRefusesItsOwnerFailsTheRootsRegistration)
{
   TestComponent* root = make(nullptr, nullptr, false);
   TestComponent* child = make();
   TestComponent* grandchild = make();
   grandchild->refusesOwner = true;
   root->attachComponent(child);
   child->attachComponent(grandchild);
   // The id is kept because child is deleted during the failed registration and its pointer is
   // then dead.
   const SimId childId = child->getId();
   EXPECT_FALSE(root->addToSimulation());
   // The failed registration unregistered the root, which deleted its tree.
   EXPECT_EQ(nullptr, Sim::findObjectById(childId));
   // The failed registration deletes the tree below the root but not the root, which is still the
   // test's to delete.
   delete root;
}

TEST_F(Components, ChildrenThatLeaveAreDroppedAndTheOwnerDeletesTheRest)
{
   SimComponent* owner = make();
   SimComponent* first = make();
   SimComponent* second = make();
   SimComponent* third = make();
   for (SimComponent* child : {first, second, third})
      owner->attachComponent(child);
   const SimId thirdId = third->getId();

   // Deleting the middle child closes the gap: third moves from index 2 to index 1.
   second->deleteSelf();
   EXPECT_EQ(2u, owner->getComponentCount());
   EXPECT_EQ(first, owner->getComponent(0));
   EXPECT_EQ(third, owner->getComponent(1));

   // One that only leaves the simulation leaves the list too, and may join
   // another list afterwards.
   first->removeFromSimulation();
   EXPECT_EQ(1u, owner->getComponentCount());
   SimComponent* other = make();
   EXPECT_TRUE(other->attachComponent(first));
   other->detachComponent(first);
   // Out of the simulation and out of both lists, first belongs to nobody, so the test deletes it
   // directly.
   delete first;

   const char* argv[] = {"anything", ""};
   // Calls the owner after two children have left, so the call has to get by with the shortened
   // list.
   Con::execute(owner, 2, argv);
   owner->deleteSelf();
   // The child still attached goes with its owner, unlike first and second, which had left before.
   EXPECT_EQ(nullptr, Sim::findObjectById(thirdId));
}

// Deleting an owner that was never registered does not delete its children. The child must forget
// the dead owner, or the second attachment would be refused as one of a shared child.
TEST_F(Components, AnUnregisteredComponentDestroyedDirectlyLeavesItsChildrenFree)
{
   SimComponent* owner = make(nullptr, nullptr, false);
   SimComponent* child = make();
   owner->attachComponent(child);
   delete owner;
   EXPECT_EQ(nullptr, child->getOwner());
   SimComponent* other = make();
   EXPECT_TRUE(other->attachComponent(child));
}
