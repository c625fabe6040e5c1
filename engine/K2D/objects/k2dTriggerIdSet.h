// k2dTriggerIdSet: the set of object ids a trigger gathers in one tick. A
// chained hash table keyed by the id, whose walk order is the order the
// trigger raises its callbacks in, so its layout is fixed: the bucket of an id
// is the id modulo the bucket count (unsigned), a new entry goes to the head
// of its chain, and the table grows to the next table prime above count + 1
// when an insertion finds it full. A cleared set has no buckets.
#pragma once

#include "console/objects/simObject.h"

#include <vector>

class k2dTriggerIdSet
{
public:
   // An id already present keeps its entry.
   void insert(SimId id);
   bool contains(SimId id) const;
   void clear();

   U32 count() const { return mCount; }
   bool empty() const { return mCount == 0; }
   U32 bucketCount() const { return U32(mBuckets.size()); }

   // Buckets in index order, each chain from its head.
   template <class Visit>
   void forEach(Visit visit) const
   {
      for (S32 head : mBuckets)
         for (S32 node = head; node >= 0; node = mNodes[U32(node)].next)
            visit(mNodes[U32(node)].id);
   }

private:
   struct Node
   {
      SimId id;
      S32 next;
   };

   U32 bucketOf(SimId id) const { return U32(id) % U32(mBuckets.size()); }
   void grow();

   // Chains link nodes by index; -1 ends a chain.
   std::vector<S32> mBuckets;
   std::vector<Node> mNodes;
   U32 mCount = 0;
};
