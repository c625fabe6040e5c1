// The id table and the name tables of the object registry.
#include "console/objects/simTables.h"

#include "core/foldedNameHash.h"
#include "platform/platformString.h"
#include "platform/threads/mutexGuard.h"

#include <type_traits>

// ---------------------------------------------------------------------------
// Ids

U64 Sim::gObjectIdGeneration = 0;

// Ready before any constructor runs and never torn down, so sets and tables
// made or destroyed at start-up or exit still take it.
Mutex Sim::gObjectModelLock;
// A trivial destructor leaves nothing to run at exit, so static objects destroyed late can still
// lock it.
static_assert(std::is_trivially_destructible<Mutex>::value, "the object-model lock outlives every object");

// The trailing parentheses zero the buckets, so each chain starts out empty. The count must be a
// power of two, because the mask picks the bucket.
SimIdTable::SimIdTable() : mBuckets(new Bucket[InitialBucketCount]()), mMask(InitialBucketCount - 1), mCount(0)
{
   ++Sim::gObjectIdGeneration;
}

SimIdTable::~SimIdTable()
{
   ++Sim::gObjectIdGeneration;
   delete[] mBuckets;
}

// Touches neither the count nor the lock, so grow can use it to fill an array that isn't installed
// yet. The head and its copied id must change together, since look-ups trust the copy.
void SimIdTable::insertUnlocked(Bucket* buckets, U32 mask, SimObject* object)
{
   Bucket& bucket = buckets[object->mId & mask];
   object->mIdTableLink = bucket.head;
   bucket.head = object;
   bucket.headId = object->mId;
}

void SimIdTable::insert(SimObject* object)
{
   MutexGuard guard(Sim::objectModelLock());
   insertHeld(object);
}

void SimIdTable::insertHeld(SimObject* object)
{
   insertUnlocked(mBuckets, mMask, object);
   // The table doubles once objects outnumber buckets: the 4097th insertion takes it from 4096 to
   // 8192.
   if (++mCount > bucketCount())
      grow();
}

void SimIdTable::remove(SimObject* object)
{
   MutexGuard guard(Sim::objectModelLock());
   removeHeld(object);
}

void SimIdTable::removeHeld(SimObject* object)
{
   Bucket& bucket = mBuckets[object->mId & mMask];
   // Walks the links themselves rather than the objects, so unlinking the head and unlinking a
   // later object are the same assignment. An object that isn't found changes nothing.
   for (SimObject** link = &bucket.head; *link; link = &(*link)->mIdTableLink)
   {
      if (*link == object)
      {
         *link = object->mIdTableLink;
         object->mIdTableLink = nullptr;
         ++Sim::gObjectIdGeneration;
         // An emptied bucket may keep its old id, because look-ups test the head first.
         if (bucket.head)
            bucket.headId = bucket.head->mId;
         --mCount;
         return;
      }
   }
}

SimObject* SimIdTable::findById(SimId id) const
{
   MutexGuard guard(Sim::objectModelLock());
   return findByIdHeld(id);
}

SimObject* SimIdTable::findByIdHeld(SimId id) const
{
   const Bucket& bucket = mBuckets[id & mMask];
   // One test settles both an empty bucket, returning null, and a match at the head.
   if (!bucket.head || bucket.headId == id)
      return bucket.head;
   for (SimObject* walk = bucket.head->mIdTableLink; walk; walk = walk->mIdTableLink)
   {
      if (walk->mId == id)
         return walk;
   }
   return nullptr;
}

SimObject* SimIdTable::anyObject() const
{
   MutexGuard guard(Sim::objectModelLock());
   // The count in the condition skips the scan of an empty table.
   for (U32 i = 0; mCount && i <= mMask; ++i)
   {
      if (mBuckets[i].head)
         return mBuckets[i].head;
   }
   return nullptr;
}

void SimIdTable::grow()
{
   const U32 newCount = bucketCount() * 2;
   Bucket* buckets = new Bucket[newCount]();
   for (U32 i = 0; i <= mMask; ++i)
   {
      while (SimObject* object = mBuckets[i].head)
      {
         // The old chain must advance before the insertion overwrites the object's link. Ids 904
         // and 5000 share bucket 904 of 4096, but part into 904 and 5000 of 8192.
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

// A name as the table compares it: its length, hash, and first characters
// folded to lower case (zero-filled).
struct SimNameTable::NameKey
{
   NameKey(const char* text, size_t length) : length(U32(length))
   {
      using namespace foldedNameHash;
      U64 mixed = startHash(length);
      for (size_t at = 0; at < length; at += 8)
      {
         const U64 word = foldWord(loadWord(text + at, length - at));
         // Every word goes into the hash, but only the first 16 characters are kept. A
         // 20-character name mixes three words and stores two.
         if (at < InlineNameLength)
            folded[at / 8] = word;
         mixed = mixWord(mixed, word);
      }
      hash = finishHash(mixed);
   }

   // An object's name: interned, so its length and hash come with the entry.
   explicit NameKey(StringEntry name)
      : length(InternTable::lengthOf(name)), hash(InternTable::foldedHashOf(name))
   {
      using namespace foldedNameHash;
      for (size_t at = 0; at < length && at < InlineNameLength; at += 8)
         folded[at / 8] = foldWord(loadWord(name + at, length - at));
   }

   U32 length;
   U32 hash;
   U64 folded[InlineNameLength / 8] = {};
};

// The link member is chosen once here. An object has one link of each kind, so it can be in a
// global and a group table at once, but not in two tables of the same kind.
SimNameTable::SimNameTable(Links links)
   : mSlotBlock(nullptr), mSlots(nullptr), mMask(0), mNameCount(0), mBucketCount(0), mCount(0),
     mLink(links == GlobalLinks ? &SimObject::mGlobalTableLink : &SimObject::mGroupTableLink)
{
}

SimNameTable::~SimNameTable()
{
   delete[] mSlotBlock;
}

SimObject*& SimNameTable::linkOf(SimObject* object) const
{
   return object->*mLink;
}

bool SimNameTable::slotHolds(const Slot& slot, const NameKey& key, const char* text)
{
   // Cheapest tests first: hash and length, then the stored characters. The head object's name is
   // read only when the name is longer than 16 characters and all of these agree.
   if (slot.hash != key.hash || slot.length != key.length)
      return false;
   for (U32 i = 0; i < InlineNameLength / 8; ++i)
   {
      if (slot.folded[i] != key.folded[i])
         return false;
   }
   return key.length <= InlineNameLength ||
          compareStringNoCaseN(slot.head->mName + InlineNameLength, text + InlineNameLength,
                               key.length - InlineNameLength) == 0;
}

U32 SimNameTable::probe(const NameKey& key, const char* text) const
{
   // The loop ends because at least half of the slots are empty. An absent name therefore yields a
   // slot with a null head.
   U32 index = key.hash & mMask;
   while (mSlots[index].head && !slotHolds(mSlots[index], key, text))
      index = (index + 1) & mMask;
   return index;
}

void SimNameTable::allocateSlots(U32 count)
{
   // Slots start on a cache line, so a lookup touches one line only.
   mSlotBlock = new char[sizeof(Slot) * count + CacheLine];
   // Rounds the address up to a multiple of 64, for example 100 to 128; the extra bytes in the
   // block make room for that. The block's own pointer is kept for delete[].
   mSlots = reinterpret_cast<Slot*>((uintptr_t(mSlotBlock) + CacheLine - 1) & ~uintptr_t(CacheLine - 1));
   for (U32 i = 0; i < count; ++i)
      mSlots[i] = Slot();
   mMask = count - 1;
}

void SimNameTable::grow()
{
   char* oldBlock = mSlotBlock;
   Slot* oldSlots = mSlots;
   const U32 oldCount = mSlots ? mMask + 1 : 0;
   allocateSlots(oldCount ? oldCount * 2 : InitialSlotCount);
   for (U32 i = 0; i < oldCount; ++i)
   {
      if (!oldSlots[i].head)
         continue;
      // Names in the old slots are all different, so the stored hash is enough to find an empty
      // slot. A whole chain moves with its head.
      U32 index = oldSlots[i].hash & mMask;
      while (mSlots[index].head)
         index = (index + 1) & mMask;
      mSlots[index] = oldSlots[i];
   }
   delete[] oldBlock;
}

void SimNameTable::insert(SimObject* object)
{
   if (!object->mName)
      return;
   MutexGuard guard(Sim::objectModelLock());
   insertHeld(object);
}

void SimNameTable::insertHeld(SimObject* object)
{
   if (!object->mName)
      return;
   const NameKey key(object->mName);
   if (!mBucketCount)
      mBucketCount = InitialBucketCount;
   // Must come before the probe, since growing moves the slots. With 16 slots, eight names fit;
   // the next insertion makes 18 > 16 and doubles them to 32.
   if (!mSlots || (mNameCount + 1) * 2 > mMask + 1)
      grow();
   Slot& slot = mSlots[probe(key, object->mName)];
   if (slot.head)
      linkOf(object) = slot.head;
   else
   {
      linkOf(object) = nullptr;
      slot.hash = key.hash;
      slot.length = key.length;
      for (U32 i = 0; i < InlineNameLength / 8; ++i)
         slot.folded[i] = key.folded[i];
      ++mNameCount;
   }
   slot.head = object;
   // Counts objects, not names, and doesn't affect the slots. The 30th entry raises the figure
   // from 29 to 59.
   if (++mCount > mBucketCount)
      mBucketCount = mBucketCount * 2 + 1;
}

void SimNameTable::remove(SimObject* object)
{
   if (!object->mName || linkOf(object) == SimObject::notListed())
      return;
   MutexGuard guard(Sim::objectModelLock());
   removeHeld(object);
}

void SimNameTable::removeHeld(SimObject* object)
{
   if (!object->mName || linkOf(object) == SimObject::notListed())
      return;
   const NameKey key(object->mName);
   if (!mSlots)
      return;
   U32 index = probe(key, object->mName);
   Slot& slot = mSlots[index];
   for (SimObject** link = &slot.head; *link; link = &linkOf(*link))
   {
      if (*link != object)
         continue;
      *link = linkOf(object);
      // Set only after the chain has taken over the old link. The mark makes a second removal
      // return early, which a null link couldn't do, as null ends a chain.
      linkOf(object) = SimObject::notListed();
      --mCount;
      // While others share the name, the slot stays as it is: its hash, length and characters fit
      // them too.
      if (!slot.head)
         clearSlot(index);
      return;
   }
}

void SimNameTable::clearSlot(U32 hole)
{
   // Later slots of the same probe run move back into the hole, so every name
   // stays reachable from its home slot without gaps.
   for (U32 index = (hole + 1) & mMask; mSlots[index].head; index = (index + 1) & mMask)
   {
      const U32 home = mSlots[index].hash & mMask;
      // An entry stays when its home lies after the hole and no later than its own slot, counting
      // round the end. With the hole at 3, an entry at 4 with home 3 moves back, while one at 5
      // with home 5 stays. With the hole at 15, an entry at 0 with home 15 moves.
      const bool staysPut = hole <= index ? (hole < home && home <= index) : (hole < home || home <= index);
      if (staysPut)
         continue;
      mSlots[hole] = mSlots[index];
      // The moved entry leaves a new hole, which the rest of the run is checked against.
      hole = index;
   }
   mSlots[hole] = Slot();
   --mNameCount;
}

SimObject* SimNameTable::find(const char* text, size_t length) const
{
   if (!text)
      return nullptr;
   MutexGuard guard(Sim::objectModelLock());
   return findHeld(text, length);
}

SimObject* SimNameTable::findHeld(const char* text, size_t length) const
{
   if (!text)
      return nullptr;
   const NameKey key(text, length);
   if (!mSlots)
      return nullptr;
   // A missing name needs no separate test, as the empty slot's head is null.
   return mSlots[probe(key, text)].head;
}

SimObject* SimNameTable::find(StringEntry name) const
{
   return name ? find(name, stringLength(name)) : nullptr;
}
