// The id table and the name tables of the object registry.
#include "console/simTables.h"

#include "platform/platformString.h"
#include "platform/threads/mutexGuard.h"

// ---------------------------------------------------------------------------
// Ids

U64 Sim::gObjectIdGeneration = 0;

SimIdTable::SimIdTable() : mBuckets(new Bucket[InitialBucketCount]()), mMask(InitialBucketCount - 1), mCount(0)
{
   ++Sim::gObjectIdGeneration;
}

// Frees the bucket array only: the chained objects are not deleted and their links are left as
// they were.
SimIdTable::~SimIdTable()
{
   ++Sim::gObjectIdGeneration;
   delete[] mBuckets;
}

void SimIdTable::insertUnlocked(Bucket* buckets, U32 mask, SimObject* object)
{
   // The mask picks a bucket only because bucket counts are powers of two: with 4096 buckets, id
   // 4097 & 4095 gives bucket 1.
   Bucket& bucket = buckets[object->mId & mask];
   object->mIdTableLink = bucket.head;
   bucket.head = object;
   bucket.headId = object->mId;
}

void SimIdTable::insert(SimObject* object)
{
   MutexGuard guard(mMutex);
   insertUnlocked(mBuckets, mMask, object);
   // The 4097th object exceeds the first 4096 buckets and doubles them.
   if (++mCount > bucketCount())
      grow();
}

void SimIdTable::remove(SimObject* object)
{
   MutexGuard guard(mMutex);
   Bucket& bucket = mBuckets[object->mId & mMask];
   // Walking the links rather than the objects lets the head and later entries be unlinked alike.
   // An object not found changes neither the count nor the generation.
   for (SimObject** link = &bucket.head; *link; link = &(*link)->mIdTableLink)
   {
      if (*link == object)
      {
         *link = object->mIdTableLink;
         object->mIdTableLink = nullptr;
         ++Sim::gObjectIdGeneration;
         // An emptied bucket may keep its old headId, since findById tests head first.
         if (bucket.head)
            bucket.headId = bucket.head->mId;
         --mCount;
         return;
      }
   }
}

SimObject* SimIdTable::findById(SimId id) const
{
   MutexGuard guard(mMutex);
   const Bucket& bucket = mBuckets[id & mMask];
   // One return serves two cases: an empty bucket gives its null head, and a matching headId gives
   // the first object.
   if (!bucket.head || bucket.headId == id)
      return bucket.head;
   for (SimObject* walk = bucket.head->mIdTableLink; walk; walk = walk->mIdTableLink)
   {
      if (walk->mId == id)
         return walk;
   }
   return nullptr;
}

// Runs under the lock insert holds. mCount stays as it is, because insertUnlocked does not count.
void SimIdTable::grow()
{
   const U32 newCount = bucketCount() * 2;
   Bucket* buckets = new Bucket[newCount]();
   for (U32 i = 0; i <= mMask; ++i)
   {
      while (SimObject* object = mBuckets[i].head)
      {
         // The head moves on before insertUnlocked overwrites the object's link, or the rest of
         // the chain would be lost.
         mBuckets[i].head = object->mIdTableLink;
         insertUnlocked(buckets, newCount - 1, object);
      }
   }
   delete[] mBuckets;
   mBuckets = buckets;
   mMask = newCount - 1;
}

// ---------------------------------------------------------------------------
// Names

SimNameTable::SimNameTable(Links links)
   : mBuckets(nullptr), mBucketCount(0), mCount(0),
     mLink(links == GlobalLinks ? &SimObject::mGlobalTableLink : &SimObject::mGroupTableLink)
{
}

SimNameTable::~SimNameTable()
{
   delete[] mBuckets;
}

SimObject*& SimNameTable::linkOf(SimObject* object) const
{
   return object->*mLink;
}

U32 SimNameTable::nameHash(const char* text, size_t length)
{
   // 32-bit FNV-1a over the folded letters, stopping at length or the terminator; the
   // multiplication wraps by design.
   U32 hash = 2166136261u;
   for (size_t i = 0; i < length && text[i]; ++i)
      hash = (hash ^ U8(toLowerAscii(text[i]))) * 16777619u;
   return hash;
}

namespace
{
bool nameEquals(StringEntry name, const char* text, size_t length)
{
   // The name must also end at length: for "Foobar" with length 3, "Foo" matches and "Foobar" does
   // not.
   return compareStringNoCaseN(name, text, length) == 0 && name[length] == 0;
}
} // namespace

void SimNameTable::pushHead(Bucket& bucket, SimObject* object)
{
   linkOf(object) = bucket.head;
   bucket.head = object;
   bucket.headName = object->mName;
   bucket.headHash = object->mNameHash;
}

void SimNameTable::insert(SimObject* object)
{
   if (!object->mName)
      return;
   MutexGuard guard(mMutex);
   // The first buckets must exist before bucketOf, which divides by mBucketCount.
   if (!mBuckets)
      rebuild(InitialBucketCount);
   pushHead(mBuckets[bucketOf(object->mNameHash)], object);
   // The 30th entry takes 29 buckets to 59.
   if (++mCount > mBucketCount)
      rebuild(mBucketCount * 2 + 1);
}

void SimNameTable::remove(SimObject* object)
{
   // A null link marks the end of a chain, so notListed() is what tells an unlisted object. The
   // name hash must still be the one it was inserted under, or the wrong bucket is searched.
   if (!object->mName || linkOf(object) == SimObject::notListed())
      return;
   MutexGuard guard(mMutex);
   if (!mBuckets)
      return;
   Bucket& bucket = mBuckets[bucketOf(object->mNameHash)];
   for (SimObject** link = &bucket.head; *link; link = &linkOf(*link))
   {
      if (*link == object)
      {
         *link = linkOf(object);
         linkOf(object) = SimObject::notListed();
         if (bucket.head)
         {
            bucket.headName = bucket.head->mName;
            bucket.headHash = bucket.head->mNameHash;
         }
         --mCount;
         return;
      }
   }
}

SimObject* SimNameTable::find(const char* text, size_t length) const
{
   if (!text)
      return nullptr;
   const U32 hash = nameHash(text, length);
   MutexGuard guard(mMutex);
   if (!mBuckets)
      return nullptr;
   const Bucket& bucket = mBuckets[bucketOf(hash)];
   if (!bucket.head)
      return nullptr;
   // Comparing hashes first leaves the text comparison to likely matches.
   if (bucket.headHash == hash && nameEquals(bucket.headName, text, length))
      return bucket.head;
   for (SimObject* walk = linkOf(bucket.head); walk; walk = linkOf(walk))
   {
      if (walk->mNameHash == hash && nameEquals(walk->mName, text, length))
         return walk;
   }
   return nullptr;
}

SimObject* SimNameTable::find(StringEntry name) const
{
   return name ? find(name, stringLength(name)) : nullptr;
}

void SimNameTable::rebuild(U32 newBucketCount)
{
   Bucket* oldBuckets = mBuckets;
   const U32 oldCount = mBucketCount;
   mBuckets = new Bucket[newBucketCount]();
   mBucketCount = newBucketCount;
   // Each old chain is re-inserted from its tail, at the heads of the new
   // buckets, so objects sharing a name keep their order (the newest first).
   Vector<SimObject*> chain;
   for (U32 i = 0; i < oldCount; ++i)
   {
      chain.clear();
      // The chain is copied out first because pushHead overwrites the links being walked.
      for (SimObject* walk = oldBuckets[i].head; walk; walk = linkOf(walk))
         chain.pushBack(walk);
      for (U32 j = chain.count(); j-- > 0;)
         pushHead(mBuckets[bucketOf(chain[j]->mNameHash)], chain[j]);
   }
   delete[] oldBuckets;
}
