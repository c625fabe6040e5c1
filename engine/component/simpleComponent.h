// SimpleComponent: the smallest sample component, publishing one interface
// of its own (SimpleComponentInterface) for other components to find.
#pragma once

#include "component/componentInterface.h"
#include "component/simComponent.h"

class SimpleComponentInterface : public ComponentInterface
{
};

class SimpleComponent : public SimComponent
{
   DECLARE_SCRIPT_CLASS(SimpleComponent, SimComponent);

public:
   // Type "example", name "isfortytwo".
   void publishInterfaces(SimComponent* root) override;

   SimpleComponentInterface& simpleInterface() { return mInterface; }

private:
   SimpleComponentInterface mInterface;
};
