// k2dSceneGraph: one 2-D world. It is the set of its scene objects, keeps them
// in a process ring that fixes the order of its tick passes, advances them on
// the fixed 32 ms tick with interpolation between ticks, and carries out the
// safe-delete requests of its objects at the start of each tick.
#pragma once

#include "K2D/core/k2dDebugStats.h"
#include "K2D/core/k2dSceneContainer.h"
#include "K2D/physics/k2dBaseDatablock.h"
#include "console/objects/simSet.h"
#include "core/iTickable.h"
#include "math/point2.h"

#include <vector>

class k2dLoadedObjects;
struct k2dRenderView;
class k2dSceneObject;
class k2dSceneObjectGroup;

// A link of the process ring. The scene holds one as the ring's head; every
// scene object is one.
struct k2dProcessLink
{
   k2dProcessLink* processNext = this;
   k2dProcessLink* processPrevious = this;

   k2dProcessLink() = default;
   k2dProcessLink(const k2dProcessLink&) = delete;
   k2dProcessLink& operator=(const k2dProcessLink&) = delete;

   bool isLinked() const { return processNext != this; }
   void linkBefore(k2dProcessLink& next);
   void unlink();

   // Counts every change to any ring, so that a list taken from one knows
   // whether it still holds.
   static U32 ringEdits();
};

class k2dSceneGraph : public SimSet, public ITickable
{
   DECLARE_SCRIPT_CLASS(k2dSceneGraph, SimSet);

public:
   static constexpr F32 TickSeconds = 0.032f;
   // The container's limits: outside them a bin grid would be empty, divide
   // by zero or take memory without bound.
   static constexpr S32 MaxBinCount = 1024;
   static constexpr U32 LayerCount = 32;

   enum DrawOrderCommand : S32
   {
      DrawFront = 0,
      DrawBack = 1,
      DrawForward = 2,
      DrawBackward = 3
   };
   // "FRONT" ... "BACKWARD" without letter case; -1 for any other text.
   static S32 drawOrderFromText(const char* text);

   enum LayerSortMode : S32
   {
      SortNormal = 0,
      SortYAxis = 1,
      SortXAxis = 2,
      SortNegativeYAxis = 3,
      SortNegativeXAxis = 4
   };

   k2dSceneGraph();
   ~k2dSceneGraph() override;
   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;
   void addObject(SimObject* object) override;

   // initialise refuses bins a container cannot hold, with a warning naming
   // the caller, and changes nothing then.
   bool initialise(F32 binSize, S32 binCount, bool useLayerSorting, bool lastInFrontSorting,
                   const char* caller = "initialise");
   bool getInitialised() const { return mInitialised; }
   F32 getBinSize() const { return mContainer.getBinSize(); }
   U32 getBinCount() const { return mContainer.getBinCount(); }
   // Refiles every object under the new bins; refused like initialise.
   bool resizeContainerBins(F32 binSize, S32 binCount);
   k2dSceneContainer& getContainer() { return mContainer; }
   bool getLastInFrontSorting() const { return mLastInFrontSorting; }
   bool getUseLayerSorting() const { return mUseLayerSorting; }

   void addToScene(k2dSceneObject* object, bool raiseCallback);
   void removeFromScene(k2dSceneObject* object);
   void clearScene(bool deleteObjects);
   // A group joins with every object and group it owns, leaving the scene
   // it was in; it leaves with them, and they stay in the group.
   void addGroupToScene(k2dSceneObjectGroup* group);
   void removeGroupFromScene(k2dSceneObjectGroup* group);

   // Both answer whether anything changed. Layer 0 is the front layer, 31
   // the back one; within a layer, the higher scene order is drawn in front.
   bool setLayerDrawOrder(k2dSceneObject* object, S32 command);
   bool setSceneDrawOrder(k2dSceneObject* object, S32 command);
   S32 getLayerSortMode(U32 layer) const { return mLayerSortModes[layer % LayerCount]; }
   void setLayerSortMode(U32 layer, S32 mode) { mLayerSortModes[layer % LayerCount] = mode; }
   void setUseLayerSorting(bool sorting) { mUseLayerSorting = sorting; }
   // Debug modes drawn on every object of the scene ("DebugRendering").
   U32 getDebugMask() const { return U32(mDebugMask); }
   void setDebugMask(U32 mask) { mDebugMask = S32(mask); }

   // The counters of the tick under way and of the one before it.
   k2dDebugStats& getDebugStats() { return mDebugStats; }
   const k2dDebugStats& getPreviousDebugStats() const { return mPreviousDebugStats; }
   U32 getPeakBinRelocations() const { return mPeakBinRelocations; }
   U32 getPeakBinCollisions() const { return mPeakBinCollisions; }

   void queueSafeDelete(k2dSceneObject* object);
   void processDeleteRequests(bool force);

   void setConstantForce(const Point2F& force, bool gravitic);
   const Point2F& getConstantForce() const { return mConstantForce; }
   bool getConstantForceActive() const { return mConstantForceActive; }
   bool getConstantForceGravitic() const { return mConstantForceGravitic; }

   void setScenePause(bool paused) { mPaused = paused; }
   bool getScenePause() const { return mPaused; }
   F32 getSceneTime() const { return mSceneTime; }
   U32 getTickSerial() const { return mTickSerial; }
   // The objects a constant force pulls (the scene's, their own or both)
   // whose turn left them pressed into or closing on the bodies they rest
   // on are lifted out of them after every object's turn, lowest first
   // along their pull, down (liftPressedObjects). An object pulled nowhere
   // is not noted.
   void notePressed(k2dSceneObject* object, const Point2F& down);
   // Above 0 while updates are suppressed: objects then skip their local
   // physics, and path followers are held on their start nodes.
   void raiseUpdateSuppression() { ++mUpdateSuppression; }
   void lowerUpdateSuppression() { mUpdateSuppression -= mUpdateSuppression > 0 ? 1 : 0; }
   U32 getUpdateSuppression() const { return mUpdateSuppression; }

   // The tile map every scene makes for itself; null until its class exists,
   // and after it is deleted.
   k2dSceneObject* getGlobalTileMap() const;

   U32 getSceneObjectCount() const { return mObjectCount; }
   // Null when out of range.
   k2dSceneObject* getSceneObject(U32 index) const;
   // Every object in ring order.
   void getSceneObjectList(Vector<k2dSceneObject*>& objects) const;

   // The scene's file: its "2DSG" block, then each object's class name and
   // stream. Writes go only to the writable folders; a failed load leaves
   // the scene cleared.
   bool saveScene(const char* fileName);
   bool loadScene(const char* fileName);
   virtual bool saveStream(Stream& stream, U32 savePass, U32 serialStart);
   virtual bool loadStream(Stream& stream, k2dSceneGraph* scene, k2dLoadedObjects& loadedObjects, U32 flags);
   // Starts a save pass, in which every object writes itself once. Passes
   // are numbered across all scenes, so an object that moved from another
   // scene is never taken for one already written.
   U32 beginSavePass();
   U32 getSavePass() const { return mSavePass; }
   bool getLoading() const { return mLoading; }

   // After a level was declared: each object resolves its mount ("mountToID"
   // naming another's "mountID"), then the numbers are cleared.
   void performPostInit();
   // The scene written as script, its objects numbered for their mounts.
   void writeDeclaration(Stream& stream, U32 indent, U32 flags) override;

   // Drawing that batches quads registers a flush here; the render calls
   // every flush after each layer it drew and before an object that draws
   // on its own.
   typedef void (*LayerFlushFunction)();
   static void registerLayerFlush(LayerFlushFunction flush);
   static void flushLayers();

   // Picks: each fills the pick results and answers their count (pickLine:
   // whether it found anything). Only queryable objects are found, never the
   // excluded one; masks of -1 take every group and layer. Results run from
   // the front layer (0) back, within a layer the object drawn in front
   // first; pickLine's run from the nearest hit, and each object it found
   // keeps its hit time, point and normal in its container entry.
   U32 pickPoint(const Point2F& point, U32 groupMask, U32 layerMask, bool includeInvisible,
                 const k2dSceneObject* exclude);
   bool pickLine(const Point2F& start, const Point2F& end, U32 groupMask, U32 layerMask, bool includeInvisible,
                 const k2dSceneObject* exclude);
   U32 pickRect(const Point2F& cornerA, const Point2F& cornerB, U32 groupMask, U32 layerMask,
                bool includeInvisible, const k2dSceneObject* exclude);
   // A radius not above 0 is refused with a warning and finds nothing.
   U32 pickRadius(const Point2F& centre, F32 radius, U32 groupMask, U32 layerMask, bool includeInvisible,
                  const k2dSceneObject* exclude);
   const std::vector<k2dSceneObject*>& getPickResults() const { return mPickResults; }
   void clearPickLists();
   // Draws what the view shows of the layers and groups in the masks, layer
   // 31 first and layer 0 last, and fills the render counters of stats.
   // Raises "onUpdateScene" first, and draws nothing when that deleted the
   // scene or the window being rendered.
   void renderView(const RectF& view, U32 layerMask, U32 groupMask, k2dDebugStats& stats);
   // The window drawing this scene, with what its objects need of it, set
   // and cleared around its render. The view reads as null outside a
   // window's draw and once the window has left the simulation.
   void setWindowBeingRendered(SimObject* window, const k2dRenderView* view)
   {
      mWindowBeingRendered = window;
      mRenderView = view;
   }
   void clearWindowBeingRendered() { setWindowBeingRendered(nullptr, nullptr); }
   const k2dRenderView* getRenderView() const { return mWindowBeingRendered.get() ? mRenderView : nullptr; }
   // The objects that take every mouse event of the scene's windows; it
   // only refers to them.
   SimSet& getMouseLockedSet() { return mMouseLockedObjects; }

   void processTick() override;
   void interpolateTick(F32 fraction) override;
   void advanceElapsed(F32) override {}

private:
   struct DeleteRequest
   {
      SimId id;
      bool ready;
   };

   // Visits the objects of a snapshot of the ring that are still registered
   // and still in this scene, asking for an object's lines a few places
   // ahead of its visit: the lines that say whether it takes part, or
   // (wholeObjects) all of its scene object's lines, for a visit that reads
   // most of them.
   template <class Visit>
   void forEachIn(const std::vector<k2dSceneObject*>& snapshot, Visit visit, bool wholeObjects = false);
   void takeRingSnapshot(std::vector<k2dSceneObject*>& objects) const;
   // mRingSnapshot as the ring stands.
   void refreshRingSnapshot();
   bool isStillHere(k2dSceneObject* object) const;
   // Whether the scene set lists the object or group through a group it
   // lists, which owns it or one of its owners.
   bool listsThroughGroups(SimObject* object) const;
   void createGlobalTileMap();
   static bool passesUpdateTest(const k2dSceneObject* object);
   bool validBins(F32 binSize, S32 binCount, const char* caller) const;
   // The candidates of an area pick, gathered per layer, to the results
   // in pick order when the test keeps them.
   template <class Keep>
   void collectPickLayers(Keep keep);
   // The scene's objects on the object's layer, by ascending scene order.
   void collectLayer(const k2dSceneObject* object);
   void sortRenderLayer(std::vector<k2dSceneObject*>& objects, S32 mode);
   static void gatherForRender(k2dSceneObject* object, void* scene);
   static void prefetchForRender(const k2dSceneObject* object);
   static void prefetchForTick(const k2dSceneObject* object, bool whole);
   void liftPressedObjects();

   bool mInitialised = false;
   bool mUseLayerSorting = true;
   bool mLastInFrontSorting = true;
   U32 mObjectCount = 0;
   F32 mSceneTime = 0;
   bool mPaused = false;
   Point2F mConstantForce;
   bool mConstantForceActive = false;
   bool mConstantForceGravitic = false;
   U32 mTickSerial = 1;
   U32 mUpdateSuppression = 0;
   S32 mNextSceneOrder = 0;
   S32 mDebugMask = 0;
   bool mLoading = false;
   U32 mSavePass = 2;
   U32 mLastSavePass = 1;
   k2dBaseDatablockPtr mConfig;
   SafeObjectPtr mGlobalTileMap;
   k2dProcessLink mRingHead;
   k2dSceneContainer mContainer;
   k2dDebugStats mDebugStats;
   k2dDebugStats mPreviousDebugStats;
   U32 mPeakBinRelocations = 0;
   U32 mPeakBinCollisions = 0;
   S32 mLayerSortModes[LayerCount] = {};
   // Reused between calls, so that a steady tick takes no memory.
   std::vector<k2dSceneObject*> mRingSnapshot;
   std::vector<k2dSceneObject*> mLayerObjects;
   // The pressed objects waiting to be lifted, a heap with the lowest along
   // its own pull on top (an exact order while every object is pulled one
   // way); room for every object (each waits at most once at a time), made
   // as objects are first noted, so a steady tick asks for none.
   struct PressedEntry
   {
      F32 depth;
      k2dSceneObject* object;
      bool operator<(const PressedEntry& other) const { return depth < other.depth; }
   };
   std::vector<PressedEntry> mPressed;
   // Walking the ring visits each object's own memory in turn: the ring's
   // list is taken again only when some ring has changed since.
   U32 mRingSnapshotEdits = 0;
   bool mRingSnapshotTaken = false;
   bool mWalkingSnapshot = false;
   Vector<DeleteRequest> mDeleteQueue;
   std::vector<k2dSceneObject*> mPickResults;
   std::vector<k2dSceneObject*> mPickLayers[LayerCount];
   // The render's per-layer lists and sort keys, emptied each frame and kept.
   struct RenderSortEntry
   {
      F32 key;
      S32 order;
      k2dSceneObject* object;
   };
   std::vector<k2dSceneObject*> mRenderLayers[LayerCount];
   std::vector<RenderSortEntry> mRenderSortEntries;
   SimSet mMouseLockedObjects;
   SafeObjectPtr mWindowBeingRendered;
   const k2dRenderView* mRenderView = nullptr;
};

// The scene most recently registered, while a scene is being declared.
extern SafeObjectPtr k2dCurrentSceneGraph;
// The scene that objects registered outside any scene join; set by scripts.
extern SafeObjectPtr k2dDefaultSceneGraph;
