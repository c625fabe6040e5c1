// Dynamic fields: the per-object table of script-added fields, its entries
// recycled through a pool shared by every object.
#include "console/objects/simFieldDictionary.h"

#include "console/objects/recordPool.h"
#include "platform/platformString.h"

namespace
{
// Never destroyed, like the objects' other shared records.
RecordPool<DynamicFieldTable::Entry>& entryPool()
{
   static RecordPool<DynamicFieldTable::Entry>* pool = new RecordPool<DynamicFieldTable::Entry>(16376);
   return *pool;
}

// Shared by all tables, so two tables never draw the same stamp, whereas mChangeCount counts
// within one table.
U64 gLastStamp = 0;
} // namespace

DynamicFieldTable::Iterator::Iterator(const DynamicFieldTable& table)
   : mTable(table), mBucket(0), mEntry(table.mBuckets[0])
{
   settle();
}

void DynamicFieldTable::Iterator::advance()
{
   // At the end mBucket has already reached BucketCount; settling again would push it further.
   if (!mEntry)
      return;
   mEntry = mEntry->next;
   settle();
}

void DynamicFieldTable::Iterator::settle()
{
   // Skips empty buckets, and stops with a null entry once the last one is passed.
   while (!mEntry && ++mBucket < BucketCount)
      mEntry = mTable.mBuckets[mBucket];
}

DynamicFieldTable::DynamicFieldTable() : mBuckets{}, mRecent(nullptr), mCount(0), mChangeCount(0), mStamp(++gLastStamp)
{
}

DynamicFieldTable::~DynamicFieldTable()
{
   for (Entry*& head : mBuckets)
   {
      while (Entry* entry = head)
      {
         head = entry->next;
         delete[] entry->value;
         entryPool().release(entry);
      }
   }
}

U32 DynamicFieldTable::bucketOf(StringEntry key)
{
   return StringTable::computeHash(key) % BucketCount;
}

DynamicFieldTable::Entry* DynamicFieldTable::entryOf(StringEntry key) const
{
   // Repeated access to one field skips the hash and the chain. Names are compared with ==, not by
   // their text, so the key has to come from the string table.
   if (mRecent && mRecent->name == key)
      return mRecent;
   for (Entry* entry = mBuckets[bucketOf(key)]; entry; entry = entry->next)
   {
      if (entry->name == key)
      {
         mRecent = entry;
         return entry;
      }
   }
   return nullptr;
}

void DynamicFieldTable::assignValue(StringEntry key, const char* value, TextNumbers numbers)
{
   if (!value || !value[0])
   {
      // Holding the link rather than the entry lets the head and later entries be unlinked the
      // same way.
      Entry** link = &mBuckets[bucketOf(key)];
      while (*link && (*link)->name != key)
         link = &(*link)->next;
      if (Entry* entry = *link)
      {
         // The released entry may be reused for another field, even in another table, so the
         // shortcut must not keep pointing at it.
         if (entry == mRecent)
            mRecent = nullptr;
         *link = entry->next;
         delete[] entry->value;
         entryPool().release(entry);
         --mCount;
         ++mChangeCount;
         mStamp = ++gLastStamp;
      }
      // Clearing a field that does not exist leaves the count and the stamp alone.
      return;
   }
   const U32 length = U32(stringLength(value));
   Entry* entry = entryOf(key);
   if (entry)
   {
      replaceValue(entry, value, length, numbers);
      return;
   }
   // Room to grow a little, so a field that changes keeps its buffer.
   const U32 capacity = (length + 16) & ~15u;
   // The rounding always leaves room for the terminator: length 15 gives 16 bytes, length 16 gives
   // 32.
   char* copy = new char[capacity];
   copyMemory(copy, value, length + 1);
   Entry** link = &mBuckets[bucketOf(key)];
   // Appending at the tail keeps the fields of a bucket in the order they were added.
   while (*link)
      link = &(*link)->next;
   entry = entryPool().allocate();
   entry->name = key;
   entry->value = copy;
   entry->digitsPending = false;
   entry->next = nullptr;
   entry->capacity = capacity;
   entry->numbers = numbers;
   *link = entry;
   mRecent = entry;
   ++mCount;
   ++mChangeCount;
   mStamp = ++gLastStamp;
}

void DynamicFieldTable::growValue(Entry* entry, const char* value, U32 length)
{
   const U32 capacity = (length + 16) & ~15u;
   char* copy = new char[capacity];
   // Copied before the old buffer is deleted, so value may point into that buffer. Only length
   // characters are read; the terminator is written separately.
   copyMemory(copy, value, length);
   copy[length] = 0;
   delete[] entry->value;
   entry->value = copy;
   entry->digitsPending = false;
   entry->capacity = capacity;
}

void DynamicFieldTable::parseNumbers(const Entry* entry)
{
   entry->numbers = TextNumbers::parsed(parseInt(entry->text()), parseFloat(entry->text()));
}

const char* DynamicFieldTable::findValue(StringEntry key, TextNumbers* numbers) const
{
   const Entry* entry = entryOf(key);
   if (!entry)
      return nullptr;
   if (numbers)
      *numbers = numbersOf(entry);
   // Changing or removing the field can delete the buffer behind this text, so it should not be
   // held across an assignValue.
   return entry->text();
}

void DynamicFieldTable::copyFrom(const DynamicFieldTable& source)
{
   // Counted here as well, so that copying from an empty table still registers as a change.
   ++mChangeCount;
   mStamp = ++gLastStamp;
   // This merges: fields of the same name are overwritten, and those the source lacks stay.
   for (Iterator walk(source); walk.entry(); walk.advance())
      assignValue(walk.entry()->name, walk.entry()->text(), walk.entry()->numbers);
}

const DynamicFieldTable::Entry* DynamicFieldTable::entryAt(U32 index) const
{
   // Walks from the first bucket on each call, in bucket order rather than order of creation; an
   // index at or past the number of fields gives null.
   Iterator walk(*this);
   for (; walk.entry() && index > 0; --index)
      walk.advance();
   return walk.entry();
}
