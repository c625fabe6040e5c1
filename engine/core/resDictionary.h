// ResDictionary: the resource manager's index, chains of ResourceObjects in
// buckets chosen by the addresses of their interned directory and name. The
// order within a chain decides which of several objects of one path answers.
#pragma once

#include "core/stringTable.h"
#include "platform/types.h"

class ResourceObject;

class ResDictionary
{
public:
   static const U32 initialBucketCount = 1023;

   ResDictionary();
   ~ResDictionary();
   ResDictionary(const ResDictionary&) = delete;
   ResDictionary& operator=(const ResDictionary&) = delete;

   // The first object of the chain with the key.
   ResourceObject* find(StringEntry path, StringEntry name) const;
   // The first with the key that lives in the given archive (or none).
   ResourceObject* find(StringEntry path, StringEntry name, StringEntry zipPath, StringEntry zipName) const;

   // Puts the object at the head of its chain.
   void insert(ResourceObject* object);
   void remove(ResourceObject* object);
   // Moves the object right behind the leading run of its chain's objects
   // that have any of the given flags.
   void placeBehind(ResourceObject* object, U32 leadingFlags);

   U32 entryCount() const { return mEntryCount; }
   U32 bucketCount() const { return mBucketCount; }

private:
   U32 bucketOf(StringEntry path, StringEntry name) const;
   void grow();

   ResourceObject** mBuckets;
   U32 mBucketCount;
   U32 mEntryCount;
};
