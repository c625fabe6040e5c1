// The registry's tables: objects by id, and objects by name (one global table
// and one per group). Objects chain through link members of their own, so
// listing an object allocates nothing. Every operation holds the object-model
// lock; its "Held" form is for a caller that holds the lock already, so a
// registration or removal takes the lock once for all its table work.
#pragma once

#include "console/objects/simObject.h"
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
   void insertHeld(SimObject* object);
   void remove(SimObject* object);
   void removeHeld(SimObject* object);
   SimObject* findById(SimId id) const;
   SimObject* findByIdHeld(SimId id) const;
   // Some registered object, or null when there is none.
   SimObject* anyObject() const;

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

   // Unnamed objects are not listed; an object joins the others of its name
   // (letter case ignored) ahead of them.
   void insert(SimObject* object);
   void insertHeld(SimObject* object);
   // Nothing for an unnamed or unlisted object.
   void remove(SimObject* object);
   void removeHeld(SimObject* object);
   // The object listed last under that name (the first length characters of
   // text, letter case ignored), or null. Names are matched by their text, so
   // a lookup needs no interned entry and never adds one.
   SimObject* find(const char* text, size_t length) const;
   SimObject* findHeld(const char* text, size_t length) const;
   SimObject* find(StringEntry name) const;

   // The size the table has as a bucket array: 0 until the first insertion,
   // then 29, growing to 2n + 1 whenever the entries outnumber the buckets.
   U32 bucketCount() const { return mBucketCount; }
   U32 entryCount() const { return mCount; }

private:
   static const U32 InlineNameLength = 16;
   static const U32 InitialSlotCount = 16;
   static const U32 CacheLine = 64;

   // One slot per name, open addressing with linear probes: the object listed
   // last under the name heads a chain, through the table's link member, of
   // every object listed under it, newest first. The slot holds the name's
   // hash, length and first characters folded to lower case, so a lookup of a
   // name that short reads its slot and nothing else.
   struct Slot
   {
      SimObject* head = nullptr;
      U32 hash = 0;
      U32 length = 0;
      U64 folded[InlineNameLength / 8] = {};
   };
   struct NameKey;

   SimObject*& linkOf(SimObject* object) const;
   static bool slotHolds(const Slot& slot, const NameKey& key, const char* text);
   // The slot holding the name, or the empty slot where it would go.
   U32 probe(const NameKey& key, const char* text) const;
   void allocateSlots(U32 count);
   // Doubles the slots (or makes the first), keeping at most half of them used.
   void grow();
   void clearSlot(U32 hole);

   char* mSlotBlock;
   Slot* mSlots;
   U32 mMask;
   U32 mNameCount;
   U32 mBucketCount;
   U32 mCount;
   SimObject* SimObject::*mLink;
};

namespace Sim
{
extern Mutex gObjectModelLock;
// The one lock of the object model, re-entrant: the id table, every name table
// and every set's member list are read and changed under it, so another
// thread's lookup sees them consistent. It lives as long as the process.
inline Mutex& objectModelLock()
{
   return gObjectModelLock;
}
// The tables of the running simulation; null outside start-up and shut-down.
SimIdTable* objectIdTable();
SimNameTable* objectNameTable();
// Rises whenever an object leaves an id table and whenever an id table is
// made or destroyed.
extern U64 gObjectIdGeneration;
} // namespace Sim
