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
   for (; mIndexed < mObjects.size(); ++mIndexed)
      if (auto* object = mObjects[mIndexed].getAs<k2dSceneObject>())
         mBySerial.emplace(object->getStreamSerial(), mIndexed);
   const auto found = mBySerial.find(serial);
   if (found == mBySerial.end())
      return nullptr;
   // The entry first holding the serial may have been deleted since, or
   // read again under another serial: the entries after it are looked
   // through then.
   for (U32 i = found->second; i < mObjects.size(); ++i)
   {
      ++mEntriesExamined;
      if (auto* object = mObjects[i].getAs<k2dSceneObject>())
         if (object->getStreamSerial() == serial)
            return object;
   }
   return nullptr;
}
