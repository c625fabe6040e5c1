// DynamicFieldTable: the fields a script adds to an object by name, each an
// owned copy of its text (with what the text parses to, once known, so a field
// used as a number is not parsed on every read). Buckets hash the case-folded
// name, so the iteration order (bucket 0 to 18, each chain in insertion order)
// is the same on every run.
#pragma once

#include "console/textNumbers.h"
#include "core/byteMove.h"
#include "core/stringTable.h"
#include "platform/numberText.h"
#include "platform/types.h"

class DynamicFieldTable
{
public:
   static const U32 BucketCount = 19;

   struct Entry
   {
      StringEntry name;
      Entry* next;
      // Bytes of the value's buffer, which a shorter text reuses.
      U32 capacity;
      // What the text parses to, when known; found on the first read as a number.
      mutable TextNumbers numbers;

      // The field's text; an integer stored as a number gets its digits
      // written here, on the first read as text.
      const char* text() const
      {
         if (digitsPending)
         {
            formatIntText(numbers.intValue(), value);
            digitsPending = false;
         }
         return value;
      }
      // True while the field holds an integer whose digits are not written
      // yet: numbers then tells its value.
      bool holdsPendingInt() const { return digitsPending; }

   private:
      friend class DynamicFieldTable;
      char* value;
      mutable bool digitsPending;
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
   // The field's entry, or null. Valid until the table's stamp changes.
   Entry* find(StringEntry key) const { return entryOf(key); }
   // Replaces the text of an entry of this table by a non-empty value of that
   // length (which may lie inside the old text). Inline: scripts storing into
   // one field in a loop come here on every pass.
   void replaceValue(Entry* entry, const char* value, U32 length, TextNumbers numbers)
   {
      entry->numbers = numbers;
      entry->digitsPending = false;
      if (length >= entry->capacity)
      {
         growValue(entry, value, length);
         return;
      }
      moveBytes(entry->value, value, length);
      entry->value[length] = 0;
   }
   // The same for the "%d" text of value. A field updated in a loop and read
   // back as a number never needs its digits, so where they fit (in every
   // buffer of 16 bytes or more) they are written only when the text is read.
   void replaceWithInt(Entry* entry, S32 value)
   {
      entry->numbers = TextNumbers::ofInt(value);
      if (entry->capacity < IntTextSize)
      {
         char digits[IntTextSize];
         growValue(entry, digits, formatIntText(value, digits));
         return;
      }
      entry->digitsPending = true;
   }
   // What the entry's text parses to, parsed on first need.
   static TextNumbers numbersOf(const Entry* entry)
   {
      if (!entry->numbers.known())
         parseNumbers(entry);
      return entry->numbers;
   }
   // Every field of source assigned here (added or replaced).
   void copyFrom(const DynamicFieldTable& source);
   // The index-th field in iteration order, or null.
   const Entry* entryAt(U32 index) const;

   U32 count() const { return mCount; }
   // Rises when a field is added or removed (not replaced) and once per bulk copy.
   U32 changeCount() const { return mChangeCount; }
   // Changes whenever an entry is added or removed, and is never the same for
   // two tables: an entry found in a table stays valid while the table at that
   // address shows the stamp it had then, even across a table freed and
   // another made in its place.
   U64 stamp() const { return mStamp; }

   static U32 bucketOf(StringEntry key);

private:
   // The entry found or stored last: a script reads and writes the same field
   // over and over, and this spares hashing its name and walking the chain.
   // Cleared when that entry goes.
   Entry* entryOf(StringEntry key) const;
   // A buffer of its own for a value too long for the entry's.
   static void growValue(Entry* entry, const char* value, U32 length);
   static void parseNumbers(const Entry* entry);

   Entry* mBuckets[BucketCount];
   mutable Entry* mRecent;
   U32 mCount;
   U32 mChangeCount;
   U64 mStamp;
};
