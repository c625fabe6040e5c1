// The scene object written as script and read back: which fields it writes,
// its mount written as the pair of dynamic fields "mountToID" and "mountID"
// that the scene numbers and resolves after a level loads, and the seam of
// the binary stream block.
#include "K2D/core/k2dSceneObject.h"

#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

namespace
{
const char* const mountOnlyFields[] = {"mountOffset", "mountForce", "mountTrackRotation", "mountOwned",
                                       "mountInheritAttributes"};

S32 readDynamicInt(SimObject* object, const char* field)
{
   return parseInt(object->lookupFieldValue(StringTable::intern(field), nullptr));
}
} // namespace

bool k2dSceneObject::shouldWriteField(StringEntry fieldName, const char* value)
{
   if (!Parent::shouldWriteField(fieldName, value))
      return false;
   if (compareStringNoCase(fieldName, "scenegraph") == 0)
      return false;
   if (configurationHolds(fieldName, value))
      return false;
   if (!getIsMounted())
      for (const char* name : mountOnlyFields)
         if (compareStringNoCase(fieldName, name) == 0)
            return false;
   if (mPhysics.getAutoMassInertia() &&
       (compareStringNoCase(fieldName, "mass") == 0 || compareStringNoCase(fieldName, "inertia") == 0))
      return false;
   return true;
}

void k2dSceneObject::writeFieldAssignments(Stream& stream, U32 indent)
{
   if (k2dSceneObject* parent = getMountParent())
   {
      // Written as the rotation it had before it was mounted, which the
      // mount made after loading turns again.
      if (mMountTrackRotation)
         setRotation(mPhysics.getRotation() - parent->mMountRotation - parent->mPhysics.getRotation());
      assignFieldValue(StringTable::intern("mountToID"), nullptr,
                       parent->lookupFieldValue(StringTable::intern("mountID"), nullptr));
   }
   Parent::writeFieldAssignments(stream, indent);
}

void k2dSceneObject::performPostInit()
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene || !isRegistered())
      return;
   const S32 mountTo = readDynamicInt(this, "mountToID");
   if (mountTo == 0)
      return;
   Vector<k2dSceneObject*> objects;
   scene->getSceneObjectList(objects);
   for (k2dSceneObject* object : objects)
      if (object != this && readDynamicInt(object, "mountID") == mountTo)
         mount(object, mMountOffset, mMountForce, mMountTrackRotation, true, mMountOwned, mMountInheritAttributes);
}
