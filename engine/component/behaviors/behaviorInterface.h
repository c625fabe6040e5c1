// BehaviorInterface: the interface through which other components reach a
// behavior component's behaviors, published under the name "behaviors".
// Without an owner every operation gives false, 0, null or "".
#pragma once

#include "component/componentInterface.h"

class BehaviorComponent;
class BehaviorInstance;
class SimSet;

class BehaviorInterface : public ComponentInterface
{
public:
   virtual bool addBehavior(BehaviorInstance* instance);
   // Always deletes the instance.
   virtual bool removeBehavior(BehaviorInstance* instance);
   virtual SimSet* getBehaviorSet();
   virtual BehaviorInstance* getBehaviorByIndex(S32 index);
   virtual BehaviorInstance* getBehavior(StringEntry templateName);
   virtual void clearBehaviors();
   virtual bool reOrder(BehaviorInstance* instance, U32 index);
   virtual U32 getBehaviorCount();
   // The method on the behaviors and child components, not on the owner.
   virtual const char* callOnBehaviors(S32 argc, const char** argv);

private:
   BehaviorComponent* behaviorOwner() const;
};
