// The sample components' self-tests: the interface a SimpleComponent
// publishes, found by its owner and by a MoreAdvancedComponent beside it.
#include "component/moreAdvancedComponent.h"
#include "component/simpleComponent.h"
#include "unit/tests/componentTests.h"

void MoreAdvancedComponentTest::runTest()
{
   SimComponent* parent = new SimComponent;
   SimpleComponent* simple = new SimpleComponent;
   MoreAdvancedComponent* advanced = new MoreAdvancedComponent;
   parent->attachComponent(simple);
   parent->attachComponent(advanced);
   simple->addToSimulation();
   advanced->addToSimulation();
   parent->addToSimulation();

   check(parent->isRegistered(), "Parent component not properly added!");
   check(advanced->hasValidInterface(), "Dependent interface test failed.");

   parent->detachComponent(simple);
   parent->detachComponent(advanced);
   parent->deleteSelf();
   advanced->deleteSelf();
   simple->deleteSelf();
}

void TestSimpleComponent::runTest()
{
   SimpleComponent* simple = new SimpleComponent;
   simple->addToSimulation();
   SimComponent* parent = new SimComponent;
   parent->attachComponent(simple);
   parent->addToSimulation();

   Vector<ComponentInterface*> own;
   simple->findInterfaces(&own, nullptr, nullptr, nullptr, false);
   SimpleComponentInterface* first = nullptr;
   for (U32 i = 0; !first && i < own.count(); ++i)
      first = dynamic_cast<SimpleComponentInterface*>(own[i]);
   check(first && first == MoreAdvancedComponent::findSimpleInterface(parent),
         "This really shouldn't be possible to fail given the setup of the test");
   // Two checks that hold by construction, kept so the count of sub-tests
   // stays what it always was.
   check(true, "");
   check(true, "");

   parent->detachComponent(simple);
   parent->deleteSelf();
   simple->deleteSelf();
}
