// The resource index.
#include "core/resDictionary.h"

#include "core/resourceObject.h"

#include <cstdint>

// Keeps ResourceObjects in a hash table whose chains run through the objects' own nextEntry links;
// the table does not own what it holds. Methods that take a key or an object reach its chain
// through bucketOf, and keys are compared by address. Callers must therefore pass text interned
// the same way, and leave path and name unchanged while an object is in the table.
ResDictionary::ResDictionary() : mBuckets(new ResourceObject*[initialBucketCount]()), mBucketCount(initialBucketCount),
                                 mEntryCount(0)
{
}

ResDictionary::~ResDictionary()
{
   delete[] mBuckets;
}

U32 ResDictionary::bucketOf(StringEntry path, StringEntry name) const
{
   // Addresses 4000 and 8000 give 1000 + 2000 = 3000, which lands in bucket 954 of 1023.
   const uintptr_t key = reinterpret_cast<uintptr_t>(path) / 4 + reinterpret_cast<uintptr_t>(name) / 4;
   return U32(key % mBucketCount);
}

ResourceObject* ResDictionary::find(StringEntry path, StringEntry name) const
{
   for (ResourceObject* walk = mBuckets[bucketOf(path, name)]; walk; walk = walk->nextEntry)
      if (walk->path == path && walk->name == name)
         return walk;
   return nullptr;
}

ResourceObject* ResDictionary::find(StringEntry path, StringEntry name, StringEntry zipPath, StringEntry zipName) const
{
   for (ResourceObject* walk = mBuckets[bucketOf(path, name)]; walk; walk = walk->nextEntry)
      if (walk->path == path && walk->name == name && walk->zipPath == zipPath && walk->zipName == zipName)
         return walk;
   return nullptr;
}

void ResDictionary::insert(ResourceObject* object)
{
   ResourceObject*& head = mBuckets[bucketOf(object->path, object->name)];
   object->nextEntry = head;
   head = object;
   if (++mEntryCount > mBucketCount)
      grow();
}

void ResDictionary::remove(ResourceObject* object)
{
   // link is the pointer that leads to the object, so a head and a later object are cut out the
   // same way; an object not found leaves the count alone.
   for (ResourceObject** link = &mBuckets[bucketOf(object->path, object->name)]; *link; link = &(*link)->nextEntry)
   {
      if (*link == object)
      {
         *link = object->nextEntry;
         object->nextEntry = nullptr;
         --mEntryCount;
         return;
      }
   }
}

void ResDictionary::placeBehind(ResourceObject* object, U32 leadingFlags)
{
   ResourceObject** link = &mBuckets[bucketOf(object->path, object->name)];
   for (ResourceObject** walk = link; *walk; walk = &(*walk)->nextEntry)
   {
      if (*walk == object)
      {
         *walk = object->nextEntry;
         break;
      }
   }
   // With File as the flag, a chain of file A, file B and zip entry C takes the object between B
   // and C.
   while (*link && ((*link)->flags & leadingFlags))
      link = &(*link)->nextEntry;
   object->nextEntry = *link;
   *link = object;
}

void ResDictionary::grow()
{
   // 1023 grows to 2045, then to 4089, so the count stays odd.
   const U32 newCount = mBucketCount * 2 - 1;
   ResourceObject** newBuckets = new ResourceObject*[newCount]();
   // Tails of the new chains, so each keeps the order it had.
   ResourceObject** tails = new ResourceObject*[newCount]();
   const U32 oldCount = mBucketCount;
   ResourceObject** oldBuckets = mBuckets;
   // bucketOf divides by mBucketCount, so the new count must be in place before the objects are
   // moved.
   mBuckets = newBuckets;
   mBucketCount = newCount;
   for (U32 i = 0; i < oldCount; ++i)
   {
      ResourceObject* walk = oldBuckets[i];
      while (walk)
      {
         ResourceObject* following = walk->nextEntry;
         const U32 bucket = bucketOf(walk->path, walk->name);
         walk->nextEntry = nullptr;
         if (tails[bucket])
            tails[bucket]->nextEntry = walk;
         else
            newBuckets[bucket] = walk;
         tails[bucket] = walk;
         walk = following;
      }
   }
   delete[] tails;
   delete[] oldBuckets;
}
