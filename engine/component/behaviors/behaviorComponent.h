// BehaviorComponent: a component with an ordered list of behavior instances,
// the base of every 2-D scene object. A method call on it runs first on each
// behavior whose template defines the method in script, then on its enabled
// child components, then on the object itself, once. Its behaviors are saved
// in its declaration as "_behavior%d" fields, from which registration (or,
// for classes that defer it, addBehaviors) makes them again.
#pragma once

#include "component/behaviors/behaviorInterface.h"
#include "component/dynamicConsoleMethodComponent.h"
#include "console/objects/simSet.h"

class BehaviorInstance;

class BehaviorComponent : public DynamicConsoleMethodComponent
{
   DECLARE_SCRIPT_CLASS(BehaviorComponent, DynamicConsoleMethodComponent);

public:
   BehaviorComponent();
   ~BehaviorComponent() override;

   // Turns the "_behavior%d" fields into attached instances, consuming them.
   virtual void addBehaviors();
   // True for classes that call addBehaviors themselves, later than onAdd.
   virtual bool defersBehaviorCreation() { return false; }
   // Appends a registered instance (or moves it to the end) and makes this
   // its owner; "onBehaviorAdd" runs on it.
   virtual bool addBehavior(BehaviorInstance* instance);
   // Takes the instance out of the list ("onBehaviorRemove" runs on it) and,
   // when asked, deletes it; false when it is not in the list.
   virtual bool removeBehavior(BehaviorInstance* instance, bool deleteIt);
   virtual SimSet* getBehaviorSet() { return &mBehaviors; }
   virtual BehaviorInstance* getBehaviorByIndex(S32 index);
   // The first instance of the template of that name.
   virtual BehaviorInstance* getBehavior(StringEntry templateName);
   virtual void clearBehaviors();
   // Moves the instance in front of the one at index (to the end for the
   // count); false for an index above the count or an instance not listed.
   virtual bool reOrder(BehaviorInstance* instance, U32 index);
   virtual U32 getBehaviorCount() { return mBehaviors.count(); }
   BehaviorInstance* findBehaviorByName(const char* templateName);

   bool onAdd() override;
   void onUnregister() override;
   void writeDeclaration(Stream& stream, U32 indent, U32 flags) override;
   bool findMethodRoute(StringEntry methodName, S32& route) override;
   void publishInterfaces(SimComponent* root) override;
   using Parent::callOnComponents;
   const char* callOnComponents(StringEntry name, S32 argc, const char** argv, bool callOnSelf) override;

   // True while one of its behaviors runs a forwarded method.
   bool isInBehaviorCall() const { return mInBehaviorCall; }

private:
   BehaviorInstance* behaviorAt(U32 index) const;

   SimSet mBehaviors;
   BehaviorInterface mInterface;
   bool mInBehaviorCall = false;
};
