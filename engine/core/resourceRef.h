// ResourceRef: a handle that holds one lock on one resource object. Copying
// a handle adds a lock; releasing the last lock puts the loaded instance on
// the manager's purge list.
#pragma once

#include "core/resManager.h"

class ResourceRef
{
public:
   ResourceRef() : mObject(nullptr) {}
   // Takes over the lock that loadResource added.
   explicit ResourceRef(ResourceObject* object) : mObject(object) {}
   ResourceRef(const ResourceRef& other) : mObject(other.mObject) { ResManager::lockResource(mObject); }
   ~ResourceRef() { release(); }

   ResourceRef& operator=(const ResourceRef& other)
   {
      ResManager::lockResource(other.mObject);
      release();
      mObject = other.mObject;
      return *this;
   }
   // Takes over the lock of a newly loaded object and unlocks the old one.
   ResourceRef& operator=(ResourceObject* object)
   {
      release();
      mObject = object;
      return *this;
   }

   // Unlocks and empties the handle; freeNow also discards the instance at
   // once when no lock remains.
   void release(bool freeNow = false)
   {
      if (!mObject)
         return;
      ResourceObject* object = mObject;
      mObject = nullptr;
      ResManager::unlockResource(object);
      if (freeNow && object->lockCount == 0)
         ResManager::discardInstance(object);
   }

   bool isValid() const { return mObject && mObject->instance; }
   ResourceObject* object() const { return mObject; }
   ResourceInstance* instance() const { return mObject ? mObject->instance : nullptr; }
   template <class T>
   T* as() const
   {
      return dynamic_cast<T*>(instance());
   }

private:
   ResourceObject* mObject;
};
