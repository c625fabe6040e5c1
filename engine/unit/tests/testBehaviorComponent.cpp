// The behavior self-test: a template registered and described, an instance
// of it added to a behavior component through the component's published
// interface, and the instance's script methods, which the game's
// "unitTests/behaviorUnitTest.cs" defines.
#include "component/behaviors/behaviorComponent.h"
#include "component/behaviors/behaviorInstance.h"
#include "component/behaviors/behaviorInterface.h"
#include "component/behaviors/behaviorTemplate.h"
#include "console/console.h"
#include "core/resManager.h"
#include "platform/platformString.h"
#include "unit/tests/componentTests.h"

namespace
{
// The test builds a chain of a template, an instance made from it, and a behavior component
// attached to a parent, then adds the instance through the interface found on the component. Only
// after that does it call the script methods on the instance. A failed check doesn't end the test,
// so later steps guard the pointers that may be null and the objects are still deleted at the end.
void setField(SimObject* object, const char* name, const char* value)
{
   object->assignFieldValue(StringTable::intern(name), nullptr, value);
}

bool scriptMethodAnswersTrue(BehaviorInstance* instance, const char* method)
{
   // A null instance counts as a false answer, so a failed creation shows up as failed checks here
   // and not as a call on null.
   return instance && parseBool(Con::callScriptMethod(instance, 1, method));
}
} // namespace

void TestComponentInterfacing::runTest()
{
   check(ResManager::hasResource("unitTests/behaviorUnitTest.cs"), "Unable to find behavior unit test script file.");
   // The script is run before anything else is made, since the method calls at the end need its
   // functions. Its result isn't looked at: a script that fails to load shows only through those
   // later checks.
   Con::evaluateText("exec(\"unitTests/behaviorUnitTest.cs\");");

   BehaviorTemplate* behaviorTemplate = new BehaviorTemplate;
   check(behaviorTemplate->addToSimulationWithName("aTestTemplate"), "Failed to register template");
   setField(behaviorTemplate, "friendlyName", "Behavior Unit Test Behavior");
   setField(behaviorTemplate, "description", "A behavior to test the behavior component");
   setField(behaviorTemplate, "behaviorType", "test");
   setField(behaviorTemplate, "fromResource", "The great beyond");
   setField(behaviorTemplate, "behaviorClass", "UnitTestBehavior");
   setField(behaviorTemplate, "behaviorSuperClass", "UnitTestBehaviorParent");
   behaviorTemplate->defineBehaviorField("unitTestField", "A test dynamic field", "string", "foo", nullptr);
   check(behaviorTemplate->getBehaviorFieldCount() > 0, "Dynamic field addition failed");

   BehaviorInstance* instance = behaviorTemplate->instantiate();
   check(instance != nullptr, "Failed to create behavior instance");
   // This and the next check repeat the null test, so one failed instantiation is reported as
   // several failures.
   check(instance && instance->isRegistered(), "Behavior was not properly registered by createInstance");
   check(instance && instance->getTemplate() == behaviorTemplate, "Behavior doesn't know what it's template is.");

   SimComponent* parent = new SimComponent;
   BehaviorComponent* behaviorComponent = new BehaviorComponent;
   // The component is registered and attached before its parent is registered, so the parent
   // enters the simulation with the child already in place.
   check(behaviorComponent->addToSimulation(), "Failed to register behavior component");
   check(parent->attachComponent(behaviorComponent), "Failed to add behavior component");
   check(parent->addToSimulation(), "Failed to register test component");

   Vector<ComponentInterface*> interfaces;
   const bool exposed = behaviorComponent->findInterfaces(&interfaces, nullptr, "behaviors", nullptr, false);
   check(exposed, "Behavior component has not correctly exposed it's BehaviorInterface");
   // The first interface is read only when the search succeeded, as the list may be empty
   // otherwise. The cast gives null for an interface of another type, and the block below is then
   // skipped.
   BehaviorInterface* behaviors = exposed ? dynamic_cast<BehaviorInterface*>(interfaces[0]) : nullptr;
   check(behaviors != nullptr, "Behavior interface exposed is not a instance of BehaviorInterface");
   if (behaviors)
   {
      check(behaviors->hasOwner(), "Behavior interface is not valid, check registration of interfaces");
      check(instance && behaviors->addBehavior(instance), "Failed to add behavior to behavior component.");
   }

   // The first call looks for a method by the name "test", the second for "parent_test"; each must
   // return a value that parses as true.
   check(scriptMethodAnswersTrue(instance, "test"), "Script test function failed, check namespace linking and link mask");
   check(scriptMethodAnswersTrue(instance, "parent_test"),
         "Script parent test function failed, check namespace linking and link mask");

   // The instance is deleted first, while its template and the component it was added to still
   // exist.
   if (instance)
      instance->deleteSelf();
   behaviorTemplate->deleteSelf();
   // The parent deletes its children; a component it never took is deleted here.
   if (!parent->isChild(behaviorComponent))
      behaviorComponent->deleteSelf();
   parent->deleteSelf();
}
