// k2dSceneContainer: the spatial index of one scene. A square grid of bins
// repeats across the whole world (toroidally), so every position maps to a
// bin; each object is filed in the bins its pick area touches, objects that
// cover the whole grid in one overflow list, and objects that are always in
// scope in a list of their own. Area, point and line queries and the broad
// phase of collision detection visit only the bins they cover.
#pragma once

#include "core/tVector.h"
#include "math/point2.h"
#include "math/rect.h"
#include "platform/types.h"

#include <vector>

class k2dSceneGraph;
class k2dSceneObject;

// One filing of an object in one bin. A bin head has the same layout with no
// object, so the first reference of a chain can point back at its head.
struct k2dSceneBinReference
{
   k2dSceneObject* object;
   k2dSceneBinReference* binNext;
   // The previous reference of the bin, or the bin head.
   k2dSceneBinReference* binPrevious;
   // The object's next reference; in the free list, the next free one.
   k2dSceneBinReference* objectNext;
};
static_assert(sizeof(k2dSceneBinReference) == 4 * sizeof(void*), "a bin reference is four pointers");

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
   // The object's chain of references; for an object always in scope, the
   // container's token instead.
   k2dSceneBinReference* firstReference = nullptr;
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

// The slab test of the segment against the axis-aligned box: false when it
// misses; otherwise true, with the entry time along the segment (0 when the
// start lies inside).
bool clipLineToBox(const Point2F& start, const Point2F& end, const Point2F& boxMin, const Point2F& boxMax,
                   F32* entryTime = nullptr);

class k2dSceneContainer
{
public:
   using FoundCallback = void (*)(k2dSceneObject* object, void* data);

   static constexpr U32 ReferenceBlockSize = 4096;

   k2dSceneContainer() = default;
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
   void getBinRange1D(F32 a, F32 b, U32& first, U32& last) const;
   k2dBinRange getBinRange(const RectF& area) const;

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
   // The object's pick area stretched over where its velocity takes it
   // within elapsed: the area findPotentialCollisions searches.
   static RectF sweptAreaOf(const k2dSceneObject* object, F32 elapsed);

   // How many references the pool holds (free or in use), for tests and
   // benchmarks.
   U32 getReferenceCapacity() const { return mReferenceBlocks.count() * ReferenceBlockSize; }
   // How many bin references the broad phase has walked so far, for tests.
   static U64 getCollisionReferenceWalks();
   U32 getAlwaysInScopeCount() const { return mAlwaysInScope.count(); }

private:
   struct LineWalk;

   // The objects the last broad phase met in its bins, each once and in the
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
      std::vector<k2dSceneObject*> objects;
   };

   // Files an object that is not always in scope in the bins of the range,
   // or in the overflow list when the range covers the whole grid.
   void fileInBins(k2dSceneObject* object, const k2dBinRange& range);
   k2dSceneBinReference* allocateSceneBinReference();
   void freeSceneBinReference(k2dSceneBinReference* reference);
   void addSceneReferenceBlock();
   k2dSceneBinReference& binAt(U32 column, U32 row) { return mBins[(row % mBinCount) * mBinCount + column % mBinCount]; }
   F32 wrap(F32 value) const;
   void countBinRelocation();
   void countBinSearches(U32 count);
   void countBinCollisions(U32 count);
   U32 nextQueryStamp();

   k2dSceneGraph* mScene = nullptr;
   F32 mBinSize = 0;
   U32 mBinCount = 0;
   F32 mSpan = 0;
   Vector<k2dSceneBinReference*> mReferenceBlocks;
   k2dSceneBinReference* mFreeReferences = nullptr;
   k2dSceneBinReference* mBins = nullptr;
   k2dSceneBinReference mOverflow = {nullptr, nullptr, nullptr, nullptr};
   Vector<k2dSceneObject*> mAlwaysInScope;
   U32 mQueryStamp = 1;
   CollisionWalk mCollisionWalk;
};
