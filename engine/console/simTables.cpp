// The id table and the name tables of the object registry.
#include "console/simTables.h"

#include "platform/platformString.h"
#include "platform/threads/mutexGuard.h"

// ---------------------------------------------------------------------------
// Ids

SimIdTable::SimIdTable() : mBuckets(new SimObject*[InitialBucketCount]()), mMask(InitialBucketCount - 1), mCount(0)
{
}

SimIdTable::~SimIdTable()
{
   delete[] mBuckets;
}

void SimIdTable::insert(SimObject* object)
{
   MutexGuard guard(mMutex);
   SimObject*& head = mBuckets[object->mId & mMask];
   object->mIdTableLink = head;
   head = object;
   if (++mCount > bucketCount())
      grow();
}

void SimIdTable::remove(SimObject* object)
{
   MutexGuard guard(mMutex);
   for (SimObject** link = &mBuckets[object->mId & mMask]; *link; link = &(*link)->mIdTableLink)
   {
      if (*link == object)
      {
         *link = object->mIdTableLink;
         object->mIdTableLink = nullptr;
         --mCount;
         return;
      }
   }
}

SimObject* SimIdTable::findById(SimId id) const
{
   MutexGuard guard(mMutex);
   for (SimObject* walk = mBuckets[id & mMask]; walk; walk = walk->mIdTableLink)
   {
      if (walk->mId == id)
         return walk;
   }
   return nullptr;
}

void SimIdTable::grow()
{
   const U32 newCount = bucketCount() * 2;
   SimObject** buckets = new SimObject*[newCount]();
   const U32 newMask = newCount - 1;
   for (U32 i = 0; i <= mMask; ++i)
   {
      while (SimObject* object = mBuckets[i])
      {
         mBuckets[i] = object->mIdTableLink;
         SimObject*& head = buckets[object->mId & newMask];
         object->mIdTableLink = head;
         head = object;
      }
   }
   delete[] mBuckets;
   mBuckets = buckets;
   mMask = newMask;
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

void SimNameTable::insert(SimObject* object)
{
   if (!object->mName)
      return;
   MutexGuard guard(mMutex);
   if (!mBuckets)
      rebuild(InitialBucketCount);
   SimObject*& head = mBuckets[bucketOf(object->mName)];
   linkOf(object) = head;
   head = object;
   if (++mCount > mBucketCount)
      rebuild(mBucketCount * 2 + 1);
}

void SimNameTable::remove(SimObject* object)
{
   if (!object->mName || linkOf(object) == SimObject::notListed())
      return;
   MutexGuard guard(mMutex);
   if (!mBuckets)
      return;
   for (SimObject** link = &mBuckets[bucketOf(object->mName)]; *link; link = &linkOf(*link))
   {
      if (*link == object)
      {
         *link = linkOf(object);
         linkOf(object) = SimObject::notListed();
         --mCount;
         return;
      }
   }
}

SimObject* SimNameTable::find(StringEntry name) const
{
   MutexGuard guard(mMutex);
   if (!mBuckets || !name)
      return nullptr;
   for (SimObject* walk = mBuckets[bucketOf(name)]; walk; walk = linkOf(walk))
   {
      if (walk->mName == name)
         return walk;
   }
   return nullptr;
}

void SimNameTable::rebuild(U32 newBucketCount)
{
   SimObject** oldBuckets = mBuckets;
   const U32 oldCount = mBucketCount;
   mBuckets = new SimObject*[newBucketCount]();
   mBucketCount = newBucketCount;
   // Each old chain is re-inserted from its tail, at the heads of the new
   // buckets, so objects sharing a name keep their order (the newest first).
   Vector<SimObject*> chain;
   for (U32 i = 0; i < oldCount; ++i)
   {
      chain.clear();
      for (SimObject* walk = oldBuckets[i]; walk; walk = linkOf(walk))
         chain.pushBack(walk);
      for (U32 j = chain.count(); j-- > 0;)
      {
         SimObject*& head = mBuckets[bucketOf(chain[j]->mName)];
         linkOf(chain[j]) = head;
         head = chain[j];
      }
   }
   delete[] oldBuckets;
}
