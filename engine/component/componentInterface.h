// Interfaces that components publish to one another, and the cache in which
// a component keeps the interfaces published to it, found again by wildcard
// patterns of their type and name.
#pragma once

#include "console/objects/simObject.h"
#include "core/tVector.h"

#include <vector>

class SimComponent;

class ComponentInterface
{
public:
   ComponentInterface() = default;
   virtual ~ComponentInterface() = default;
   ComponentInterface(const ComponentInterface&) = delete;
   ComponentInterface& operator=(const ComponentInterface&) = delete;

   // The component that provides the interface; null once it is gone.
   bool hasOwner() const { return mOwner.get() != nullptr; }
   SimComponent* getOwner() const;
   void setOwner(SimComponent* owner);

private:
   SafeObjectPtr mOwner;
};

class ComponentInterfaceCache
{
public:
   ComponentInterfaceCache() = default;
   virtual ~ComponentInterfaceCache() = default;
   ComponentInterfaceCache(const ComponentInterfaceCache&) = delete;
   ComponentInterfaceCache& operator=(const ComponentInterfaceCache&) = delete;

   // Adds the interface under its type and name (either may be null),
   // interned without letter case; false when the provider has one that
   // matches them already, or for no provider.
   virtual bool add(const char* type, const char* name, SimComponent* provider, ComponentInterface* face);
   virtual void clear();
   // The interfaces whose type and name match the patterns (null: any) and
   // whose provider is the component (or, with exclude, any other; with no
   // component, any), appended to list when one is given; their number.
   // An interface without a type (or name) matches only when no pattern for
   // it is given.
   virtual U32 enumerate(Vector<ComponentInterface*>* list, const char* typePattern, const char* namePattern,
                         const SimComponent* component, bool exclude) const;

   U32 count() const { return U32(mEntries.size()); }

private:
   struct Entry
   {
      ComponentInterface* face;
      StringEntry type;
      StringEntry name;
      // Entries of a provider that has left the simulation are passed over:
      // its interfaces went with it.
      SafeObjectPtr provider;
   };

   std::vector<Entry> mEntries;
};
