// The scene window's mouse events for the scene objects under the pointer:
// enter and leave worked out against the objects of the previous event, and
// objects that locked the mouse taking every event. Their callbacks may
// delete objects, the scene or the window, so every walk goes over a
// snapshot and stops once the window or its scene is gone.
#include "K2D/window/k2dSceneWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"

#include <algorithm>

namespace
{
bool listed(const std::vector<SafeObjectPtr>& objects, SimObject* object)
{
   return std::any_of(objects.begin(), objects.end(), [&](const SafeObjectPtr& held) { return held.get() == object; });
}

// Still there to be told, and willing to hear.
bool takesMouseEvents(const SafeObjectPtr& held)
{
   auto* object = held.getAs<k2dSceneObject>();
   return object && object->isRegistered() && object->getUseMouseEvents();
}
} // namespace

void k2dSceneWindow::dispatchObjectMouseEvent(const char* name, const GuiEventInfo& event)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return;
   SafeObjectPtr sceneHeld(scene);
   const Point2F world = eventWorldPoint(event);
   auto tell = [&](const SafeObjectPtr& held, const char* callback) {
      if (auto* object = held.getAs<k2dSceneObject>())
         if (object->isRegistered())
            object->onMouseEvent(callback, event.modifier, world, event.mouseClickCount);
   };
   auto goneAway = [&] { return !isRegistered() || !sceneHeld.get() || !sceneHeld->isRegistered(); };

   // The locked objects first, each once, from a snapshot: their callbacks
   // may unlock them or delete them.
   SimSet& locked = scene->getMouseLockedSet();
   std::vector<SafeObjectPtr> lockedNow(locked.count());
   for (U32 i = 0; i < locked.count(); ++i)
      lockedNow[i] = locked.at(i);
   for (const SafeObjectPtr& held : lockedNow)
   {
      tell(held, name);
      if (goneAway())
         return;
   }

   std::vector<SafeObjectPtr> now;
   pickMouseObjects(*scene, world, false, now);
   if (now.empty())
   {
      leaveMouseOverObjects(event, world);
      return;
   }
   const std::vector<SafeObjectPtr> before = mMouseOver;
   for (const SafeObjectPtr& held : before)
      if (!listed(now, held.get()) && takesMouseEvents(held))
      {
         tell(held, "onMouseLeave");
         if (goneAway())
            return;
      }
   for (const SafeObjectPtr& held : now)
      if (!listed(before, held.get()) && takesMouseEvents(held))
      {
         tell(held, "onMouseEnter");
         if (goneAway())
            return;
      }
   for (const SafeObjectPtr& held : now)
      if (takesMouseEvents(held) && !listed(lockedNow, held.get()))
      {
         tell(held, name);
         if (goneAway())
            return;
      }

   // The callbacks may have changed the scene: what is under the point now.
   pickMouseObjects(*scene, world, true, mMouseOver);
}

void k2dSceneWindow::pickMouseObjects(k2dSceneGraph& scene, const Point2F& world, bool onlyListening,
                                      std::vector<SafeObjectPtr>& objects)
{
   objects.clear();
   scene.pickPoint(world, mMouseGroupFilter, mMouseLayerFilter, mMouseUseInvisible, nullptr);
   for (k2dSceneObject* object : scene.getPickResults())
      if (!onlyListening || object->getUseMouseEvents())
         objects.emplace_back(object);
   scene.clearPickLists();
}

void k2dSceneWindow::leaveMouseOverObjects(const GuiEventInfo& event, const Point2F& world)
{
   const std::vector<SafeObjectPtr> before = mMouseOver;
   mMouseOver.clear();
   for (const SafeObjectPtr& held : before)
   {
      if (!takesMouseEvents(held))
         continue;
      held.getAs<k2dSceneObject>()->onMouseEvent("onMouseLeave", event.modifier, world, event.mouseClickCount);
      if (!isRegistered())
         return;
   }
}

