// Object groups joining and leaving a scene with everything they own.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectGroup.h"

#include "console/console.h"

bool k2dSceneGraph::listsThroughGroups(SimObject* object) const
{
   for (k2dSceneObjectGroup* group = k2dSceneObjectGroup::owningGroupOf(object); group;
        group = group->getParentGroup())
      if (isMember(group))
         return true;
   return false;
}

void k2dSceneGraph::addGroupToScene(k2dSceneObjectGroup* group)
{
   DeferredDestructionScope scope;
   if (k2dSceneGraph* previous = group->getSceneGraph())
      previous->removeGroupFromScene(group);
   group->setSceneGraph(this);
   if (!listsThroughGroups(group))
      Parent::addObject(group);
   // The members are taken from a snapshot: each joining raises script
   // callbacks, which may change the group.
   const Vector<SimObject*> members = group->members();
   for (SimObject* member : members)
   {
      if (!group->isMember(member))
         continue;
      // An object already here stays as it is: joining again would take it
      // out of the group, which is now in this scene, and off its mount.
      if (auto* object = dynamic_cast<k2dSceneObject*>(member))
      {
         if (object->getSceneGraph() != this)
            addToScene(object, true);
      }
      else if (auto* inner = dynamic_cast<k2dSceneObjectGroup*>(member); inner && inner->getParentGroup() == group)
         addGroupToScene(inner);
   }
}

void k2dSceneGraph::removeGroupFromScene(k2dSceneObjectGroup* group)
{
   if (group->getSceneGraph() != this)
   {
      Con::printWarning("k2dSceneGraph::removeFromScene() - Object '%s' is not in a SceneGraph!.", group->idText());
      return;
   }
   DeferredDestructionScope scope;
   group->setSceneGraph(nullptr);
   const Vector<SimObject*> members = group->members();
   for (SimObject* member : members)
   {
      if (!group->isMember(member))
         continue;
      if (auto* object = dynamic_cast<k2dSceneObject*>(member))
         removeFromScene(object);
      else if (auto* inner = dynamic_cast<k2dSceneObjectGroup*>(member); inner && inner->getParentGroup() == group)
         removeGroupFromScene(inner);
   }
   if (isMember(group))
      Parent::removeMember(group);
   else if (k2dSceneObjectGroup* parent = group->getParentGroup(); parent && parent->getSceneGraph() == this)
      parent->removeMember(group);
}
