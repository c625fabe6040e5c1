// The registry's tables: objects by id, and objects by name (one global table
// and one per group). Objects chain through link members of their own, so
// listing an object allocates nothing; every operation holds the table's lock.
#pragma once

#include "console/simObject.h"
#include "platform/threads/mutex.h"

class SimIdTable
{
public:
   // Starts with this many buckets and doubles as the table fills, so chains
   // stay short however many objects live.
   static const U32 InitialBucketCount = 4096;

   SimIdTable();
   ~SimIdTable();
   SimIdTable(const SimIdTable&) = delete;
   SimIdTable& operator=(const SimIdTable&) = delete;

   // At the head of its bucket.
   void insert(SimObject* object);
   void remove(SimObject* object);
   SimObject* findById(SimId id) const;

   U32 count() const { return mCount; }
   U32 bucketCount() const { return mMask + 1; }

private:
   // A bucket keeps the id of its first object beside it, so a lookup whose
   // object heads its chain (nearly all, as the table grows) reads no object.
   struct Bucket
   {
      SimObject* head;
      SimId headId;
   };

   void insertUnlocked(Bucket* buckets, U32 mask, SimObject* object);
   void grow();

   Bucket* mBuckets;
   U32 mMask;
   U32 mCount;
   mutable Mutex mMutex;
};

class SimNameTable
{
public:
   static const U32 InitialBucketCount = 29;

   // Which of an object's two link members this table chains through.
   enum Links
   {
      GlobalLinks,
      GroupLinks
   };

   explicit SimNameTable(Links links);
   ~SimNameTable();
   SimNameTable(const SimNameTable&) = delete;
   SimNameTable& operator=(const SimNameTable&) = delete;

   // Unnamed objects are not listed. The buckets are made on the first
   // insertion; past one entry per bucket the table grows to 2n + 1 buckets.
   void insert(SimObject* object);
   // Nothing for an unnamed or unlisted object.
   void remove(SimObject* object);
   // The object listed last under that name (the first length characters of
   // text, letter case ignored), or null. Names are matched by their text, so
   // a lookup needs no interned entry and never adds one.
   SimObject* find(const char* text, size_t length) const;
   SimObject* find(StringEntry name) const;

   // The hash a name is listed under: its text with letter case folded.
   static U32 nameHash(const char* text, size_t length);

   U32 bucketCount() const { return mBucketCount; }
   U32 entryCount() const { return mCount; }

private:
   // A bucket keeps the name and hash of its first object beside it, so a
   // lookup whose object heads its chain reads no object.
   struct Bucket
   {
      SimObject* head;
      StringEntry headName;
      U32 headHash;
   };

   SimObject*& linkOf(SimObject* object) const;
   U32 bucketOf(U32 hash) const { return hash % mBucketCount; }
   void pushHead(Bucket& bucket, SimObject* object);
   void rebuild(U32 newBucketCount);

   Bucket* mBuckets;
   U32 mBucketCount;
   U32 mCount;
   SimObject* SimObject::*mLink;
   mutable Mutex mMutex;
};

namespace Sim
{
// The tables of the running simulation; null outside start-up and shut-down.
SimIdTable* objectIdTable();
SimNameTable* objectNameTable();
// Rises whenever an object leaves an id table and whenever an id table is
// made or destroyed.
extern U64 gObjectIdGeneration;
} // namespace Sim
