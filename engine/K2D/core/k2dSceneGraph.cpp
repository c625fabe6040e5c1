// The scene graph: membership, the process ring, the tick and its passes,
// and the safe-delete queue.
#include "K2D/core/k2dSceneGraph.h"

#include "K2D/core/k2dSceneGraphDatablock.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectGroup.h"
#include "K2D/core/k2dSceneViewer.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "math/mathScalar.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

DEFINE_SCRIPT_CLASS(k2dSceneGraph);

SafeObjectPtr k2dCurrentSceneGraph;
SafeObjectPtr k2dDefaultSceneGraph;

namespace
{
U32 gRingEdits = 0;
} // namespace

U32 k2dProcessLink::ringEdits()
{
   return gRingEdits;
}

void k2dProcessLink::linkBefore(k2dProcessLink& next)
{
   ++gRingEdits;
   processNext = &next;
   processPrevious = next.processPrevious;
   next.processPrevious->processNext = this;
   next.processPrevious = this;
}

void k2dProcessLink::unlink()
{
   ++gRingEdits;
   processPrevious->processNext = processNext;
   processNext->processPrevious = processPrevious;
   processNext = processPrevious = this;
}

k2dSceneGraph::k2dSceneGraph()
{
   setProcessTicks(true);
}

k2dSceneGraph::~k2dSceneGraph()
{
   // An unregistered scene can still hold objects placed in it by code.
   while (mRingHead.isLinked())
      removeFromScene(static_cast<k2dSceneObject*>(mRingHead.processPrevious));
}

void k2dSceneGraph::declareFields()
{
   Parent::declareFields();
   registerField("config", Typek2dBaseDatablockPtr, fieldOffset(&k2dSceneGraph::mConfig));
   registerField("UseLayerSorting", TypeBool, fieldOffset(&k2dSceneGraph::mUseLayerSorting));
   registerField("DebugRendering", TypeS32, fieldOffset(&k2dSceneGraph::mDebugMask));
   static const EnumNameTable::Entry sortModeEntries[] = {
      {SortNormal, "Normal"},          {SortYAxis, "Y Axis"}, {SortXAxis, "X Axis"},
      {SortNegativeYAxis, "-Y Axis"}, {SortNegativeXAxis, "-X Axis"},
   };
   static const EnumNameTable sortModeTable = {S32(countOf(sortModeEntries)), sortModeEntries};
   for (U32 layer = 0; layer < LayerCount; ++layer)
   {
      char name[32];
      formatString(name, sizeof(name), "layerSortMode%u", layer);
      registerFieldArray(name, TypeEnum, fieldOffset(&k2dSceneGraph::mLayerSortModes) + layer * sizeof(S32), 1,
                         &sortModeTable);
   }
}

bool k2dSceneGraph::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Only a scene graph datablock holds the four values; another 2-D
   // datablock named by "config" is ignored.
   auto* config = dynamic_cast<k2dSceneGraphDatablock*>(mConfig.get());
   if (k2dIsDatablockValid(config))
      initialise(config->containerBinSize, config->containerBinCount, config->useLayerSorting,
                 config->lastInFrontSorting);
   if (!mInitialised)
      initialise(20.0f, 256, true, true);
   createGlobalTileMap();
   k2dCurrentSceneGraph = this;
   Con::callScriptMethod(this, 1, "onAdd");
   return true;
}

void k2dSceneGraph::createGlobalTileMap()
{
   // Made by name: the tile map class stands on this layer.
   auto* tileMap = dynamic_cast<k2dSceneObject*>(ConsoleObject::createByClassName("k2dTileMap"));
   if (!tileMap)
      return;
   if (!tileMap->addToSimulation())
   {
      delete tileMap;
      return;
   }
   addToScene(tileMap, true);
   mGlobalTileMap = tileMap;
}

void k2dSceneGraph::onUnregister()
{
   DeferredDestructionScope scope;
   Con::callScriptMethod(this, 1, "onRemove");
   // The objects leave before the scene's own safe pointers are cleared, so
   // each still finds the scene it is leaving.
   clearScene(true);
   processDeleteRequests(true);
   Parent::onUnregister();
}

void k2dSceneGraph::addObject(SimObject* object)
{
   auto* sceneObject = dynamic_cast<k2dSceneObject*>(object);
   auto* group = dynamic_cast<k2dSceneObjectGroup*>(object);
   if (!sceneObject && !group)
      return;
   DeferredDestructionScope scope;
   k2dSceneObjectGroup* owner = k2dSceneObjectGroup::owningGroupOf(object);
   k2dSceneGraph* previous = k2dSceneObjectGroup::owningSceneOf(object);
   if (previous == this)
   {
      if (owner)
         owner->removeMember(object);
      Parent::addObject(object);
      return;
   }
   if (previous)
   {
      if (sceneObject)
         previous->removeFromScene(sceneObject);
      else
         previous->removeGroupFromScene(group);
   }
   else if (owner)
      owner->removeMember(object);
   if (sceneObject)
      addToScene(sceneObject, true);
   else
      addGroupToScene(group);
}

bool k2dSceneGraph::validBins(F32 binSize, S32 binCount, const char* caller) const
{
   // The span of all the bins is finite too: a position's bin comes from its
   // remainder within the span.
   if (std::isfinite(binSize) && binSize > 0 && binCount >= 1 && binCount <= MaxBinCount &&
       std::isfinite(binSize * F32(binCount)))
      return true;
   Con::printWarning("k2dSceneGraph::%s() - Invalid container bins (%f, %d)!", caller, F64(binSize), binCount);
   return false;
}

bool k2dSceneGraph::initialise(F32 binSize, S32 binCount, bool useLayerSorting, bool lastInFrontSorting,
                               const char* caller)
{
   if (!validBins(binSize, binCount, caller))
      return false;
   if (mInitialised)
      clearScene(true);
   mContainer.init(this, binSize, U32(binCount));
   mUseLayerSorting = useLayerSorting;
   mLastInFrontSorting = lastInFrontSorting;
   mInitialised = true;
   return true;
}

bool k2dSceneGraph::resizeContainerBins(F32 binSize, S32 binCount)
{
   if (!validBins(binSize, binCount, "resizeContainerBins"))
      return false;
   if (mObjectCount == 0)
   {
      mContainer.init(this, binSize, U32(binCount));
      return true;
   }
   // Every object filed before is filed again, a disabled one too: it would
   // otherwise stay out of the bins until its body next changed.
   std::vector<k2dSceneObject*>& filed = mLayerObjects;
   takeRingSnapshot(filed);
   filed.erase(std::remove_if(filed.begin(), filed.end(),
                              [](k2dSceneObject* object) { return !object->getContainerEntry().isFiled(); }),
               filed.end());
   for (k2dSceneObject* object : filed)
      mContainer.removeSceneObject(object);
   mContainer.init(this, binSize, U32(binCount));
   for (k2dSceneObject* object : filed)
      mContainer.addSceneObject(object);
   return true;
}

void k2dSceneGraph::addToScene(k2dSceneObject* object, bool raiseCallback)
{
   DeferredDestructionScope scope;
   if (k2dSceneGraph* previous = object->getSceneGraph())
   {
      if (!object->getIsChild() && Con::readBoolVariable("$pref::K2D::warnSceneOccupancy", false))
         Con::printWarning("k2dSceneGraph::addToScene() - Object '%s' is already in a SceneGraph!.", object->idText());
      previous->removeFromScene(object);
   }
   if (object->getLayer() > 31)
   {
      Con::printWarning("k2dSceneGraph::addToScene() - Object '%s' has invalid layer!", object->idText());
      return;
   }

   object->mSceneGraph = this;
   object->updateSpatialConfig(true);
   // An object whose body has not changed since it was last filed is filed
   // as it stands.
   mContainer.checkSceneObjectBins(object);
   if (!object->isLinked())
   {
      object->linkBefore(mRingHead);
      ++mObjectCount;
   }
   // The next order wraps round past either end of its range, as a counter
   // of its width does, rather than overflow: a scene file may start it at
   // any value.
   if (!mLoading && mLastInFrontSorting)
   {
      object->mSceneOrder = mNextSceneOrder;
      mNextSceneOrder = S32(U32(mNextSceneOrder) + 1u);
   }
   else if (!mLoading)
   {
      mNextSceneOrder = S32(U32(mNextSceneOrder) - 1u);
      object->mSceneOrder = mNextSceneOrder;
   }

   object->preIntegrate(mSceneTime, 0);
   object->integrateObject(mSceneTime, 0);
   object->postIntegrate(mSceneTime, 0);

   // An object joining is in no scene, so it is no member of this one: it
   // is appended without the search through every member a set's own add
   // makes (a scene file of many objects would take time growing with the
   // square of their number).
   if (!listsThroughGroups(object))
      appendNonMember(object);
   if (raiseCallback && object->isRegistered())
      Con::callScriptMethod(object, 2, "onAddToScene", idText());
}

void k2dSceneGraph::removeFromScene(k2dSceneObject* object)
{
   if (object->getSceneGraph() != this)
   {
      Con::printWarning("k2dSceneGraph::removeFromScene() - Object '%s' is not in a SceneGraph!.", object->idText());
      return;
   }
   DeferredDestructionScope scope;
   object->notifyChildrenParentRemoved();
   if (k2dSceneViewer* viewer = object->getCameraMountViewer())
      viewer->dismountMe(object);
   if (object->getIsMounted())
      object->dismount();
   if (object->isLinked())
   {
      object->unlink();
      --mObjectCount;
   }
   if (object->getContainerEntry().isFiled())
      mContainer.removeSceneObject(object);
   object->mSceneGraph = nullptr;
   // The lock belongs to the scene's windows: an object that left takes no
   // more of their events.
   if (object->mMouseLocked)
   {
      mMouseLockedObjects.removeMember(object);
      object->mMouseLocked = false;
   }
   if (isMember(object))
      Parent::removeMember(object);
   else if (k2dSceneObjectGroup* group = object->getObjectGroup(); group && group->getSceneGraph() == this)
      group->removeMember(object);
   if (object->isRegistered() && isRegistered())
      Con::callScriptMethod(object, 2, "onRemoveFromScene", idText());
}

void k2dSceneGraph::clearScene(bool deleteObjects)
{
   DeferredDestructionScope scope;
   while (mObjectCount != 0)
   {
      auto* object = static_cast<k2dSceneObject*>(mRingHead.processPrevious);
      removeFromScene(object);
      if (deleteObjects)
         object->safeDelete();
   }
}

void k2dSceneGraph::queueSafeDelete(k2dSceneObject* object)
{
   if (object->mSafeDeletePending)
      return;
   mDeleteQueue.pushBack(DeleteRequest{object->getId(), false});
   object->mSafeDeletePending = true;
   object->noteFilterChanged();
}

void k2dSceneGraph::processDeleteRequests(bool force)
{
   DeferredDestructionScope scope;
   // Each request is looked up again just before its callback and deletion:
   // an "onSafeDelete" may delete other objects of the batch.
   auto findObject = [](SimId id) { return dynamic_cast<k2dSceneObject*>(Sim::findObjectById(id)); };
   for (U32 i = 0; i < mDeleteQueue.count();)
   {
      k2dSceneObject* object = findObject(mDeleteQueue[i].id);
      if (!object)
      {
         mDeleteQueue[i] = mDeleteQueue.last();
         mDeleteQueue.popBack();
         continue;
      }
      mDeleteQueue[i].ready = force || object->mHaltWhenDeletePending;
      ++i;
   }
   if (mDeleteQueue.isEmpty())
      return;

   Vector<DeleteRequest> batch;
   for (U32 i = 0; i < mDeleteQueue.count();)
   {
      if (mDeleteQueue[i].ready)
      {
         batch.pushBack(mDeleteQueue[i]);
         mDeleteQueue[i] = mDeleteQueue.last();
         mDeleteQueue.popBack();
      }
      else
         ++i;
   }
   for (const DeleteRequest& request : batch)
   {
      k2dSceneObject* object = findObject(request.id);
      if (!object)
         continue;
      Con::callScriptMethod(this, 2, "onSafeDelete", object->idText());
      if (findObject(request.id) == object)
         object->deleteSelf();
   }
}

void k2dSceneGraph::setConstantForce(const Point2F& force, bool gravitic)
{
   mConstantForce = force;
   mConstantForceGravitic = gravitic;
   mConstantForceActive = !isZeroF32(force.lengthSquared());
}

k2dSceneObject* k2dSceneGraph::getSceneObject(U32 index) const
{
   if (index >= mObjectCount)
      return nullptr;
   const k2dProcessLink* link = mRingHead.processNext;
   while (index--)
      link = link->processNext;
   return static_cast<k2dSceneObject*>(const_cast<k2dProcessLink*>(link));
}

void k2dSceneGraph::getSceneObjectList(Vector<k2dSceneObject*>& objects) const
{
   // Sized once: growing a block at a time would copy a long list over and over.
   objects.setCount(mObjectCount);
   U32 index = 0;
   for (const k2dProcessLink* link = mRingHead.processNext; link != &mRingHead && index < mObjectCount;
        link = link->processNext)
      objects[index++] = static_cast<k2dSceneObject*>(const_cast<k2dProcessLink*>(link));
}

void k2dSceneGraph::takeRingSnapshot(std::vector<k2dSceneObject*>& objects) const
{
   objects.clear();
   for (const k2dProcessLink* link = mRingHead.processNext; link != &mRingHead; link = link->processNext)
      objects.push_back(static_cast<k2dSceneObject*>(const_cast<k2dProcessLink*>(link)));
}

void k2dSceneGraph::refreshRingSnapshot()
{
   if (mRingSnapshotTaken && mRingSnapshotEdits == k2dProcessLink::ringEdits())
      return;
   takeRingSnapshot(mRingSnapshot);
   mRingSnapshotEdits = k2dProcessLink::ringEdits();
   mRingSnapshotTaken = true;
}

bool k2dSceneGraph::isStillHere(k2dSceneObject* object) const
{
   return object->isRegistered() && object->getSceneGraph() == this;
}

bool k2dSceneGraph::passesUpdateTest(const k2dSceneObject* object)
{
   if (!object->mIntegratedOnce)
      return true;
   if (object->mSafeDeletePending)
      return !object->mHaltWhenDeletePending;
   const k2dSceneObject* parent = object->getMountParent();
   const bool ownedByParent = parent && object->mMountOwned;
   const bool enabled = object->isEnabled() || (ownedByParent && parent->isEnabled());
   const bool running = !object->mPaused || (ownedByParent && !parent->mPaused);
   return enabled && running;
}

namespace
{
// The tick's passes each walk every object, and objects are large and apart
// in memory: without being asked for ahead, each visit waits for its lines.
const size_t TickPrefetchDistance = 4;
// A pass that only reads a few fields of each object goes through them so
// fast that it asks further ahead.
const size_t LightPassPrefetchDistance = 16;
} // namespace

void k2dSceneGraph::prefetchForTick(const k2dSceneObject* object, bool whole)
{
   const char* bytes = reinterpret_cast<const char*>(object);
   if (whole)
   {
      for (size_t offset = 0; offset < sizeof(k2dSceneObject); offset += 64)
         __builtin_prefetch(bytes + offset);
      return;
   }
   // What every pass reads to decide whether the object takes part.
   __builtin_prefetch(bytes);
   __builtin_prefetch(bytes + 128);
   __builtin_prefetch(&object->mSceneGraph);
   __builtin_prefetch(&object->mIntegratedOnce);
}

template <class Visit>
void k2dSceneGraph::forEachIn(const std::vector<k2dSceneObject*>& snapshot, Visit visit, bool wholeObjects)
{
   const size_t count = snapshot.size();
   const size_t distance = wholeObjects ? TickPrefetchDistance : LightPassPrefetchDistance;
   for (size_t index = 0; index < count; ++index)
   {
      if (index + distance < count)
         prefetchForTick(snapshot[index + distance], wholeObjects);
      k2dSceneObject* object = snapshot[index];
      if (isStillHere(object))
         visit(object);
   }
}

void k2dSceneGraph::processTick()
{
   PROFILE_SCOPE(K2D_k2dSceneGraph_processTick);
   if (!isRegistered())
      return;
   DeferredDestructionScope scope;
   processDeleteRequests(false);
   if (mPaused)
      return;
   mSceneTime += TickSeconds;
   if (mObjectCount != 0)
   {
      ++mTickSerial;
      // One snapshot for the three passes: an object that joins during the
      // tick had its first integration from addToScene and waits for the
      // next tick; one that left is skipped by the passes still to come.
      std::vector<k2dSceneObject*> nestedSnapshot;
      std::vector<k2dSceneObject*>& snapshot = mWalkingSnapshot ? nestedSnapshot : mRingSnapshot;
      const bool outermost = !mWalkingSnapshot;
      mWalkingSnapshot = true;
      if (outermost)
         refreshRingSnapshot();
      else
         takeRingSnapshot(snapshot);
      {
         PROFILE_SCOPE(K2D_k2dSceneGraph_preIntegrate);
         forEachIn(snapshot, [this](k2dSceneObject* object) {
            if (passesUpdateTest(object))
               object->preIntegrate(mSceneTime, TickSeconds);
         });
      }
      {
         PROFILE_SCOPE(K2D_k2dSceneGraph_integrateObject);
         forEachIn(snapshot, [this](k2dSceneObject* object) {
               if (passesUpdateTest(object))
                  object->integrateObject(mSceneTime, TickSeconds);
            },
            true);
      }
      if (outermost)
         liftPressedObjects();
      {
         PROFILE_SCOPE(K2D_k2dSceneGraph_postIntegrate);
         forEachIn(snapshot, [this](k2dSceneObject* object) {
            if (passesUpdateTest(object))
               object->postIntegrate(mSceneTime, TickSeconds);
         });
      }
      if (outermost)
      {
         // A tick an "onUpdate" ran within the passes noted objects after
         // the lift: they are lifted before this tick ends.
         liftPressedObjects();
         mWalkingSnapshot = false;
      }
   }
   if (!isRegistered())
      return;
   mDebugStats.collisionHitPercentage =
      mDebugStats.potentialCollisions == 0
         ? 100.0f
         : 100.0f / F32(mDebugStats.potentialCollisions) * F32(mDebugStats.actualCollisions);
   mPeakBinRelocations = std::max(mPeakBinRelocations, mDebugStats.binRelocations);
   mPeakBinCollisions = std::max(mPeakBinCollisions, mDebugStats.binCollisions);
   {
      PROFILE_SCOPE(K2D_k2dSceneGraph_onUpdateSceneTick);
      Con::callScriptMethod(this, 1, "onUpdateSceneTick");
   }
   mPreviousDebugStats = mDebugStats;
   mDebugStats.clearCounters();
}

void k2dSceneGraph::notePressed(k2dSceneObject* object, const Point2F& down)
{
   // Only within a tick, which lifts what it noted before it ends: an
   // object joining the scene between ticks, say, is noted by none.
   if (object->mPressedQueued || down == Point2F() || !mWalkingSnapshot)
      return;
   if (mPressed.capacity() < mObjectCount)
      mPressed.reserve(mObjectCount);
   const Point2F& at = object->getPhysics().getPosition();
   object->mPressedQueued = true;
   mPressed.push_back({dotProduct(at, down), object});
   std::push_heap(mPressed.begin(), mPressed.end());
}

void k2dSceneGraph::liftPressedObjects()
{
   PROFILE_SCOPE(K2D_k2dSceneGraph_liftPressedObjects);
   // Objects pulled different ways each go by their own pull: the order is
   // then only roughly lowest first, and the bound on lifts still holds.
   U32 lifts = k2dContactTuning::LiftsPerPressedBody * U32(mPressed.size());
   while (!mPressed.empty())
   {
      std::pop_heap(mPressed.begin(), mPressed.end());
      k2dSceneObject* object = mPressed.back().object;
      mPressed.pop_back();
      object->mPressedQueued = false;
      if (lifts == 0 || !object->isStillIn(this))
         continue;
      // A pull an "onUpdate" stopped since the object was noted lifts it
      // no more.
      const Point2F down = object->pullDirection();
      if (down == Point2F())
         continue;
      --lifts;
      object->liftOutOfSupports(down);
   }
}

void k2dSceneGraph::interpolateTick(F32 fraction)
{
   PROFILE_SCOPE(K2D_k2dSceneGraph_interpolateTick);
   if (mPaused || !isRegistered())
      return;
   DeferredDestructionScope scope;
   std::vector<k2dSceneObject*> nestedSnapshot;
   std::vector<k2dSceneObject*>& snapshot = mWalkingSnapshot ? nestedSnapshot : mRingSnapshot;
   const bool outermost = !mWalkingSnapshot;
   mWalkingSnapshot = true;
   if (outermost)
      refreshRingSnapshot();
   else
      takeRingSnapshot(snapshot);
   forEachIn(snapshot, [fraction](k2dSceneObject* object) {
      if (object->isEnabled() && !object->mPaused && !object->mSafeDeletePending)
         object->interpolateTick(fraction);
   });
   if (outermost)
      mWalkingSnapshot = false;
}

k2dSceneObject* k2dSceneGraph::getGlobalTileMap() const
{
   return mGlobalTileMap.getAs<k2dSceneObject>();
}
