// The scene's render: the objects a view shows, gathered from the container
// into one list per layer, each layer sorted by its mode and drawn from the
// back layer (31) to the front one (0), with the quad batches flushed so
// that batched drawing keeps the layer order.
#include "K2D/core/k2dSceneGraph.h"

#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "platform/glBinding.h"
#include "platform/profiler.h"

#include <algorithm>

void k2dSceneGraph::gatherForRender(k2dSceneObject* object, void* scene)
{
   static_cast<k2dSceneGraph*>(scene)->mRenderLayers[U32(object->getLayer()) & 31].push_back(object);
}

namespace
{
// Objects are large and the state one draw reads lies on several cache
// lines: those of an object a few places ahead are asked for early.
const size_t PrefetchDistance = 6;
} // namespace

void k2dSceneGraph::prefetchForRender(const k2dSceneObject* object)
{
   __builtin_prefetch(object);
   __builtin_prefetch(&object->mWorldClip);
   __builtin_prefetch(&object->mIntegratedOnce);
   __builtin_prefetch(&object->mAlwaysInScope);
   __builtin_prefetch(&object->mDebugMask);
   __builtin_prefetch(&object->mSceneGraph);
   __builtin_prefetch(&object->mBlendColor);
}

void k2dSceneGraph::sortRenderLayer(std::vector<k2dSceneObject*>& objects, S32 mode)
{
   // The keys are worked out once per object, into a list the sort walks
   // without reaching back into the objects.
   std::vector<RenderSortEntry>& entries = mRenderSortEntries;
   entries.clear();
   // Only the axis modes read the body and the sort point: an object's
   // lines not read are lines not waited for.
   const bool alongY = mode == SortYAxis || mode == SortNegativeYAxis;
   const bool alongX = mode == SortXAxis || mode == SortNegativeXAxis;
   for (k2dSceneObject* object : objects)
   {
      F32 key = 0;
      if (alongY || alongX)
      {
         const k2dPhysics& body = object->getPhysics();
         const Point2F& sortPoint = object->getSortPoint();
         key = alongY ? body.getPosition().y + sortPoint.y * body.getSize().y * 0.5f
                      : body.getPosition().x + sortPoint.x * body.getSize().x * 0.5f;
      }
      entries.push_back(RenderSortEntry{key, object->getSceneOrder(), object});
   }
   switch (mode)
   {
   case SortYAxis:
   case SortXAxis:
      std::sort(entries.begin(), entries.end(),
                [](const RenderSortEntry& a, const RenderSortEntry& b) { return a.key < b.key; });
      break;
   case SortNegativeYAxis:
   case SortNegativeXAxis:
      std::sort(entries.begin(), entries.end(),
                [](const RenderSortEntry& a, const RenderSortEntry& b) { return a.key > b.key; });
      break;
   default:
      std::sort(entries.begin(), entries.end(),
                [](const RenderSortEntry& a, const RenderSortEntry& b) { return a.order < b.order; });
      break;
   }
   for (size_t i = 0; i < entries.size(); ++i)
      objects[i] = entries[i].object;
}

void k2dSceneGraph::renderView(const RectF& view, U32 layerMask, U32 groupMask, k2dDebugStats& stats)
{
   PROFILE_SCOPE(K2D_k2dSceneGraph_renderView);
   if (!isRegistered())
      return;
   // The callback may delete this scene, the window drawing it or objects in
   // view: they stay readable until this scope closes, and the objects are
   // gathered only afterwards.
   DeferredDestructionScope scope;
   SimObject* window = mWindowBeingRendered.get();
   {
      PROFILE_SCOPE(K2D_k2dSceneGraph_onUpdateSceneScript);
      Con::callScriptMethod(this, 1, "onUpdateScene");
   }
   if (!isRegistered() || mWindowBeingRendered.get() != window)
      return;

   stats.potentialRenders = 0;
   stats.actualRenders = 0;
   stats.sortedObjects = 0;
   for (std::vector<k2dSceneObject*>& layer : mRenderLayers)
      layer.clear();
   const U32 found = mContainer.findObjects(view, layerMask, groupMask, false, false, gatherForRender, this);

   if (found != 0)
   {
      for (U32 layerIndex = LayerCount; layerIndex-- > 0;)
      {
         std::vector<k2dSceneObject*>& layer = mRenderLayers[layerIndex];
         if (layer.empty())
            continue;
         if (mUseLayerSorting && layer.size() > 1)
         {
            PROFILE_SCOPE(K2D_k2dSceneGraph_layerSorting);
            sortRenderLayer(layer, mLayerSortModes[layerIndex]);
            stats.sortedObjects += U32(layer.size());
         }
         const size_t count = layer.size();
         for (size_t index = 0; index < count; ++index)
         {
            k2dSceneObject* object = layer[index];
            if (index + PrefetchDistance < count)
               prefetchForRender(layer[index + PrefetchDistance]);
            ++stats.potentialRenders;
            if (!object->getIntegratedOnce())
               continue;
            RectF clip = view;
            if (!object->getAlwaysInScope())
            {
               if (!k2dRectsOverlap(object->getWorldClip(), view))
                  continue;
               clip.intersectWith(object->getWorldClip());
            }
            if (!object->drawsThroughQuadBatch())
               flushLayers();
            {
               PROFILE_SCOPE(K2D_k2dSceneGraph_renderObjects);
               object->renderObject(view, clip);
            }
            ++stats.actualRenders;
         }
         flushLayers();
      }
      glDisable(GL_BLEND);
      glColor4f(1, 1, 1, 1);
   }
   stats.renderHitPercentage =
      stats.potentialRenders == 0 ? 100.0f : 100.0f / F32(stats.potentialRenders) * F32(stats.actualRenders);
}
