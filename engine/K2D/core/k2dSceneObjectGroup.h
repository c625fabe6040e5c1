// k2dSceneObjectGroup: a set that also owns the membership of its objects
// within a scene. An object (or group) belongs to at most one group, a group
// to at most one scene and one parent group; adding a group to a scene adds
// all its objects, and a group carries what it takes into its scene.
#pragma once

#include "K2D/core/k2dSceneObjectSet.h"

class k2dSceneGraph;

class k2dSceneObjectGroup : public k2dSceneObjectSet
{
   DECLARE_SCRIPT_CLASS(k2dSceneObjectGroup, k2dSceneObjectSet);

public:
   bool onAdd() override;
   void onUnregister() override;
   void onWatchedDeleted(SimObject* object) override;
   // Numbers its objects through "mountID" (those without one) so that
   // mounts between them are written, then writes the set.
   void writeDeclaration(Stream& stream, U32 indent, U32 flags) override;

   // Refuses the group itself and a group it lies inside, with an error;
   // takes the object from its former group (or its scene's member list)
   // and carries it into this group's scene.
   void addObject(SimObject* object) override;
   // Only an object this group owns leaves it; it stays in its scene.
   void removeMember(SimObject* object) override;

   // Null when none, or when it was deleted.
   k2dSceneGraph* getSceneGraph() const;
   void setSceneGraph(k2dSceneGraph* scene);
   k2dSceneObjectGroup* getParentGroup() const;

   // The group a scene object or a group belongs to; null for anything else.
   static k2dSceneObjectGroup* owningGroupOf(SimObject* object);
   // The scene of a scene object or a group; null for anything else.
   static k2dSceneGraph* owningSceneOf(SimObject* object);
   // Whether this group lies inside group, through parent groups.
   bool isInside(const k2dSceneObjectGroup* group) const;

private:
   static void setOwningGroupOf(SimObject* object, k2dSceneObjectGroup* group);

   SafeObjectPtr mSceneGraph;
   SafeObjectPtr mParentGroup;
};
