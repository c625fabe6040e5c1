// The object group: which group owns each object and group, refusing cycles,
// carrying what it takes into its scene, and numbering its objects' mounts
// when it is written as script.
#include "K2D/core/k2dSceneObjectGroup.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

DEFINE_SCRIPT_CLASS(k2dSceneObjectGroup);

k2dSceneObjectGroup* k2dSceneObject::getObjectGroup() const
{
   return mObjectGroup.getAs<k2dSceneObjectGroup>();
}

// Sets the object's link to its group and leaves the group's member list alone. The group's
// addObject and removeMember change both together.
void k2dSceneObject::setObjectGroup(k2dSceneObjectGroup* group)
{
   mObjectGroup = group;
}

k2dSceneGraph* k2dSceneObjectGroup::getSceneGraph() const
{
   return mSceneGraph.getAs<k2dSceneGraph>();
}

// Records the link alone. Members keep their own scene links, so a caller that wants them in the
// scene has to carry them there itself.
void k2dSceneObjectGroup::setSceneGraph(k2dSceneGraph* scene)
{
   mSceneGraph = scene;
}

k2dSceneObjectGroup* k2dSceneObjectGroup::getParentGroup() const
{
   return mParentGroup.getAs<k2dSceneObjectGroup>();
}

// Ownership is read from the member's own link, not from a search of the lists. Something merely
// listed by a group, being neither scene object nor group, gives null.
k2dSceneObjectGroup* k2dSceneObjectGroup::owningGroupOf(SimObject* object)
{
   if (auto* sceneObject = dynamic_cast<k2dSceneObject*>(object))
      return sceneObject->getObjectGroup();
   if (auto* group = dynamic_cast<k2dSceneObjectGroup*>(object))
      return group->getParentGroup();
   return nullptr;
}

k2dSceneGraph* k2dSceneObjectGroup::owningSceneOf(SimObject* object)
{
   if (auto* sceneObject = dynamic_cast<k2dSceneObject*>(object))
      return sceneObject->getSceneGraph();
   if (auto* group = dynamic_cast<k2dSceneObjectGroup*>(object))
      return group->getSceneGraph();
   return nullptr;
}

// Changes the member's link and no list, so callers pair it with the matching list change. Objects
// of other kinds are ignored.
void k2dSceneObjectGroup::setOwningGroupOf(SimObject* object, k2dSceneObjectGroup* group)
{
   if (auto* sceneObject = dynamic_cast<k2dSceneObject*>(object))
      sceneObject->setObjectGroup(group);
   else if (auto* inner = dynamic_cast<k2dSceneObjectGroup*>(object))
      inner->mParentGroup = group;
}

bool k2dSceneObjectGroup::isInside(const k2dSceneObjectGroup* group) const
{
   // The walk starts at the parent, so a group doesn't count as inside itself. If A holds B and B
   // holds C, asking C about A visits B, then A. It ends because addObject refuses cycles.
   for (const k2dSceneObjectGroup* parent = getParentGroup(); parent; parent = parent->getParentGroup())
      if (parent == group)
         return true;
   return false;
}

bool k2dSceneObjectGroup::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Runs after the base class has accepted the group, so a failed registration raises no script
   // callback.
   Con::callScriptMethod(this, 1, "onAdd");
   return true;
}

void k2dSceneObjectGroup::onUnregister()
{
   DeferredDestructionScope scope;
   // The script hears of the removal first, while the members are still listed and linked. Parent
   // and scene are read afterwards, so changes made by the script count.
   Con::callScriptMethod(this, 1, "onRemove");
   // What the group owned stays where it lives: listed by the group's own
   // parent group, else by the group's scene.
   k2dSceneObjectGroup* parent = getParentGroup();
   k2dSceneGraph* scene = getSceneGraph();
   // The loop works on a copy, so changes to the member list during the handover can't disturb it.
   const Vector<SimObject*> members = mObjects;
   for (SimObject* member : members)
   {
      // Members that are only listed, or that belong to another group by now, need no new home.
      if (owningGroupOf(member) != this)
         continue;
      setOwningGroupOf(member, parent);
      // Calls the set's addObject directly: the link already names the parent, so the group's own
      // addObject would take the member for a duplicate and return without listing it.
      if (parent)
         parent->k2dSceneObjectSet::addObject(member);
      else if (scene && owningSceneOf(member) == scene)
         scene->SimSet::addObject(member);
   }
   Parent::onUnregister();
}

void k2dSceneObjectGroup::onWatchedDeleted(SimObject* object)
{
   // Bypasses the ownership test in the group's removeMember, so the entry goes whatever the
   // object's link says.
   k2dSceneObjectSet::removeMember(object);
}

void k2dSceneObjectGroup::addObject(SimObject* object)
{
   if (!object)
      return;
   if (object == this)
   {
      Con::printError("k2dSceneObjectGroup::addObject - (%d) can't add self!", S32(getId()));
      return;
   }
   auto* sceneObject = dynamic_cast<k2dSceneObject*>(object);
   auto* group = dynamic_cast<k2dSceneObjectGroup*>(object);
   // If B lies inside A, then adding A to B would close a ring, and the walk in isInside would no
   // longer end.
   if (group && isInside(group))
   {
      Con::printError("k2dSceneObjectGroup::addObject - (%d) can't add parent!", S32(group->getId()));
      return;
   }
   // Anything but scene objects and groups is only listed.
   if (!sceneObject && !group)
   {
      Parent::addObject(object);
      return;
   }
   // Adding a member a second time does nothing.
   if (owningGroupOf(object) == this)
      return;

   DeferredDestructionScope scope;
   // Noted before the move, to decide below whether the object changes scene. An object without a
   // group is listed by its scene directly, so SimSet's removal takes it off that list without
   // taking it out of the scene.
   k2dSceneGraph* previousScene = owningSceneOf(object);
   if (k2dSceneObjectGroup* former = owningGroupOf(object))
      former->removeMember(object);
   else if (previousScene)
      previousScene->SimSet::removeMember(object);
   setOwningGroupOf(object, this);
   Parent::addObject(object);

   k2dSceneGraph* scene = getSceneGraph();
   // A group without a scene leaves the object in the scene it had.
   if (!scene || scene == previousScene)
      return;
   if (sceneObject)
      scene->addToScene(sceneObject, true);
   else
      scene->addGroupToScene(group);
}

void k2dSceneObjectGroup::removeMember(SimObject* object)
{
   // This tells the kind of object, not who owns it. Anything else has no link to check and goes
   // straight to the base class.
   const bool owned = dynamic_cast<k2dSceneObject*>(object) || dynamic_cast<k2dSceneObjectGroup*>(object);
   if (owned)
   {
      if (owningGroupOf(object) != this)
         return;
      setOwningGroupOf(object, nullptr);
   }
   Parent::removeMember(object);
}

void k2dSceneObjectGroup::writeDeclaration(Stream& stream, U32 indent, U32 flags)
{
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   const StringEntry mountId = StringTable::intern("mountID");
   for (U32 i = 0; i < objects.count(); ++i)
   {
      // Tests the first character, so an empty field counts as having no number.
      if (objects[i]->lookupFieldValue(mountId, nullptr)[0])
         continue;
      char number[16];
      // The number is the position in the collected list, counting objects that already have one:
      // if the second of three holds 7, the result is 1, 7, 3. Sixteen characters hold the ten
      // digits of the largest U32.
      formatString(number, sizeof(number), "%u", i + 1);
      // The number stays on the object after writing, so a later write keeps it.
      objects[i]->assignFieldValue(mountId, nullptr, number);
   }
   Parent::writeDeclaration(stream, indent, flags);
}
