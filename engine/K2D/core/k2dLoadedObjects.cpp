// The objects of one stream load, found by position or by stream serial.
#include "K2D/core/k2dLoadedObjects.h"

#include "K2D/core/k2dSceneObject.h"

void k2dLoadedObjects::append(k2dSceneObject* object)
{
   mObjects.emplace_back(object);
}

k2dSceneObject* k2dLoadedObjects::at(U32 index) const
{
   return index < mObjects.size() ? mObjects[index].getAs<k2dSceneObject>() : nullptr;
}

k2dSceneObject* k2dLoadedObjects::findBySerial(U32 serial) const
{
   for (const SafeObjectPtr& entry : mObjects)
      if (auto* object = entry.getAs<k2dSceneObject>())
         if (object->getStreamSerial() == serial)
            return object;
   return nullptr;
}
