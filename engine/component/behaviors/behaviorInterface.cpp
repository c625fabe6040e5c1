// The behavior interface, passing each operation to its owner.
#include "component/behaviors/behaviorInterface.h"

#include "component/behaviors/behaviorComponent.h"

// Resolves the owning behavior component afresh for each operation and passes the call on to it.
// The cast gives null both when the owner is gone and when it is a component of another class, and
// each operation then falls back to its neutral result. Nothing is cached here, so a change of
// owner takes effect at the next call. Indexes, names and instances are handed over unchecked,
// which leaves their validation to the component.
BehaviorComponent* BehaviorInterface::behaviorOwner() const
{
   return dynamic_cast<BehaviorComponent*>(getOwner());
}

bool BehaviorInterface::addBehavior(BehaviorInstance* instance)
{
   BehaviorComponent* owner = behaviorOwner();
   return owner && owner->addBehavior(instance);
}

bool BehaviorInterface::removeBehavior(BehaviorInstance* instance)
{
   BehaviorComponent* owner = behaviorOwner();
   // The true asks for deletion along with removal, so the caller must not use the pointer after a
   // successful call.
   return owner && owner->removeBehavior(instance, true);
}

SimSet* BehaviorInterface::getBehaviorSet()
{
   BehaviorComponent* owner = behaviorOwner();
   return owner ? owner->getBehaviorSet() : nullptr;
}

BehaviorInstance* BehaviorInterface::getBehaviorByIndex(S32 index)
{
   BehaviorComponent* owner = behaviorOwner();
   return owner ? owner->getBehaviorByIndex(index) : nullptr;
}

BehaviorInstance* BehaviorInterface::getBehavior(StringEntry templateName)
{
   BehaviorComponent* owner = behaviorOwner();
   return owner ? owner->getBehavior(templateName) : nullptr;
}

void BehaviorInterface::clearBehaviors()
{
   if (BehaviorComponent* owner = behaviorOwner())
      owner->clearBehaviors();
}

bool BehaviorInterface::reOrder(BehaviorInstance* instance, U32 index)
{
   BehaviorComponent* owner = behaviorOwner();
   return owner && owner->reOrder(instance, index);
}

U32 BehaviorInterface::getBehaviorCount()
{
   BehaviorComponent* owner = behaviorOwner();
   return owner ? owner->getBehaviorCount() : 0;
}

const char* BehaviorInterface::callOnBehaviors(S32 argc, const char** argv)
{
   BehaviorComponent* owner = behaviorOwner();
   return owner ? owner->callOnComponents(argc, argv, false) : "";
}
