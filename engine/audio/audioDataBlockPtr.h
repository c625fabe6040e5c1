// AudioDataBlockPtr<T>: a field that points to an audio datablock of class T
// (descriptions, profiles, environments). It is a safe pointer, so a field
// whose datablock is deleted reads as null instead of dangling.
#pragma once

#include "console/objects/simObject.h"

template <class T>
class AudioDataBlockPtr
{
public:
   AudioDataBlockPtr() = default;

   T* get() const { return static_cast<T*>(mObject.get()); }
   T* operator->() const { return get(); }
   explicit operator bool() const { return mObject.get() != nullptr; }
   AudioDataBlockPtr& operator=(T* object)
   {
      mObject.set(object);
      return *this;
   }

private:
   SafeObjectPtr mObject;
};
