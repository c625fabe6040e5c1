// MoreAdvancedComponent: a sample component that depends on another: when it
// is attached to an owner it looks for a SimpleComponentInterface among the
// owner's interfaces and keeps it.
#pragma once

#include "component/simComponent.h"

class SimpleComponentInterface;

class MoreAdvancedComponent : public SimComponent
{
   DECLARE_SCRIPT_CLASS(MoreAdvancedComponent, SimComponent);

public:
   // Keeps the owner's SimpleComponentInterface; false when it has none.
   bool attachToOwner(SimComponent* owner) override;
   // Whether the interface found is still there and provided.
   virtual bool hasValidInterface();

   // The first of all the owner's interfaces that is a SimpleComponentInterface.
   static SimpleComponentInterface* findSimpleInterface(SimComponent* owner);

private:
   SimpleComponentInterface* mSimpleInterface = nullptr;
   // The interface lives inside the component that provides it: a provider
   // that is gone takes the interface with it.
   SafeObjectPtr mInterfaceProvider;
};
