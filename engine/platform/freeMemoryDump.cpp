// FreeMemoryDump: prints how the engine manager's free blocks spread over
// size classes and tree depths, and what other threads keep cached (script
// function "FreeMemoryDump").
#include "platform/platformMemory.h"

#include "platform/logSink.h"
#include "platform/memoryManager.h"

void FreeMemoryDump()
{
   MemoryManager* manager = getEngineMemoryManager();
   if (!manager)
   {
      Log::normal("FreeMemoryDump - this build runs on the system allocator, which keeps no free-block tree.");
      return;
   }

   // The blocks this thread keeps cached go back to the tree first, so they
   // show as the free blocks they are. Gathered first and printed
   // afterwards: printing allocates, which would change the tree under the
   // walk.
   manager->returnThreadCache();
   const FreeBlockStatistics statistics = manager->getFreeBlockStatistics();

   U32 totalCount = 0;
   U64 totalDepthSum = 0;
   U32 maxDepth = 0;
   U32 minDepth = FreeBlockStatistics::NoDepth;
   for (const FreeBlockStatistics::Bucket& bucket : statistics.buckets)
   {
      if (bucket.blockCount == 0)
         continue;
      Log::normal("Size: %d - Free blocks: %d  Max Depth: %d  Min Depth: %d  Average Depth: %g", S32(bucket.sizeLimit),
                  S32(bucket.blockCount), S32(bucket.maxDepth), S32(bucket.minDepth),
                  F64(bucket.depthSum) / bucket.blockCount);
      totalCount += bucket.blockCount;
      totalDepthSum += bucket.depthSum;
      if (bucket.maxDepth > maxDepth)
         maxDepth = bucket.maxDepth;
      if (bucket.minDepth < minDepth)
         minDepth = bucket.minDepth;
   }
   // With no free block at all there is no depth to average: 0.
   Log::normal("Total free blocks: %d  Max Depth: %d  Min Depth: %d  Average Depth: %g", S32(totalCount), S32(maxDepth),
               S32(minDepth), totalCount ? F64(totalDepthSum) / totalCount : 0.0);
   // Other threads' caches are theirs to give back: their blocks are free but
   // in no size class of the tree.
   if (statistics.cachedBlockCount)
      Log::normal("Cached blocks in other threads: %d  Bytes: %llu", S32(statistics.cachedBlockCount),
                  (unsigned long long)statistics.cachedByteCount);
}
