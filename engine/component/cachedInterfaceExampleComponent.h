// CachedInterfaceExampleComponent: a sample component with a U32 property of
// its own, numbered from the live instances, that caches the property named
// "aU32" it finds on its owner when it is attached.
#pragma once

#include "component/componentProperty.h"
#include "component/simComponent.h"

class CachedInterfaceExampleComponent : public SimComponent
{
   DECLARE_SCRIPT_CLASS(CachedInterfaceExampleComponent, SimComponent);

public:
   // The property's value is the number of live instances, with bit 24 set.
   CachedInterfaceExampleComponent();
   ~CachedInterfaceExampleComponent() override;

   // Caches the first property named "aU32" the owner holds for this
   // component; false when there is none.
   bool attachToOwner(SimComponent* owner) override;
   // Publishes the property, without a type, as "aU32".
   virtual void publishProperty();

   U32 propertyValue() { return *mProperty.value(); }
   ComponentProperty<U32>* cachedProperty() const { return mCachedProperty; }

private:
   static S32 sLiveInstances;

   ComponentProperty<U32> mProperty;
   ComponentProperty<U32>* mCachedProperty = nullptr;
};
