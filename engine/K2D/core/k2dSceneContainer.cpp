// The spatial container: the bin grid, the slots and the pool of bin
// entries, filing and relocation, and the area, line and broad-phase
// queries.
#include "K2D/core/k2dSceneContainer.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace
{
U64 gCollisionReferenceWalks = 0;
U64 gBinEntryMoves = 0;

bool isFinitePoint(const Point2F& point)
{
   return std::isfinite(point.x) && std::isfinite(point.y);
}

#if defined(__SSE2__)
// k2dRectBounds::overlaps of one fixed rectangle against many, in one
// comparison of four lanes: the other rectangle's far corner and the fixed
// one's near corner are negated (exactly), so that all four tests read
// "lane < lane", with the same result, a coordinate that is not a number
// included.
struct OverlapTest
{
   __m128 limits;
   __m128 negateFar;

   explicit OverlapTest(const k2dRectBounds& area)
      : limits(_mm_setr_ps(area.maxX, area.maxY, -area.minX, -area.minY)),
        negateFar(_mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f))
   {
   }
   bool operator()(const k2dRectBounds& other) const
   {
      static_assert(sizeof(k2dRectBounds) == 4 * sizeof(F32), "four corners in a row");
      const __m128 corners = _mm_xor_ps(_mm_loadu_ps(&other.minX), negateFar);
      return _mm_movemask_ps(_mm_cmplt_ps(corners, limits)) == 0xF;
   }
};
#else
struct OverlapTest
{
   k2dRectBounds area;

   explicit OverlapTest(const k2dRectBounds& bounds) : area(bounds) {}
   bool operator()(const k2dRectBounds& other) const { return area.overlaps(other); }
};
#endif
} // namespace

bool k2dRectsOverlap(const RectF& a, const RectF& b)
{
   // Written as comparisons so that a coordinate that is not a number makes
   // the answer false.
   return a.point.x < b.point.x + b.extent.x && b.point.x < a.point.x + a.extent.x &&
          a.point.y < b.point.y + b.extent.y && b.point.y < a.point.y + a.extent.y;
}

bool clipLineToBox(const Point2F& start, const Point2F& end, const Point2F& boxMin, const Point2F& boxMax,
                   F32* entryTime)
{
   F32 enter = 0;
   F32 leave = 1;
   const F32 starts[2] = {start.x, start.y};
   const F32 deltas[2] = {end.x - start.x, end.y - start.y};
   const F32 minimums[2] = {boxMin.x, boxMin.y};
   const F32 maximums[2] = {boxMax.x, boxMax.y};
   for (int axis = 0; axis < 2; ++axis)
   {
      if (deltas[axis] == 0)
      {
         if (!(starts[axis] >= minimums[axis] && starts[axis] <= maximums[axis]))
            return false;
         continue;
      }
      F32 near = (minimums[axis] - starts[axis]) / deltas[axis];
      F32 far = (maximums[axis] - starts[axis]) / deltas[axis];
      if (std::isnan(near) || std::isnan(far))
         return false;
      if (near > far)
         std::swap(near, far);
      enter = std::max(enter, near);
      leave = std::min(leave, far);
      if (!(enter <= leave))
         return false;
   }
   if (entryTime)
      *entryTime = enter;
   return true;
}

k2dSceneContainer::k2dSceneContainer()
{
   std::fill(std::begin(mFreeBlocks), std::end(mFreeBlocks), NoBlock);
}

k2dSceneContainer::~k2dSceneContainer()
{
   destroy();
}

void k2dSceneContainer::init(k2dSceneGraph* scene, F32 binSize, U32 binCount)
{
   destroy();
   mScene = scene;
   mBinSize = binSize;
   mBinCount = binCount;
   mSpan = binSize * F32(binCount);
   mCollisionWalk.valid = false;
   mBins = new Bin[size_t(binCount) * binCount]();
   mOverflow = Bin();
   mBinPool.clear();
   std::fill(std::begin(mFreeBlocks), std::end(mFreeBlocks), NoBlock);
}

void k2dSceneContainer::destroy()
{
   if (!mBins)
      return;
   delete[] mBins;
   mBins = nullptr;
   mOverflow = Bin();
   std::vector<U32>().swap(mBinPool);
   std::fill(std::begin(mFreeBlocks), std::end(mFreeBlocks), NoBlock);
   mSlotObjects.clear();
   mSlotBounds.clear();
   mSlotFilters.clear();
   mSlotStamps.clear();
   mFreeSlots.clear();
   mCollisionWalk.valid = false;
}

U32 k2dSceneContainer::sizeClassOf(U32 capacity)
{
   U32 sizeClass = 0;
   while ((MinBlock << sizeClass) < capacity)
      ++sizeClass;
   return sizeClass;
}

U32 k2dSceneContainer::allocateBlock(U32 sizeClass)
{
   if (mFreeBlocks[sizeClass] != NoBlock)
   {
      const U32 offset = mFreeBlocks[sizeClass];
      mFreeBlocks[sizeClass] = mBinPool[offset];
      return offset;
   }
   PROFILE_SCOPE(k2dSceneContainer_growBinPool);
   const size_t offset = mBinPool.size();
   mBinPool.resize(offset + (size_t(MinBlock) << sizeClass));
   return U32(offset);
}

void k2dSceneContainer::freeBlock(U32 offset, U32 capacity)
{
   const U32 sizeClass = sizeClassOf(capacity);
   mBinPool[offset] = mFreeBlocks[sizeClass];
   mFreeBlocks[sizeClass] = offset;
}

void k2dSceneContainer::insertFirst(Bin& bin, U32 slot)
{
   if (bin.offset == bin.block)
      makeRoomInFront(bin);
   mBinPool[--bin.offset] = slot;
   ++bin.count;
}

void k2dSceneContainer::makeRoomInFront(Bin& bin)
{
   // A bin more than half full moves into a block twice its size, one at
   // most half full to the end of its own: either way at least as many
   // objects as it holds are filed in front of them before it moves again,
   // so that filing many objects in one bin costs each a constant share, as
   // a crowd grows or passes through (the oldest leaving as others come).
   const bool full = bin.capacity == 0 || bin.count * 2 > bin.capacity;
   U32 block = bin.block;
   U32 capacity = bin.capacity;
   if (full)
   {
      const U32 sizeClass = bin.capacity == 0 ? 0 : sizeClassOf(bin.capacity) + 1;
      block = allocateBlock(sizeClass);
      capacity = MinBlock << sizeClass;
   }
   const U32 offset = block + capacity - bin.count;
   if (bin.count != 0)
   {
      std::memmove(&mBinPool[offset], &mBinPool[bin.offset], bin.count * sizeof(U32));
      gBinEntryMoves += bin.count;
   }
   if (full && bin.capacity != 0)
      freeBlock(bin.block, bin.capacity);
   bin.block = block;
   bin.capacity = capacity;
   bin.offset = offset;
}

void k2dSceneContainer::erase(Bin& bin, U32 slot)
{
   // Looked for from both ends at once, and the gap closed from the nearer
   // end: taking out the object filed first or the one filed last moves no
   // other entry, as a whole crowd or a tile map's layers leave one by one.
   U32* const first = mBinPool.data() + bin.offset;
   U32 found = bin.count;
   for (U32 front = 0, back = bin.count; front < back; ++front)
   {
      if (first[front] == slot)
      {
         found = front;
         break;
      }
      if (first[--back] == slot)
      {
         found = back;
         break;
      }
   }
   if (found == bin.count)
      return;
   const U32 after = bin.count - 1 - found;
   if (found < after)
   {
      std::memmove(first + 1, first, found * sizeof(U32));
      ++bin.offset;
      gBinEntryMoves += found;
   }
   else
   {
      std::memmove(first + found, first + found + 1, after * sizeof(U32));
      gBinEntryMoves += after;
   }
   if (--bin.count == 0)
   {
      freeBlock(bin.block, bin.capacity);
      bin = Bin();
   }
}

bool k2dSceneContainer::holdsSlotOf(const k2dSceneObject* object) const
{
   const k2dContainerEntry& entry = object->getContainerEntry();
   return entry.filing == k2dContainerEntry::InBins && entry.slot < mSlotObjects.size() &&
          mSlotObjects[entry.slot] == object;
}

U32 k2dSceneContainer::acquireSlot(k2dSceneObject* object)
{
   if (!mFreeSlots.empty())
   {
      const U32 slot = mFreeSlots.back();
      mFreeSlots.pop_back();
      mSlotObjects[slot] = object;
      mSlotFilters[slot] = SlotFilter::of(object);
      return slot;
   }
   const U32 slot = U32(mSlotObjects.size());
   mSlotObjects.push_back(object);
   mSlotBounds.emplace_back();
   mSlotFilters.push_back(SlotFilter::of(object));
   mSlotStamps.push_back(0);
   mFreeSlots.reserve(mSlotObjects.capacity());
   // Room in the pool for the bins of every object at once, with the
   // blocks a changing crowd leaves free beside them, so that objects
   // moving about ask for no memory once the scene has been filled.
   const size_t room = mSlotObjects.capacity() * PoolRoomPerSlot;
   if (mBinPool.capacity() < room)
      mBinPool.reserve(room);
   return slot;
}

void k2dSceneContainer::releaseSlot(U32 slot)
{
   // A broad phase whose callback took the object out reads a free slot as
   // one that overlaps nothing.
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   mSlotBounds[slot] = {nan, nan, nan, nan};
   mSlotObjects[slot] = nullptr;
   mSlotFilters[slot] = SlotFilter();
   mFreeSlots.push_back(slot);
}

k2dSceneContainer::SlotFilter k2dSceneContainer::SlotFilter::of(const k2dSceneObject* object)
{
   if (!object->isEnabled() || object->getSafeDeletePending())
      return SlotFilter();
   return {object->getGraphGroupMask(), object->getLayerMask()};
}

void k2dSceneContainer::noteFilter(const k2dSceneObject* object)
{
   if (holdsSlotOf(object))
      mSlotFilters[object->getContainerEntry().slot] = SlotFilter::of(object);
}

void k2dSceneContainer::addSceneObject(k2dSceneObject* object)
{
   k2dContainerEntry& entry = object->getContainerEntry();
   if (object->getAlwaysInScope())
   {
      mAlwaysInScope.pushBack(object);
      entry.filing = k2dContainerEntry::AlwaysInScope;
      return;
   }
   entry.filing = k2dContainerEntry::InBins;
   entry.slot = acquireSlot(object);
   fileInBins(object, getBinRange(object->getPickArea()));
}

void k2dSceneContainer::fileInBins(k2dSceneObject* object, const k2dBinRange& range)
{
   k2dContainerEntry& entry = object->getContainerEntry();
   entry.binRange = range;
   mSlotBounds[entry.slot] = k2dRectBounds::of(object->getPickArea());
   ++mChanges;
   if (object != mCollisionWalk.walker)
      mCollisionWalk.valid = false;
   if (coversWholeGrid(range))
   {
      insertFirst(mOverflow, entry.slot);
      return;
   }
   for (U32 row = range.minRow; row <= range.maxRow; ++row)
      for (U32 column = range.minColumn; column <= range.maxColumn; ++column)
         insertFirst(binAt(column, row), entry.slot);
}

void k2dSceneContainer::unfileFromBins(k2dSceneObject* object)
{
   const k2dContainerEntry& entry = object->getContainerEntry();
   ++mChanges;
   if (object != mCollisionWalk.walker)
      mCollisionWalk.valid = false;
   const k2dBinRange& range = entry.binRange;
   if (coversWholeGrid(range))
   {
      erase(mOverflow, entry.slot);
      return;
   }
   for (U32 row = range.minRow; row <= range.maxRow; ++row)
      for (U32 column = range.minColumn; column <= range.maxColumn; ++column)
         erase(binAt(column, row), entry.slot);
}

void k2dSceneContainer::removeSceneObject(k2dSceneObject* object)
{
   k2dContainerEntry& entry = object->getContainerEntry();
   if (entry.filing == k2dContainerEntry::AlwaysInScope || (object->getAlwaysInScope() && !entry.isFiled()))
   {
      const S32 index = mAlwaysInScope.findIndex(object);
      if (index < 0)
      {
         Con::printWarning("k2dSceneContainer::removeSceneObject() - Object 'Always Scope' but not in Scope-List! (%s)",
                           object->idText());
         return;
      }
      mAlwaysInScope.eraseSwap(U32(index));
      entry.filing = k2dContainerEntry::NotFiled;
      return;
   }
   // An object filed before the bins were last set up holds a slot of
   // the container as it was.
   if (!holdsSlotOf(object))
   {
      entry.filing = k2dContainerEntry::NotFiled;
      entry.slot = k2dContainerEntry::NoSlot;
      return;
   }
   unfileFromBins(object);
   releaseSlot(entry.slot);
   entry.slot = k2dContainerEntry::NoSlot;
   entry.filing = k2dContainerEntry::NotFiled;
}

bool k2dSceneContainer::checkSceneObjectBins(k2dSceneObject* object)
{
   if (!object->isEnabled())
      return false;
   k2dContainerEntry& entry = object->getContainerEntry();
   if (!entry.isFiled())
   {
      addSceneObject(object);
      return true;
   }
   if (entry.filing == k2dContainerEntry::AlwaysInScope)
      return false;
   const k2dBinRange range = getBinRange(object->getPickArea());
   if (range == entry.binRange)
   {
      // The area may have moved within the same bins.
      mSlotBounds[entry.slot] = k2dRectBounds::of(object->getPickArea());
      ++mChanges;
      return false;
   }
   PROFILE_SCOPE(k2dSceneContainer_BinRelocation);
   unfileFromBins(object);
   fileInBins(object, range);
   countBinRelocation();
   return true;
}

void k2dSceneContainer::countBinRelocation()
{
   if (mScene)
      ++mScene->getDebugStats().binRelocations;
}

void k2dSceneContainer::countBinSearches(U32 count)
{
   if (mScene)
      mScene->getDebugStats().binSearches += count;
}

void k2dSceneContainer::countBinCollisions(U32 count)
{
   if (mScene)
      mScene->getDebugStats().binCollisions += count;
}

U64 k2dSceneContainer::getCollisionReferenceWalks()
{
   return gCollisionReferenceWalks;
}

U64 k2dSceneContainer::getBinEntryMoves()
{
   return gBinEntryMoves;
}

U32 k2dSceneContainer::countFilings(const k2dSceneObject* object) const
{
   const k2dContainerEntry& entry = object->getContainerEntry();
   if (!holdsSlotOf(object))
      return 0;
   const auto countIn = [&](const Bin& bin) {
      return U32(std::count(mBinPool.begin() + bin.offset, mBinPool.begin() + bin.offset + bin.count, entry.slot));
   };
   const k2dBinRange& range = entry.binRange;
   if (coversWholeGrid(range))
      return countIn(mOverflow);
   // A bin the range covers twice is looked at once (it holds the object
   // twice).
   U32 count = 0;
   for (U32 row = range.minRow; row <= range.maxRow && row < range.minRow + mBinCount; ++row)
      for (U32 column = range.minColumn; column <= range.maxColumn && column < range.minColumn + mBinCount; ++column)
         count += countIn(binAt(column, row));
   return count;
}

const k2dRectBounds* k2dSceneContainer::getFiledBounds(const k2dSceneObject* object) const
{
   return holdsSlotOf(object) ? &mSlotBounds[object->getContainerEntry().slot] : nullptr;
}

U32 k2dSceneContainer::nextQueryStamp()
{
   // Stamp 0 is what a new object holds: never use it.
   if (++mQueryStamp == 0)
      ++mQueryStamp;
   return mQueryStamp;
}

namespace
{
// The tests every query makes before its own: found objects are live,
// enabled, not excluded, and considered once per query.
struct QueryFilter
{
   const k2dSceneObject* exclude;
   U32 layerMask;
   U32 groupMask;
   bool includeInvisible;
   bool queryableOnly;
   U32 stamp;

   bool passes(k2dSceneObject* object) const
   {
      if (object == exclude || !object->isEnabled() || object->getSafeDeletePending())
         return false;
      if (queryableOnly && !object->getQueryable())
         return false;
      if (!object->getVisible() && !includeInvisible)
         return false;
      k2dContainerEntry& entry = object->getContainerEntry();
      if (entry.queryStamp == stamp)
         return false;
      entry.queryStamp = stamp;
      return (object->getGraphGroupMask() & groupMask) && (object->getLayerMask() & layerMask);
   }
};
} // namespace

U32 k2dSceneContainer::findObjects(const RectF& area, U32 layerMask, U32 groupMask, bool includeInvisible,
                                   bool queryableOnly, FoundCallback callback, void* data,
                                   const k2dSceneObject* exclude)
{
   PROFILE_SCOPE(k2dSceneContainer_findObjects);
   const k2dBinRange range = getBinRange(area);
   const QueryFilter filter{exclude, layerMask, groupMask, includeInvisible, queryableOnly, nextQueryStamp()};
   U32 found = 0;
   U32 searches = 0;
   auto consider = [&](k2dSceneObject* object, bool testArea) {
      if (filter.passes(object) && (!testArea || k2dRectsOverlap(area, object->getPickArea())))
      {
         ++found;
         callback(object, data);
      }
   };
   for (U32 row = range.minRow; row <= range.maxRow; ++row)
      for (U32 column = range.minColumn; column <= range.maxColumn; ++column)
      {
         ++searches;
         const Bin& bin = binAt(column, row);
         for (U32 i = 0; k2dSceneObject* object = objectAt(bin, i); ++i)
            consider(object, true);
      }
   for (U32 i = 0; k2dSceneObject* object = objectAt(mOverflow, i); ++i)
   {
      ++searches;
      consider(object, true);
   }
   for (k2dSceneObject* object : mAlwaysInScope)
   {
      ++searches;
      consider(object, false);
   }
   countBinSearches(searches);
   return found;
}

U32 k2dSceneContainer::findObjectsAtPoint(const Point2F& point, U32 layerMask, U32 groupMask, bool includeInvisible,
                                          FoundCallback callback, void* data, const k2dSceneObject* exclude)
{
   return findObjects(RectF(point.x, point.y, 1.0f, 1.0f), layerMask, groupMask, includeInvisible, true, callback,
                      data, exclude);
}

U32 k2dSceneContainer::findObjectsInArea(const RectF& area, U32 layerMask, U32 groupMask, bool includeInvisible,
                                         FoundCallback callback, void* data, const k2dSceneObject* exclude)
{
   return findObjects(area, layerMask, groupMask, includeInvisible, true, callback, data, exclude);
}

// One line walk: the segment as given (hit times are measured from its
// start, whichever way the bins are walked) and what it has found.
struct k2dSceneContainer::LineWalk
{
   k2dSceneContainer& container;
   Point2F start;
   Point2F end;
   QueryFilter filter;
   FoundCallback callback;
   void* data;
   U32 found = 0;
   U32 searches = 0;

   void consider(k2dSceneObject* object)
   {
      if (!filter.passes(object))
         return;
      const RectF& area = object->getPickArea();
      if (!clipLineToBox(start, end, area.point, area.point + area.extent))
         return;
      Point2F normal;
      F32 time = 0;
      if (!object->getPhysics().castLine(start, end, normal, time))
         return;
      k2dContainerEntry& entry = object->getContainerEntry();
      entry.lineHitTime = time;
      entry.lineHitPoint = start + (end - start) * time;
      entry.lineHitNormal = normal;
      ++found;
      callback(object, data);
   }

   void visitBin(U32 column, U32 row)
   {
      ++searches;
      const Bin& bin = container.binAt(column, row);
      for (U32 i = 0; k2dSceneObject* object = container.objectAt(bin, i); ++i)
         consider(object);
   }

   void visitRows(U32 column, U32 firstRow, U32 lastRow)
   {
      for (U32 row = firstRow; row <= lastRow; ++row)
         visitBin(column, row);
   }

   void visitEveryBin()
   {
      for (U32 row = 0; row < container.mBinCount; ++row)
         for (U32 column = 0; column < container.mBinCount; ++column)
            visitBin(column, row);
   }
};

bool k2dSceneContainer::findObjectsOnLine(const Point2F& start, const Point2F& end, U32 layerMask, U32 groupMask,
                                          bool includeInvisible, FoundCallback callback, void* data,
                                          const k2dSceneObject* exclude)
{
   PROFILE_SCOPE(k2dSceneContainer_findObjectsOnLine);
   LineWalk walk{*this, start, end, {exclude, layerMask, groupMask, includeInvisible, true, nextQueryStamp()},
                 callback, data};

   for (U32 i = 0; k2dSceneObject* object = objectAt(mOverflow, i); ++i)
   {
      ++walk.searches;
      walk.consider(object);
   }

   // A segment with an end that is not a finite number touches no bin.
   if (isFinitePoint(start) && isFinitePoint(end))
   {
      const bool startFirst = start.x <= end.x;
      const Point2F p0 = startFirst ? start : end;
      const Point2F p1 = startFirst ? end : start;
      U32 c0, c1, r0, r1;
      getBinRange1D(p0.x, p1.x, c0, c1);
      getBinRange1D(std::min(p0.y, p1.y), std::max(p0.y, p1.y), r0, r1);
      const F32 width = p1.x - p0.x;

      if (width < mSpan && c0 == c1)
         walk.visitRows(c0, r0, r1);
      else if (std::fabs(p0.y - p1.y) < mSpan && r0 == r1)
         for (U32 column = c0; column <= c1; ++column)
            walk.visitBin(column, r0);
      else if (width / mSpan > F32(mBinCount))
         // Walking piece by piece would visit more bins than the grid holds.
         walk.visitEveryBin();
      else
      {
         auto heightAt = [&](F32 x) {
            const F32 fraction = std::min((x - p0.x) / width, 1.0f);
            return p0.y + (p1.y - p0.y) * fraction;
         };
         // Pieces no longer than the span along x; within each, one column
         // at a time with the rows the segment crosses in that column.
         for (F32 pieceStart = p0.x; pieceStart < p1.x;)
         {
            const F32 pieceEnd = std::min(pieceStart + mSpan, p1.x);
            if (!(pieceEnd > pieceStart))
            {
               // The coordinates are too large for a step of one span to
               // register: no walk can follow them bin by bin.
               walk.visitEveryBin();
               break;
            }
            U32 firstColumn, lastColumn;
            getBinRange1D(pieceStart, pieceEnd, firstColumn, lastColumn);
            F32 partStart = pieceStart;
            for (U32 column = firstColumn; column <= lastColumn; ++column)
            {
               F32 partEnd = pieceEnd;
               if (column != lastColumn)
               {
                  const F32 boundary = std::floor(partStart / mBinSize) * mBinSize + mBinSize;
                  if (boundary > partStart)
                     partEnd = std::min(boundary, pieceEnd);
               }
               const F32 heightA = heightAt(partStart);
               const F32 heightB = heightAt(partEnd);
               U32 firstRow, lastRow;
               getBinRange1D(std::min(heightA, heightB), std::max(heightA, heightB), firstRow, lastRow);
               walk.visitRows(column, firstRow, lastRow);
               partStart = partEnd;
            }
            pieceStart = pieceEnd;
         }
      }
   }
   countBinSearches(walk.searches);
   return walk.found > 0;
}

RectF k2dSceneContainer::sweptAreaOf(const k2dSceneObject* object, F32 elapsed)
{
   const k2dPhysics& physics = object->getPhysics();
   Point2F displacement;
   if (physics.getForwardMovementOnly())
      Point2F(0, -physics.getLinearVelocity().length() * elapsed).transformBy(displacement, physics.getRotationMatrix());
   else
      displacement = physics.getLinearVelocity() * elapsed;
   return sweptBy(object->getPickArea(), displacement);
}

RectF k2dSceneContainer::sweptBy(RectF area, const Point2F& displacement)
{
   if (displacement.x < 0)
      area.point.x += displacement.x;
   area.extent.x += std::fabs(displacement.x);
   if (displacement.y < 0)
      area.point.y += displacement.y;
   area.extent.y += std::fabs(displacement.y);
   return area;
}

U32 k2dSceneContainer::findPotentialCollisions(k2dSceneObject* object, F32 elapsed, FoundCallback callback,
                                               void* data, RectF& sweptArea)
{
   PROFILE_SCOPE(k2dSceneContainer_findPotentialCollisions);
   return walkPotentialCollisions(
      object, elapsed, [callback, data](k2dSceneObject* found) { callback(found, data); }, sweptArea);
}

U32 k2dSceneContainer::collectPotentialCollisions(k2dSceneObject* object, F32 elapsed,
                                                  std::vector<k2dSceneObject*>& found, RectF& sweptArea)
{
   PROFILE_SCOPE(k2dSceneContainer_collectPotentialCollisions);
   // Room for every object filed, so that a neighbourhood denser than any
   // before asks for no memory in a tick.
   if (found.capacity() < mSlotObjects.size())
      found.reserve(mSlotObjects.size());
   // Each candidate's first line is asked for as it is found: the step's
   // tests come to it once the walk is done.
   return walkPotentialCollisions(
      object, elapsed,
      [&found](k2dSceneObject* candidate) {
         candidate->prefetchAsCandidate();
         found.push_back(candidate);
      },
      sweptArea);
}

template <class Report>
U32 k2dSceneContainer::walkPotentialCollisions(k2dSceneObject* object, F32 elapsed, Report&& report,
                                               RectF& sweptArea)
{
   if (!object->sendsCollisions() || !object->isEnabled())
      return 0;

   sweptArea = sweptAreaOf(object, elapsed);

   const k2dBinRange range = getBinRange(sweptArea);
   CollisionWalk& walk = mCollisionWalk;
   if (!walk.valid || walk.walker != object || walk.range != range)
   {
      walk.walker = object;
      walk.range = range;
      walk.visits = 0;
      walk.count = 0;
      // The stamp first: an object filed in several bins costs one look
      // after the first.
      const U32 stamp = nextQueryStamp();
      // The list keeps each slot once and writes every entry it meets just
      // past those kept: one more than the slots is all the room it ever
      // needs, made once, so that a neighbourhood denser than any before
      // asks for no memory in a tick.
      if (walk.slots.size() <= mSlotObjects.size())
         walk.slots.resize(mSlotObjects.size() + 1);
      const k2dContainerEntry& own = object->getContainerEntry();
      const U32 ownSlot = own.filing == k2dContainerEntry::InBins ? own.slot : k2dContainerEntry::NoSlot;
      U32* const stamps = mSlotStamps.data();
      U64 met = 0;
      // Each slot is written after those kept so far and kept by a count,
      // not a jump: in a crowd most objects lie in several of the bins, and
      // which of them a bin meets for the first time follows no pattern.
      const auto meet = [&](const Bin& bin) {
         const U32* const slots = mBinPool.data() + bin.offset;
         met += bin.count;
         size_t kept = walk.count;
         U32* const list = walk.slots.data();
         for (U32 i = 0; i < bin.count; ++i)
         {
            const U32 slot = slots[i];
            const bool firstMet = stamps[slot] != stamp;
            stamps[slot] = stamp;
            list[kept] = slot;
            kept += firstMet & (slot != ownSlot);
         }
         walk.count = kept;
      };
      for (U32 row = range.minRow; row <= range.maxRow; ++row)
         for (U32 column = range.minColumn; column <= range.maxColumn; ++column)
         {
            ++walk.visits;
            meet(binAt(column, row));
         }
      walk.visits += mOverflow.count;
      meet(mOverflow);
      gCollisionReferenceWalks += met;
      walk.valid = true;
      ++mChanges;
   }

   const U32 groups = object->getCollisionGroupMask();
   const U32 layers = object->getCollisionLayerMask();
   const OverlapTest overlapsSwept(k2dRectBounds::of(sweptArea));
   U32 found = 0;
   // The areas first, from the slots' copies and a batch at a time: most of
   // a crowded neighbourhood lies outside the swept area, and is then never
   // read from its object. The rest are reported in the list's order.
   U32 passed[FilterBatch];
   size_t next = 0;
   while (next < walk.count)
   {
      const size_t first = next;
      const size_t end = std::min(walk.count, first + FilterBatch);
      const U32* const slots = walk.slots.data();
      U32 count = 0;
      for (size_t i = first; i < end; ++i)
      {
         passed[count] = U32(i - first);
         count += overlapsSwept(mSlotBounds[slots[i]]) ? 1 : 0;
      }
      next = end;
      const U64 changes = mChanges;
      for (U32 j = 0; j < count; ++j)
      {
         const size_t index = first + passed[j];
         const U32 slot = walk.slots[index];
         const SlotFilter filter = mSlotFilters[slot];
         if (!(filter.groupMask & groups) || !(filter.layerMask & layers))
            continue;
         k2dSceneObject* candidate = mSlotObjects[slot];
         ++found;
         report(candidate);
         // A callback that queried again (refilling the list), moved an
         // object or refiled one leaves the rest of the batch to be read
         // anew.
         if (mChanges != changes)
         {
            next = index + 1;
            break;
         }
      }
   }
   countBinCollisions(walk.visits);
   return found;
}
