// The sample components: the numbered property of CachedInterfaceExampleComponent
// and the property it finds on its owner, and the SimpleComponentInterface a
// MoreAdvancedComponent depends on.
#include "componentTestSupport.h"

#include "component/cachedInterfaceExampleComponent.h"
#include "component/moreAdvancedComponent.h"
#include "component/simpleComponent.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

#include <gtest/gtest.h>

namespace
{
// Gives the tests ObjectTest as their fixture under a suite name of their own.
typedef ObjectTest SampleComponents;

TEST_F(SampleComponents, CachedInterfaceExamplesAreNumberedFromTheLiveInstances)
{
   CachedInterfaceExampleComponent* first = new CachedInterfaceExampleComponent;
   CachedInterfaceExampleComponent* second = new CachedInterfaceExampleComponent;
   EXPECT_EQ(0x1000000u, first->propertyValue());
   EXPECT_EQ(0x1000001u, second->propertyValue());
   delete second;
   CachedInterfaceExampleComponent* third = new CachedInterfaceExampleComponent;
   // The number follows the count of live instances: with second deleted only first is left, so
   // third gets 0x1000001 again. A counter that only grew would give 0x1000002.
   EXPECT_EQ(0x1000001u, third->propertyValue());
   delete third;
   delete first;
}

TEST_F(SampleComponents, ACachedInterfaceExampleFindsAPublishedPropertyOnItsOwner)
{
   SimComponent owner;
   CachedInterfaceExampleComponent example;
   // Nothing is published yet, so the search on the owner fails and the cached pointer stays null.
   EXPECT_FALSE(example.attachToOwner(&owner));
   EXPECT_EQ(nullptr, example.cachedProperty());

   ASSERT_TRUE(owner.attachComponent(&example));
   example.publishProperty();
   EXPECT_TRUE(example.attachToOwner(&owner));
   ASSERT_NE(nullptr, example.cachedProperty());
   EXPECT_EQ(example.propertyValue(), *example.cachedProperty()->value());
   EXPECT_TRUE(example.cachedProperty()->isValid());
   // Both objects are locals and example is destroyed before owner, so it is taken off the owner's
   // list first.
   owner.detachComponent(&example);
}

TEST_F(SampleComponents, AMoreAdvancedComponentNeedsASimpleComponentBesideIt)
{
   SimComponent owner;
   MoreAdvancedComponent lonely;
   // The owner has no SimpleComponent, so the interface is not found.
   EXPECT_FALSE(lonely.attachToOwner(&owner));
   EXPECT_FALSE(lonely.hasValidInterface());

   SimComponent* parent = new SimComponent;
   SimpleComponent* simple = new SimpleComponent;
   MoreAdvancedComponent* advanced = new MoreAdvancedComponent;
   ASSERT_TRUE(parent->attachComponent(simple));
   ASSERT_TRUE(parent->attachComponent(advanced));
   ASSERT_TRUE(parent->addToSimulation());
   Sim::rootGroup()->addObject(parent);
   EXPECT_TRUE(advanced->hasValidInterface());
   // Equal addresses: the interface found is the one inside simple, not a copy.
   EXPECT_EQ(&simple->simpleInterface(), MoreAdvancedComponent::findSimpleInterface(parent));

   // The interface goes with the component that provides it.
   parent->detachComponent(simple);
   // Once detached, simple no longer belongs to the parent and has to be deleted by itself.
   simple->deleteSelf();
   EXPECT_FALSE(advanced->hasValidInterface());
   parent->deleteSelf();
}
} // namespace
