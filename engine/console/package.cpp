// Packages: named sets of replacement functions kept in namespace layers of
// their own, spliced into the chains while the package is active.
#include "console/console.h"
#include "console/namespace.h"

namespace
{
StringEntry gActivePackages[Namespace::MaxActivePackages];
U32 gActiveCount = 0;
U32 gUnlinkedCount = 0;

S32 activeIndexOf(StringEntry package)
{
   for (U32 i = 0; i < gActiveCount; ++i)
   {
      if (gActivePackages[i] == package)
         return S32(i);
   }
   return -1;
}
} // namespace

void Namespace::swapEntries(Namespace* other)
{
   NamespaceEntry* mine = mEntries;
   mEntries = other->mEntries;
   other->mEntries = mine;
   for (NamespaceEntry* entry = mEntries; entry; entry = entry->mNext)
      entry->mNamespace = this;
   for (NamespaceEntry* entry = other->mEntries; entry; entry = entry->mNext)
      entry->mNamespace = other;
}

bool Namespace::isPackage(StringEntry package)
{
   return newestLayerOf(package) != nullptr;
}

void Namespace::activatePackage(StringEntry package)
{
   if (gActiveCount == MaxActivePackages)
   {
      Con::printNormal("ActivatePackage(%s) failed - Max package limit reached: %d", package ? package : "(null)",
                       S32(MaxActivePackages));
      return;
   }
   if (!package || activeIndexOf(package) >= 0)
      return;

   invalidateLookups();
   spliceLayers(package);
   gActivePackages[gActiveCount++] = package;
}

void Namespace::spliceLayers(StringEntry package)
{
   // The base namespace, which everything refers to, takes the package's
   // entries; the layer, now its parent, keeps what the base held before.
   for (Namespace* layer = newestLayerOf(package); layer; layer = layer->mNextLayer)
   {
      Namespace* base = find(layer->mName, nullptr);
      layer->setParent(base->mParent);
      base->setParent(layer);
      base->swapEntries(layer);
   }
}

void Namespace::deactivatePackage(StringEntry package)
{
   const S32 index = activeIndexOf(package);
   if (index < 0)
      return;

   invalidateLookups();
   // Every package activated after this one is spliced above it: undo them all.
   for (S32 i = S32(gActiveCount) - 1; i >= index; --i)
   {
      for (Namespace* layer = newestLayerOf(gActivePackages[i]); layer; layer = layer->mNextLayer)
      {
         Namespace* base = find(layer->mName, nullptr);
         base->setParent(layer->mParent);
         layer->setParent(nullptr);
         base->swapEntries(layer);
      }
   }
   gActiveCount = U32(index);
}

U32 Namespace::activePackageCount()
{
   return gActiveCount;
}

StringEntry Namespace::activePackage(U32 index)
{
   return index < gActiveCount ? gActivePackages[index] : nullptr;
}

void Namespace::unlinkPackages()
{
   gUnlinkedCount = gActiveCount;
   if (gActiveCount)
      deactivatePackage(gActivePackages[0]);
}

void Namespace::relinkPackages()
{
   const U32 count = gUnlinkedCount;
   gUnlinkedCount = 0;
   if (!count)
      return;
   // The packages unlinked come back in their order: distinct, none active,
   // so none needs the checks of an activation.
   invalidateLookups();
   for (U32 i = 0; i < count; ++i)
      spliceLayers(gActivePackages[i]);
   gActiveCount = count;
}
