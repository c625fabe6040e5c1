// DynamicFieldTable: the fields a script adds to an object by name, each an
// owned copy of its text (with what the text parses to, once known, so a field
// used as a number is not parsed on every read). Buckets hash the case-folded
// name, so the iteration order (bucket 0 to 18, each chain in insertion order)
// is the same on every run.
#pragma once

#include "console/textNumbers.h"
#include "core/stringTable.h"
#include "platform/types.h"

class DynamicFieldTable
{
public:
   static const U32 BucketCount = 19;

   struct Entry
   {
      StringEntry name;
      char* value;
      Entry* next;
      // Bytes of the value's buffer, which a shorter text reuses.
      U32 capacity;
      // What value parses to, when known; found on the first read as a number.
      mutable TextNumbers numbers;
   };

   // Entries in iteration order.
   class Iterator
   {
   public:
      explicit Iterator(const DynamicFieldTable& table);
      const Entry* entry() const { return mEntry; }
      void advance();

   private:
      void settle();
      const DynamicFieldTable& mTable;
      U32 mBucket;
      const Entry* mEntry;
   };

   DynamicFieldTable();
   ~DynamicFieldTable();
   DynamicFieldTable(const DynamicFieldTable&) = delete;
   DynamicFieldTable& operator=(const DynamicFieldTable&) = delete;

   // A non-empty value replaces the field's text or adds the field at the end
   // of its bucket; "" removes it. numbers tells what value parses to, when
   // the caller knows.
   void assignValue(StringEntry key, const char* value, TextNumbers numbers = TextNumbers::unknown());
   // The field's text, or null when absent; with numbers, also what the text
   // parses to.
   const char* findValue(StringEntry key, TextNumbers* numbers = nullptr) const;
   // Every field of source assigned here (added or replaced).
   void copyFrom(const DynamicFieldTable& source);
   // The index-th field in iteration order, or null.
   const Entry* entryAt(U32 index) const;

   U32 count() const { return mCount; }
   // Rises when a field is added or removed (not replaced) and once per bulk copy.
   U32 changeCount() const { return mChangeCount; }

   static U32 bucketOf(StringEntry key);

private:
   // The entry found or stored last: a script reads and writes the same field
   // over and over, and this spares hashing its name and walking the chain.
   // Cleared when that entry goes.
   Entry* entryOf(StringEntry key) const;

   Entry* mBuckets[BucketCount];
   mutable Entry* mRecent;
   U32 mCount;
   U32 mChangeCount;
};
