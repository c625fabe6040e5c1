// StringKeyMap: a hash map from text keys to pointers the map does not own.
// Only the 32-bit lookup2 hash of a key is kept, so two keys with equal hashes
// are one key to the map. Keys are folded to lower case unless the map is
// made case-sensitive.
#pragma once

#include "platform/types.h"

class StringKeyMapBase
{
public:
   static const U32 defaultBucketCount = 64;

   explicit StringKeyMapBase(U32 bucketCount = defaultBucketCount);
   ~StringKeyMapBase();
   StringKeyMapBase(const StringKeyMapBase&) = delete;
   StringKeyMapBase& operator=(const StringKeyMapBase&) = delete;

   // Owners set the case rule right after construction, before any insert.
   void setCaseSensitive(bool caseSensitive) { mCaseSensitive = caseSensitive; }
   bool isCaseSensitive() const { return mCaseSensitive; }

   U32 hashKey(const char* key) const;

protected:
   // A key inserted twice has two nodes; the newer one answers first.
   void insertValue(void* value, const char* key);
   void* findValue(const char* key) const { return findValueByHash(hashKey(key)); }
   void* findValueByHash(U32 hash) const;
   // Unlinks the node that find would answer with and returns its value.
   void* takeValue(const char* key);

private:
   struct Node
   {
      void* value;
      U32 hash;
      Node* next;
   };

   Node** mBuckets;
   U32 mBucketCount;
   bool mCaseSensitive;
};

template <class T>
class StringKeyMap : public StringKeyMapBase
{
public:
   explicit StringKeyMap(U32 bucketCount = defaultBucketCount) : StringKeyMapBase(bucketCount) {}

   void insert(T* value, const char* key) { insertValue(value, key); }
   T* find(const char* key) const { return static_cast<T*>(findValue(key)); }
   T* findByHash(U32 hash) const { return static_cast<T*>(findValueByHash(hash)); }
   T* take(const char* key) { return static_cast<T*>(takeValue(key)); }
};
