// Buckets and chains of StringKeyMap.
#include "core/stringKeyMap.h"

#include "core/lookup2Hash.h"
#include "platform/platformString.h"

#include <cstring>

// Keeps text-keyed pointers in a fixed array of singly linked chains. Each operation hashes the
// key, takes the hash modulo the bucket count to pick a chain, and look-up and removal share one
// match test, so both answer with the same node. Nodes and key copies belong to the map, the
// values do not. The case rule feeds both hash and compare, so changing it after an insert would
// strand the stored hashes.
StringKeyMapBase::StringKeyMapBase(U32 bucketCount)
   : mBuckets(nullptr), mBucketCount(bucketCount ? bucketCount : 1), mCaseSensitive(false)
{
   mBuckets = new Node*[mBucketCount]();
}

StringKeyMapBase::~StringKeyMapBase()
{
   for (U32 i = 0; i < mBucketCount; ++i)
   {
      Node* node = mBuckets[i];
      while (node)
      {
         Node* next = node->next;
         delete node;
         node = next;
      }
   }
   delete[] mBuckets;
}

U32 StringKeyMapBase::hashKey(const char* key) const
{
   const U32 length = U32(std::strlen(key));
   return mCaseSensitive ? lookup2Hash(reinterpret_cast<const U8*>(key), length, 0) : lookup2HashFolded(key, length, 0);
}

bool StringKeyMapBase::keyMatches(const Node& node, U32 hash, const char* key) const
{
   // The hash only narrows the search: keys whose hashes collide are told
   // apart by their text, with the same letter-case rule as the hash.
   if (node.hash != hash)
      return false;
   return mCaseSensitive ? node.key == key : compareStringNoCase(node.key.c_str(), key) == 0;
}

void StringKeyMapBase::insertValue(void* value, const char* key)
{
   const U32 hash = hashKey(key);
   Node*& head = mBuckets[hash % mBucketCount];
   // Pushing at the head makes the newest of several equal keys hide the older ones until it is
   // taken.
   head = new Node{value, hash, key, head};
}

void* StringKeyMapBase::findValue(const char* key) const
{
   const U32 hash = hashKey(key);
   for (const Node* node = mBuckets[hash % mBucketCount]; node; node = node->next)
      if (keyMatches(*node, hash, key))
         return node->value;
   return nullptr;
}

void* StringKeyMapBase::takeValue(const char* key)
{
   const U32 hash = hashKey(key);
   // link addresses the pointer leading to the node, bucket head or previous next, so unlinking
   // treats the first node like the others.
   for (Node** link = &mBuckets[hash % mBucketCount]; *link; link = &(*link)->next)
   {
      Node* node = *link;
      if (keyMatches(*node, hash, key))
      {
         void* value = node->value;
         *link = node->next;
         delete node;
         return value;
      }
   }
   return nullptr;
}
