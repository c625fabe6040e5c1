// ComponentProperty: an interface that owns one value of a component, so that
// other components can find the value by the name it is published under.
#pragma once

#include "component/componentInterface.h"

template <class T>
class ComponentProperty : public ComponentInterface
{
public:
   // The value always exists; the property is valid while it has an owner.
   virtual bool isValid() const { return hasOwner(); }
   virtual T* value() { return &mValue; }
   virtual T* setValue(const T& value)
   {
      mValue = value;
      return &mValue;
   }

private:
   T mValue{};
};
