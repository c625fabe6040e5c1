// k2dSceneContainer: the spatial index of one scene. A square grid of bins
// repeats across the whole world (toroidally), so every position maps to a
// bin; each object is filed in the bins its pick area touches, objects that
// cover the whole grid in one overflow list, and objects that are always in
// scope in a list of their own. Area, point and line queries and the broad
// phase of collision detection visit only the bins they cover.
//
// Each object filed in bins holds a slot of the container: the slot's row
// of small arrays keeps the object, a copy of its pick area and the broad
// phase's stamp, so that a walk over a crowded neighbourhood reads a few
// contiguous arrays instead of every object it meets. A bin is a run of
// slot numbers in one shared pool, the object filed last first.
#pragma once

#include "core/tVector.h"
#include "math/point2.h"
#include "math/rect.h"
#include "platform/types.h"

#include <cmath>
#include <vector>

class k2dSceneGraph;
class k2dSceneObject;

// Columns and rows an area covers; the last may exceed the bin count when the
// area crosses the edge of the repeating span (every use takes them modulo
// the count).
struct k2dBinRange
{
   U32 minColumn = 0;
   U32 minRow = 0;
   U32 maxColumn = 0;
   U32 maxRow = 0;

   bool operator==(const k2dBinRange& other) const
   {
      return minColumn == other.minColumn && minRow == other.minRow && maxColumn == other.maxColumn &&
             maxRow == other.maxRow;
   }
   bool operator!=(const k2dBinRange& other) const { return !(*this == other); }
};

// What the container keeps in each scene object.
struct k2dContainerEntry
{
   enum Filing : U8
   {
      NotFiled,
      // In the bins of its range, or in the overflow list.
      InBins,
      AlwaysInScope
   };
   static constexpr U32 NoSlot = ~0u;

   bool isFiled() const { return filing != NotFiled; }

   Filing filing = NotFiled;
   // The container's slot of an object filed in bins.
   U32 slot = NoSlot;
   U32 queryStamp = 0;
   k2dBinRange binRange;
   // The hit of the last line walk that reported the object: the time along
   // the segment from its start (0..1), the point and the normal of the
   // object's shape where the segment enters it.
   F32 lineHitTime = 0;
   Point2F lineHitPoint;
   Point2F lineHitNormal;
};

// Both rectangles' intersection has a width and a height above 0; rectangles
// that only touch do not overlap, and a rectangle holding a coordinate that
// is not a number overlaps nothing.
bool k2dRectsOverlap(const RectF& a, const RectF& b);

// A rectangle by its corners, the far one summed once from the rectangle's
// point and extent.
struct k2dRectBounds
{
   F32 minX = 0;
   F32 minY = 0;
   F32 maxX = 0;
   F32 maxY = 0;

   static k2dRectBounds of(const RectF& area)
   {
      return {area.point.x, area.point.y, area.point.x + area.extent.x, area.point.y + area.extent.y};
   }
   // k2dRectsOverlap of the two rectangles, without a branch: a loop over
   // many candidates, most of them apart, mispredicts no jump.
   bool overlaps(const k2dRectBounds& other) const
   {
      return (minX < other.maxX) & (other.minX < maxX) & (minY < other.maxY) & (other.minY < maxY);
   }
};

// The slab test of the segment against the axis-aligned box: false when it
// misses; otherwise true, with the entry time along the segment (0 when the
// start lies inside).
bool clipLineToBox(const Point2F& start, const Point2F& end, const Point2F& boxMin, const Point2F& boxMax,
                   F32* entryTime = nullptr);

class k2dSceneContainer
{
public:
   using FoundCallback = void (*)(k2dSceneObject* object, void* data);

   k2dSceneContainer();
   virtual ~k2dSceneContainer();
   k2dSceneContainer(const k2dSceneContainer&) = delete;
   k2dSceneContainer& operator=(const k2dSceneContainer&) = delete;

   // Callers take every object out first; the always-in-scope list is kept.
   void init(k2dSceneGraph* scene, F32 binSize, U32 binCount);
   void destroy();

   F32 getBinSize() const { return mBinSize; }
   U32 getBinCount() const { return mBinCount; }
   F32 getSpan() const { return mSpan; }

   // The bins an interval of one axis covers (a <= b). A bound that is not a
   // finite number gives bin 0, never an integer made from it.
   void getBinRange1D(F32 a, F32 b, U32& first, U32& last) const
   {
      if (!std::isfinite(a) || !std::isfinite(b))
      {
         first = last = 0;
         return;
      }
      binRange1DOfFinite(a, b, first, last);
   }
   k2dBinRange getBinRange(const RectF& area) const
   {
      k2dBinRange range;
      const F32 right = area.point.x + area.extent.x;
      const F32 bottom = area.point.y + area.extent.y;
      if (!std::isfinite(area.point.x) || !std::isfinite(right) || !std::isfinite(area.point.y) ||
          !std::isfinite(bottom))
         return range;
      binRange1DOfFinite(area.point.x, right, range.minColumn, range.maxColumn);
      binRange1DOfFinite(area.point.y, bottom, range.minRow, range.maxRow);
      return range;
   }

   void addSceneObject(k2dSceneObject* object);
   void removeSceneObject(k2dSceneObject* object);
   // Files an object not filed yet, or moves it when the bins its pick area
   // covers changed; false when nothing was done.
   bool checkSceneObjectBins(k2dSceneObject* object);

   U32 findObjects(const RectF& area, U32 layerMask, U32 groupMask, bool includeInvisible, bool queryableOnly,
                   FoundCallback callback, void* data, const k2dSceneObject* exclude = nullptr);
   // The 1 x 1 square reaching from the point towards +x and +y.
   U32 findObjectsAtPoint(const Point2F& point, U32 layerMask, U32 groupMask, bool includeInvisible,
                          FoundCallback callback, void* data, const k2dSceneObject* exclude = nullptr);
   U32 findObjectsInArea(const RectF& area, U32 layerMask, U32 groupMask, bool includeInvisible,
                         FoundCallback callback, void* data, const k2dSceneObject* exclude = nullptr);
   // The line walk: each object reported has its hit time and point, measured
   // from start, in its container entry.
   bool findObjectsOnLine(const Point2F& start, const Point2F& end, U32 layerMask, U32 groupMask,
                          bool includeInvisible, FoundCallback callback, void* data,
                          const k2dSceneObject* exclude = nullptr);
   // The broad phase of one object's step: the objects its pick area swept
   // over elapsed may meet, by its collision masks.
   U32 findPotentialCollisions(k2dSceneObject* object, F32 elapsed, FoundCallback callback, void* data,
                               RectF& sweptArea);
   // The same, each object found added to the list: the form a step uses,
   // with no call per object found.
   U32 collectPotentialCollisions(k2dSceneObject* object, F32 elapsed, std::vector<k2dSceneObject*>& found,
                                  RectF& sweptArea);
   // The object's pick area stretched over where its velocity takes it
   // within elapsed: the area findPotentialCollisions searches.
   static RectF sweptAreaOf(const k2dSceneObject* object, F32 elapsed);
   // An area stretched over a move by that displacement.
   static RectF sweptBy(RectF area, const Point2F& displacement);

   // How many times the object is filed in the bins of its range, or 1 in
   // the overflow list (the bins of a range that wraps onto itself hold it
   // twice), for tests.
   U32 countFilings(const k2dSceneObject* object) const;
   // The corners of the pick area the container keeps for a filed object,
   // for tests.
   const k2dRectBounds* getFiledBounds(const k2dSceneObject* object) const;
   // Takes what decides whether the object is met at all (enabled, not
   // waiting for deletion, its graph group and layer) into the copy the
   // broad phase tests; every change of them for an object filed here comes
   // through.
   void noteFilter(const k2dSceneObject* object);
   // How many slot numbers the bins' pool has room for, free or in use, for
   // tests.
   size_t getBinPoolCapacity() const { return mBinPool.size(); }
   // How many bin entries the broad phase has walked so far, for tests.
   static U64 getCollisionReferenceWalks();
   // How many bin entries filing and unfiling objects have moved within the
   // pool so far, for tests.
   static U64 getBinEntryMoves();
   U32 getAlwaysInScopeCount() const { return mAlwaysInScope.count(); }

private:
   struct LineWalk;

   // The broad phase of one object's step, each object found handed to
   // report.
   template <class Report>
   U32 walkPotentialCollisions(k2dSceneObject* object, F32 elapsed, Report&& report, RectF& sweptArea);

   // The slots the last broad phase met in its bins, each once and in the
   // order it met them first, the walking object left out. That object's
   // next query over the same bins takes them from here, while no other
   // object has entered or left a bin: its own moves change no other
   // object's place in the bins.
   struct CollisionWalk
   {
      const k2dSceneObject* walker = nullptr;
      k2dBinRange range;
      U32 visits = 0;
      bool valid = false;
      // The slots are the list's first count entries: the list only grows,
      // so that a refill writes into room it already has.
      std::vector<U32> slots;
      size_t count = 0;
   };

   // A run of slot numbers in the pool: the objects a bin holds, the one
   // filed last first, from offset within the bin's block. The run keeps
   // room free before it, so that filing an object in front of the others
   // moves none of them. A bin without objects holds no block.
   struct Bin
   {
      U32 offset = 0;
      U32 count = 0;
      U32 capacity = 0;
      U32 block = 0;
   };
   // Blocks of the pool hold MinBlock << sizeClass numbers; a free block's
   // first number links the next free block of its class.
   static constexpr U32 MinBlock = 4;
   static constexpr U32 SizeClasses = 32;
   static constexpr U32 NoBlock = ~0u;
   // Numbers of pool room kept ready for each slot.
   static constexpr size_t PoolRoomPerSlot = 32;
   // How many candidates the broad phase tests before it reports those
   // that passed.
   static constexpr U32 FilterBatch = 64;

   // Files an object that is not always in scope in the bins of the range,
   // or in the overflow list when the range covers the whole grid.
   void fileInBins(k2dSceneObject* object, const k2dBinRange& range);
   // Takes the object out of every bin it is filed in; its slot stays.
   void unfileFromBins(k2dSceneObject* object);
   bool coversWholeGrid(const k2dBinRange& range) const
   {
      return range.maxColumn - range.minColumn + 1 >= mBinCount && range.maxRow - range.minRow + 1 >= mBinCount;
   }
   // Whether the object is filed in this container's bins.
   bool holdsSlotOf(const k2dSceneObject* object) const;
   U32 acquireSlot(k2dSceneObject* object);
   void releaseSlot(U32 slot);
   void insertFirst(Bin& bin, U32 slot);
   // Moves the bin's run to the end of its block, or of a block twice its
   // size when it is full, so that room lies before it.
   void makeRoomInFront(Bin& bin);
   void erase(Bin& bin, U32 slot);
   U32 allocateBlock(U32 sizeClass);
   void freeBlock(U32 offset, U32 capacity);
   static U32 sizeClassOf(U32 capacity);
   // The object of the bin's entry at index, or null past its end: a walk
   // whose callbacks may refile objects reads the bin again at each step.
   k2dSceneObject* objectAt(const Bin& bin, U32 index) const
   {
      return index < bin.count ? mSlotObjects[mBinPool[bin.offset + index]] : nullptr;
   }
   Bin& binAt(U32 column, U32 row) { return mBins[(row % mBinCount) * mBinCount + column % mBinCount]; }
   const Bin& binAt(U32 column, U32 row) const { return mBins[(row % mBinCount) * mBinCount + column % mBinCount]; }
   // The value moved into the repeating span [0, span).
   F32 wrap(F32 value) const
   {
      // Within a span of 0 the remainder is the value itself: most positions
      // are, and the division is the dearest step of a query.
      F32 wrapped = std::fabs(value) < mSpan ? value : std::fmod(value, mSpan);
      if (wrapped < 0)
      {
         wrapped += mSpan;
         // A tiny negative value rounds up to the span itself: keep it in the
         // last bin.
         if (wrapped == mSpan)
            wrapped = mSpan - 0.01f;
      }
      return wrapped;
   }
   // getBinRange1D of two finite bounds.
   void binRange1DOfFinite(F32 a, F32 b, U32& first, U32& last) const
   {
      const F32 wrappedA = wrap(a);
      first = U32(wrappedA / mBinSize);
      // An interval as long as the span covers every bin of the axis: its two
      // ends wrap onto the same place.
      if (b - a >= mSpan)
      {
         last = first + mBinCount - 1;
         return;
      }
      const F32 wrappedB = wrap(b);
      last = U32(wrappedB / mBinSize);
      if (a != b && wrappedA > wrappedB)
         last += mBinCount;
   }
   void countBinRelocation();
   void countBinSearches(U32 count);
   void countBinCollisions(U32 count);
   U32 nextQueryStamp();

   k2dSceneGraph* mScene = nullptr;
   F32 mBinSize = 0;
   U32 mBinCount = 0;
   F32 mSpan = 0;
   Bin* mBins = nullptr;
   Bin mOverflow;
   std::vector<U32> mBinPool;
   U32 mFreeBlocks[SizeClasses];
   // Of a slot's object, the bits of its graph group and layer; both 0 when
   // it is disabled or waiting for deletion, so that a query's masks meet
   // nothing of it.
   struct SlotFilter
   {
      U32 groupMask = 0;
      U32 layerMask = 0;

      static SlotFilter of(const k2dSceneObject* object);
   };
   // By slot: the object, its pick area as last filed or checked, its
   // filter, and the stamp of the last broad-phase walk that met it. The
   // broad phase reads nothing of an object before its area and filter
   // pass: a crowd's neighbours lie far apart in memory.
   std::vector<k2dSceneObject*> mSlotObjects;
   std::vector<k2dRectBounds> mSlotBounds;
   std::vector<SlotFilter> mSlotFilters;
   std::vector<U32> mSlotStamps;
   // Free slots, with room for every slot, so that freeing one never asks
   // for memory.
   std::vector<U32> mFreeSlots;
   Vector<k2dSceneObject*> mAlwaysInScope;
   U32 mQueryStamp = 1;
   // Counts every change of a bin, a slot's area or the last walk: a broad
   // phase whose callback changed any of them goes on as it would have
   // had it read each candidate after the callbacks before it.
   U64 mChanges = 0;
   CollisionWalk mCollisionWalk;
};
