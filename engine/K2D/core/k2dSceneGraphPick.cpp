// The scene's picks: which objects lie under a point, along a segment, inside
// a rectangle or inside a circle, filtered by group and layer masks. The
// container finds the candidates; each object's own shape decides.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"

#include "console/console.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

namespace
{
// The step of the swept test that decides an area pick: short enough that
// the candidates' own velocities barely move them.
constexpr F32 AreaPickStep = 0.0033333334f;

void appendToLayer(k2dSceneObject* object, void* data)
{
   auto* layers = static_cast<std::vector<k2dSceneObject*>*>(data);
   layers[object->getLayer() & 31].push_back(object);
}

void appendToResults(k2dSceneObject* object, void* data)
{
   static_cast<std::vector<k2dSceneObject*>*>(data)->push_back(object);
}

RectF rectBetween(const Point2F& a, const Point2F& b)
{
   return RectF(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Whether the pick body, standing still, touches the candidate's shape.
bool pickBodyTouches(k2dPhysics& pickBody, k2dSceneObject* candidate)
{
   k2dCollisionStatus status;
   status.destinationPhysics = &candidate->getPhysics();
   return pickBody.calculateCollision(AreaPickStep, status);
}
} // namespace

bool k2dSceneObject::getIsPointInObject(const Point2F& point) const
{
   Point2F normal;
   F32 time = 0;
   return mPhysics.castLine(point, point, normal, time);
}

void k2dSceneGraph::clearPickLists()
{
   mPickResults.clear();
   for (std::vector<k2dSceneObject*>& layer : mPickLayers)
      layer.clear();
}

template <class Keep>
void k2dSceneGraph::collectPickLayers(Keep keep)
{
   for (std::vector<k2dSceneObject*>& layer : mPickLayers)
   {
      if (mUseLayerSorting && layer.size() > 1)
         std::stable_sort(layer.begin(), layer.end(), [](const k2dSceneObject* a, const k2dSceneObject* b) {
            return a->getSceneOrder() > b->getSceneOrder();
         });
      for (k2dSceneObject* candidate : layer)
         if (keep(candidate))
            mPickResults.push_back(candidate);
   }
}

U32 k2dSceneGraph::pickPoint(const Point2F& point, U32 groupMask, U32 layerMask, bool includeInvisible,
                             const k2dSceneObject* exclude)
{
   PROFILE_SCOPE(K2D_k2dSceneGraph_pickPoint);
   clearPickLists();
   mContainer.findObjectsAtPoint(point, layerMask, groupMask, includeInvisible, appendToLayer, mPickLayers,
                                 exclude);
   collectPickLayers([&point](k2dSceneObject* candidate) { return candidate->getIsPointInObject(point); });
   return U32(mPickResults.size());
}

bool k2dSceneGraph::pickLine(const Point2F& start, const Point2F& end, U32 groupMask, U32 layerMask,
                             bool includeInvisible, const k2dSceneObject* exclude)
{
   PROFILE_SCOPE(K2D_k2dSceneGraph_pickLine);
   clearPickLists();
   const bool found = mContainer.findObjectsOnLine(start, end, layerMask, groupMask, includeInvisible,
                                                   appendToResults, &mPickResults, exclude);
   // Particle collisions take the first result as the nearest hit.
   if (mPickResults.size() > 1)
      std::stable_sort(mPickResults.begin(), mPickResults.end(), [](const k2dSceneObject* a, const k2dSceneObject* b) {
         return a->getContainerEntry().lineHitTime < b->getContainerEntry().lineHitTime;
      });
   return found;
}

U32 k2dSceneGraph::pickRect(const Point2F& cornerA, const Point2F& cornerB, U32 groupMask, U32 layerMask,
                            bool includeInvisible, const k2dSceneObject* exclude)
{
   PROFILE_SCOPE(K2D_k2dSceneGraph_pickRect);
   const RectF area = rectBetween(cornerA, cornerB);
   clearPickLists();
   mContainer.findObjectsInArea(area, layerMask, groupMask, includeInvisible, appendToLayer, mPickLayers, exclude);
   k2dPhysics pickBody(nullptr);
   pickBody.setPosition(area.point + area.extent * 0.5f);
   pickBody.setSize(area.extent);
   collectPickLayers([&pickBody](k2dSceneObject* candidate) { return pickBodyTouches(pickBody, candidate); });
   return U32(mPickResults.size());
}

U32 k2dSceneGraph::pickRadius(const Point2F& centre, F32 radius, U32 groupMask, U32 layerMask,
                              bool includeInvisible, const k2dSceneObject* exclude)
{
   PROFILE_SCOPE(K2D_k2dSceneGraph_pickRadius);
   clearPickLists();
   if (!(radius > 0))
   {
      Con::printWarning("k2dSceneGraph::pickRadius() - Radius must be greater than zero! (%f)", double(radius));
      return 0;
   }
   const RectF area(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
   mContainer.findObjectsInArea(area, layerMask, groupMask, includeInvisible, appendToLayer, mPickLayers, exclude);
   k2dPhysics pickBody(nullptr);
   pickBody.setPosition(centre);
   pickBody.setSize(area.extent);
   pickBody.setCollisionDetection(k2dPhysics::DetectCircle);
   pickBody.setCollisionCircleSuperscribed(false);
   // The collision test finds no overlap for a circle that lies wholly
   // inside a polygon, away from its edges: a circle whose centre is in the
   // object touches it all the same.
   collectPickLayers([&pickBody, &centre](k2dSceneObject* candidate) {
      return pickBodyTouches(pickBody, candidate) || candidate->getIsPointInObject(centre);
   });
   return U32(mPickResults.size());
}
