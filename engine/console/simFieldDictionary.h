// DynamicFieldTable: the fields a script adds to an object by name, each an
// owned copy of its text. Buckets hash the case-folded name, so the iteration
// order (bucket 0 to 18, each chain in insertion order) is the same on every run.
#pragma once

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
   // of its bucket; "" removes it.
   void assignValue(StringEntry key, const char* value);
   // The field's text, or null when absent.
   const char* findValue(StringEntry key) const;
   // Every field of source assigned here (added or replaced).
   void copyFrom(const DynamicFieldTable& source);
   // The index-th field in iteration order, or null.
   const Entry* entryAt(U32 index) const;

   U32 count() const { return mCount; }
   // Rises when a field is added or removed (not replaced) and once per bulk copy.
   U32 changeCount() const { return mChangeCount; }

   static U32 bucketOf(StringEntry key);

private:
   Entry* mBuckets[BucketCount];
   U32 mCount;
   U32 mChangeCount;
};
