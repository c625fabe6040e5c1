// Publishing interfaces and finding them again by type and name patterns.
#include "component/componentInterface.h"

#include "component/simComponent.h"
#include "core/findMatch.h"

// Stores published interfaces with their provider and finds them again by wildcard patterns.
// Providers are held by safe pointers, so entries whose provider is gone are skipped in searches
// and dropped at the next successful add. The interface pointers themselves are plain and not
// owned by the cache.
SimComponent* ComponentInterface::getOwner() const
{
   return mOwner.getAs<SimComponent>();
}

void ComponentInterface::setOwner(SimComponent* owner)
{
   mOwner = owner;
}

namespace
{
StringEntry internOrNull(const char* text)
{
   return text ? StringTable::intern(text, false) : nullptr;
}

bool matches(const char* pattern, StringEntry text)
{
   // A null pattern accepts even an entry whose text is null.
   if (!pattern)
      return true;
   return text && FindMatch::wildcardMatch(pattern, text, false);
}
} // namespace

bool ComponentInterfaceCache::add(const char* type, const char* name, SimComponent* provider, ComponentInterface* face)
{
   if (!provider || !face)
      return false;
   // The new type and name serve as patterns here, so a null type matches whatever type the
   // provider already has under that name, and the add is refused.
   if (!mEntries.empty() && enumerate(nullptr, type, name, provider, false))
      return false;
   // Walking from the back keeps the indexes still to be visited valid after an erase.
   for (size_t i = mEntries.size(); i-- > 0;)
   {
      if (!mEntries[i].provider)
         mEntries.erase(mEntries.begin() + long(i));
   }
   // The entry is made in place: a safe pointer copied from a temporary
   // would be registered with the provider twice and dropped once.
   Entry& entry = mEntries.emplace_back();
   entry.face = face;
   entry.type = internOrNull(type);
   entry.name = internOrNull(name);
   entry.provider = provider;
   return true;
}

void ComponentInterfaceCache::clear()
{
   mEntries.clear();
}

U32 ComponentInterfaceCache::enumerate(Vector<ComponentInterface*>* list, const char* typePattern,
                                       const char* namePattern, const SimComponent* component, bool exclude) const
{
   U32 found = 0;
   for (const Entry& entry : mEntries)
   {
      const SimObject* provider = entry.provider.get();
      if (!provider)
         continue;
      // With exclude the component's own entries are skipped, without it everyone else's.
      if (component && (exclude ? provider == component : provider != component))
         continue;
      if (!matches(typePattern, entry.type) || !matches(namePattern, entry.name))
         continue;
      if (list)
         list->pushBack(entry.face);
      ++found;
   }
   return found;
}
