// The sample component with a numbered property and a cached one.
#include "component/cachedInterfaceExampleComponent.h"

// Gives each instance a numbered property of its own and, on attachment, looks for a property of
// the same name through the owner. Publishing and finding share one name constant, so the two
// sides cannot drift apart.
DEFINE_SCRIPT_CLASS(CachedInterfaceExampleComponent);

S32 CachedInterfaceExampleComponent::sLiveInstances = 0;

namespace
{
const U32 propertyBit = 0x1000000;
const char* const propertyName = "aU32";
} // namespace

CachedInterfaceExampleComponent::CachedInterfaceExampleComponent()
{
   // The count is taken before it is raised: the first instance gets 0x1000000, a second one
   // beside it 0x1000001.
   mProperty.setValue(U32(sLiveInstances++) | propertyBit);
}

CachedInterfaceExampleComponent::~CachedInterfaceExampleComponent()
{
   --sLiveInstances;
}

bool CachedInterfaceExampleComponent::attachToOwner(SimComponent* owner)
{
   Parent::attachToOwner(owner);
   // Cleared first, so a failed search leaves no pointer from an earlier owner.
   mCachedProperty = nullptr;
   Vector<ComponentInterface*> interfaces;
   if (owner && owner->findInterfaces(&interfaces, nullptr, propertyName, this, false))
   {
      for (ComponentInterface* face : interfaces)
      {
         // The name does not prove the type, so interfaces of another kind are passed over.
         mCachedProperty = dynamic_cast<ComponentProperty<U32>*>(face);
         if (mCachedProperty)
            break;
      }
   }
   return mCachedProperty != nullptr;
}

void CachedInterfaceExampleComponent::publishProperty()
{
   publishInterface(this, nullptr, propertyName, this, &mProperty);
}
