// The sample component that publishes a SimpleComponentInterface.
#include "component/simpleComponent.h"

DEFINE_SCRIPT_CLASS(SimpleComponent);

void SimpleComponent::publishInterfaces(SimComponent* root)
{
   publishInterface(root, "example", "isfortytwo", this, &mInterface);
}
