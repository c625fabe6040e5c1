// The trigger's id set: insertion with growth, look-up and clearing.
#include "K2D/objects/k2dTriggerIdSet.h"

#include "core/bitHelpers.h"

void k2dTriggerIdSet::grow()
{
   std::vector<S32> buckets(nextTablePrime(mCount + 1), -1);
   // Each old chain is taken from its head onto the heads of the new chains,
   // old buckets in index order.
   for (S32 head : mBuckets)
   {
      S32 node = head;
      while (node >= 0)
      {
         Node& moved = mNodes[U32(node)];
         const S32 following = moved.next;
         S32& newHead = buckets[U32(moved.id) % U32(buckets.size())];
         moved.next = newHead;
         newHead = node;
         node = following;
      }
   }
   mBuckets.swap(buckets);
}

void k2dTriggerIdSet::insert(SimId id)
{
   if (mCount >= mBuckets.size())
      grow();
   S32& head = mBuckets[bucketOf(id)];
   for (S32 node = head; node >= 0; node = mNodes[U32(node)].next)
      if (mNodes[U32(node)].id == id)
         return;
   mNodes.push_back(Node{id, head});
   head = S32(mNodes.size() - 1);
   ++mCount;
}

bool k2dTriggerIdSet::contains(SimId id) const
{
   if (mBuckets.empty())
      return false;
   for (S32 node = mBuckets[bucketOf(id)]; node >= 0; node = mNodes[U32(node)].next)
      if (mNodes[U32(node)].id == id)
         return true;
   return false;
}

void k2dTriggerIdSet::clear()
{
   // The storage is kept for the next tick; the set itself has no buckets.
   mBuckets.clear();
   mNodes.clear();
   mCount = 0;
}
