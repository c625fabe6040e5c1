// The sample component that finds a SimpleComponentInterface on its owner.
#include "component/moreAdvancedComponent.h"

#include "component/simpleComponent.h"

// Looks through the owner's interfaces by C++ type rather than by published name, and lets
// attaching fail when none fits.
DEFINE_SCRIPT_CLASS(MoreAdvancedComponent);

SimpleComponentInterface* MoreAdvancedComponent::findSimpleInterface(SimComponent* owner)
{
   Vector<ComponentInterface*> interfaces;
   if (!owner || !owner->findInterfaces(&interfaces, nullptr, nullptr, nullptr, false))
      return nullptr;
   for (ComponentInterface* face : interfaces)
   {
      if (SimpleComponentInterface* simple = dynamic_cast<SimpleComponentInterface*>(face))
         return simple;
   }
   return nullptr;
}

bool MoreAdvancedComponent::attachToOwner(SimComponent* owner)
{
   Parent::attachToOwner(owner);
   mSimpleInterface = findSimpleInterface(owner);
   // publishInterface set this owner; without one the pointer stays null and hasValidInterface()
   // answers false.
   mInterfaceProvider = mSimpleInterface ? mSimpleInterface->getOwner() : nullptr;
   return mSimpleInterface != nullptr;
}

bool MoreAdvancedComponent::hasValidInterface()
{
   // The provider is tested before the interface is read, because the interface's memory goes with
   // it.
   return mSimpleInterface && mInterfaceProvider && mSimpleInterface->hasOwner();
}
