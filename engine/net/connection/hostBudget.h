// HostBudget: token buckets that bound what the program sends on its own to
// hosts outside its connections (answers to strangers, pings of listed
// servers): one bucket per host, and one shared by every host. A host is its
// four address bytes, so more ports earn it no larger share. Buckets refill
// with the virtual clock up to their capacity; a spend takes from both
// buckets or from neither.
#pragma once

#include "platform/transportAddress.h"

#include <unordered_map>

class HostBudget
{
public:
   struct Rate
   {
      U32 capacity;
      U32 perSecond;
   };

   HostBudget(Rate perHost, Rate allHosts, U32 maxHosts);

   // Takes the amount when both buckets hold it; false, taking nothing,
   // otherwise.
   bool spend(const TransportAddress& host, U32 amount, U32 nowMs);
   // Whether both buckets hold anything for the host.
   bool hasAny(const TransportAddress& host, U32 nowMs);

private:
   // Levels in thousandths, so slow rates refill between close calls too.
   struct Bucket
   {
      U64 level;
      U32 filledAtMs;
   };

   static void refill(Bucket& bucket, Rate rate, U32 nowMs);
   // The host's bucket, or null when the table is full of hosts still
   // short of tokens.
   Bucket* bucketOf(const TransportAddress& host, U32 nowMs);

   Rate mPerHost;
   Rate mAllHosts;
   U32 mMaxHosts;
   Bucket mShared;
   std::unordered_map<U32, Bucket> mHosts;
   U32 mLastSweepMs = 0;
};
