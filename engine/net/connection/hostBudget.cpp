// Token buckets per host and for all hosts together.
#include "net/connection/hostBudget.h"

#include <algorithm>

namespace
{
// A full table is swept for hosts whose buckets are full again at most this
// often, so a flood from many addresses costs no sweep per datagram.
const U32 kSweepIntervalMs = 1000;

U64 thousandths(U32 amount)
{
   return U64(amount) * 1000;
}
} // namespace

HostBudget::HostBudget(Rate perHost, Rate allHosts, U32 maxHosts)
   : mPerHost(perHost), mAllHosts(allHosts), mMaxHosts(maxHosts), mShared{thousandths(allHosts.capacity), 0}
{
}

void HostBudget::refill(Bucket& bucket, Rate rate, U32 nowMs)
{
   const U32 elapsed = nowMs - bucket.filledAtMs;
   bucket.filledAtMs = nowMs;
   bucket.level = std::min(thousandths(rate.capacity), bucket.level + U64(elapsed) * rate.perSecond);
}

HostBudget::Bucket* HostBudget::bucketOf(const TransportAddress& host, U32 nowMs)
{
   const U32 key = host.hostKey();
   auto found = mHosts.find(key);
   if (found != mHosts.end())
   {
      refill(found->second, mPerHost, nowMs);
      return &found->second;
   }
   if (mHosts.size() >= mMaxHosts && nowMs - mLastSweepMs >= kSweepIntervalMs)
   {
      mLastSweepMs = nowMs;
      // A host whose bucket is full again is as good as one never seen.
      for (auto at = mHosts.begin(); at != mHosts.end();)
      {
         refill(at->second, mPerHost, nowMs);
         at = at->second.level == thousandths(mPerHost.capacity) ? mHosts.erase(at) : std::next(at);
      }
   }
   if (mHosts.size() >= mMaxHosts)
      return nullptr;
   return &mHosts.emplace(key, Bucket{thousandths(mPerHost.capacity), nowMs}).first->second;
}

bool HostBudget::spend(const TransportAddress& host, U32 amount, U32 nowMs)
{
   Bucket* bucket = bucketOf(host, nowMs);
   refill(mShared, mAllHosts, nowMs);
   const U64 cost = thousandths(amount);
   if (!bucket || bucket->level < cost || mShared.level < cost)
      return false;
   bucket->level -= cost;
   mShared.level -= cost;
   return true;
}

bool HostBudget::hasAny(const TransportAddress& host, U32 nowMs)
{
   Bucket* bucket = bucketOf(host, nowMs);
   refill(mShared, mAllHosts, nowMs);
   return bucket && bucket->level > 0 && mShared.level > 0;
}
