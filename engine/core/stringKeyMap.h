// StringKeyMap: a hash map from text keys to pointers the map does not own.
// Each entry keeps a copy of its key, so two keys whose 32-bit lookup2 hashes
// are equal stay two keys. Keys are folded to lower case (ASCII letters) unless
// the map is made case-sensitive.
#pragma once

#include "platform/types.h"

#include <string>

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
   struct Node
   {
      void* value;
      U32 hash;
      std::string key;
      Node* next;
   };

   // A key inserted twice has two nodes; the newer one answers first.
   void insertValue(void* value, const char* key);
   void* findValue(const char* key) const;
   // Unlinks the node that find would answer with and returns its value.
   void* takeValue(const char* key);

   template <class Visit>
   void visitNodes(Visit&& visit) const
   {
      for (U32 i = 0; i < mBucketCount; ++i)
         for (const Node* node = mBuckets[i]; node; node = node->next)
            visit(*node);
   }

private:
   bool keyMatches(const Node& node, U32 hash, const char* key) const;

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
   T* take(const char* key) { return static_cast<T*>(takeValue(key)); }

   // Every value with its key, in no particular order; the visit must not
   // change the map.
   template <class Visit>
   void forEach(Visit&& visit) const
   {
      visitNodes([&visit](const Node& node) { visit(static_cast<T*>(node.value), node.key.c_str()); });
   }
};
