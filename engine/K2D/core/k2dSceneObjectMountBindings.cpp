// Script methods of link points and mounting.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"

#include "console/console.h"

namespace
{
// The settings after the parent and its link point: force, trackRotation,
// sendToMount, owned, inheritAttributes.
struct MountSettings
{
   // readMountSettings fills these by position, so the order of the fields must match the order of
   // the script arguments.
   F32 force;
   bool trackRotation;
   bool sendToMount;
   bool owned;
   bool inheritAttributes;
};

// The index first is that of the force; the four flags follow it directly and count as true when
// left out.
MountSettings readMountSettings(const ScriptArgs& args, S32 first)
{
   return MountSettings{args.getFloat(first), args.getBool(first + 1, true), args.getBool(first + 2, true),
                        args.getBool(first + 3, true), args.getBool(first + 4, true)};
}

// Callers make sure that the child is registered; the parent is checked here because it may not
// be.
void refreshBoth(k2dSceneObject* child, k2dSceneObject* parent)
{
   child->updateSpatialConfig(true);
   if (parent->isRegistered())
      parent->updateSpatialConfig(true);
}
} // namespace

// The argument limits include two places ahead of the script's own arguments, so 10 leaves room
// for eight: the object, x, y and five settings.
K2D_SCRIPT_METHOD(k2dSceneObject, mount, S32, 3, 10,
                  "(object, [\"x y\" | x, y], [force = 0], [trackRotation = true], [sendToMount = true],"
                  " [owned = true], [inheritAttributes = true]) Mounts on the object at that offset; the link"
                  " id, or -1.")
{
   auto* parent = args.findObject<k2dSceneObject>(0);
   if (!parent)
   {
      Con::printWarning("k2dSceneObject::mount() - Couldn't find/Invalid object '%s'.", args.text(0));
      return -1;
   }
   Point2F offset(0, 0);
   S32 consumed = 0;
   // The offset may take one argument or two, and consumed tells where the settings start. In
   // mount(obj, "1 0", 5) the force is argument 2, in mount(obj, 1, 0, 5) it is argument 3.
   // Without an offset the centre is used.
   if (args.has(1) && !readPointArgument(args, 1, "mount", offset, consumed))
      return -1;
   // The general limit of eight suits the x, y form only. With the offset in one string at most
   // seven are allowed, and this check refuses the eighth.
   if (args.count() > 1 + consumed + 5)
   {
      Con::printWarning("k2dSceneObject::mount() - Invalid number of parameters!");
      return -1;
   }
   const MountSettings settings = readMountSettings(args, 1 + consumed);
   const S32 linkId = object->mount(parent, offset, settings.force, settings.trackRotation, settings.sendToMount,
                                    settings.owned, settings.inheritAttributes);
   // Both objects are refreshed only after a mount that worked; a failed one has already returned
   // -1 with its warning.
   if (linkId >= 0 && object->isRegistered())
      refreshBoth(object, parent);
   return linkId;
}

K2D_SCRIPT_METHOD(k2dSceneObject, mountToLinkpoint, S32, 3, 10,
                  "(object, [linkId = 0], [force = 0], [trackRotation = true], [sendToMount = true], [owned = true],"
                  " [inheritAttributes = true]) Mounts on one of the object's link points; the link id, or -1.")
{
   auto* parent = args.findObject<k2dSceneObject>(0);
   if (!parent)
   {
      Con::printWarning("k2dSceneObject::mountToLinkpoint() - Couldn't find/Invalid object '%s'.", args.text(0));
      return -1;
   }
   const S32 linkId = args.getInt(1);
   // mount makes the same check, but here the warning can also name the object as the script wrote
   // it.
   if (!parent->findLinkPoint(linkId))
   {
      Con::printWarning("k2dSceneObject::mountToLinkpoint() - Couldn't find linkpointID %d on object %s", linkId,
                        args.text(0));
      return -1;
   }
   // Returns before the settings are read, so a repeated call does not change force or flags; the
   // setters below do that. It also avoids a dismount, which could drop the point along with its
   // last reference.
   if (object->getMountParent() == parent && object->getMountLinkId() == linkId)
   {
      Con::printWarning("k2dSceneObject::mountToLinkpoint() - Already mounted to %s at linkpoint %d", args.text(0),
                        linkId);
      return linkId;
   }
   const MountSettings settings = readMountSettings(args, 2);
   const S32 result = object->mount(parent, linkId, settings.force, settings.trackRotation, settings.sendToMount,
                                    settings.owned, settings.inheritAttributes);
   if (result >= 0 && object->isRegistered())
      refreshBoth(object, parent);
   return result;
}

K2D_SCRIPT_METHOD(k2dSceneObject, dismount, bool, 2, 2, "() Lets go of the mount parent.")
{
   return object->dismount();
}

K2D_SCRIPT_GETTER(k2dSceneObject, getIsMounted, bool, "() Whether the object is mounted.", object->getIsMounted())

K2D_SCRIPT_METHOD(k2dSceneObject, getMountedParent, S32, 2, 2, "() The mount parent's id, 0 when none.")
{
   k2dSceneObject* parent = object->getMountParent();
   // Zero stands for no parent here, while the mount methods report failure with -1.
   return parent ? S32(parent->getId()) : 0;
}

K2D_SCRIPT_METHOD(k2dSceneObject, getMountForce, F32, 2, 2, "() The pull towards the link point; 0 when rigid.")
{
   // The force stays stored after a dismount, so the mounted state is asked first and an old value
   // is not reported.
   return object->getIsMounted() ? object->getMountForce() : 0.0f;
}

K2D_SCRIPT_METHOD(k2dSceneObject, setMountForce, void, 3, 3, "(force) The pull towards the link point; 0 is rigid.")
{
   // Ignored while unmounted: the next mount writes its own force over the stored one. The other
   // mount setters work the same way.
   if (object->getIsMounted())
      object->setMountForce(args.getFloat(0));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getMountTrackRotation, bool, 2, 2, "() Whether it turns with its parent.")
{
   return object->getIsMounted() && object->getMountTrackRotation();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setMountTrackRotation, void, 3, 3, "(status) Whether it turns with its parent.")
{
   // Tracking that is switched on later starts from the rotation the object had when it was
   // mounted, not from its present one.
   if (object->getIsMounted())
      object->setMountTrackRotation(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getMountOwned, bool, 2, 2, "() Whether it goes when its parent goes.")
{
   return object->getIsMounted() && object->getMountOwned();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setMountOwned, void, 3, 3, "(status) Whether it goes when its parent goes.")
{
   // Read when the parent goes, so the value set last before that moment decides whether this
   // object is deleted with it.
   if (object->getIsMounted())
      object->setMountOwned(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getMountInheritAttributes, bool, 2, 2,
                  "() Whether it takes its parent's enabled, visible, flip and paused states.")
{
   return object->getIsMounted() && object->getMountInheritAttributes();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setMountInheritAttributes, void, 3, 3,
                  "(status) Whether it takes its parent's enabled, visible, flip and paused states.")
{
   // Switching this off does not bring back the object's earlier states; it keeps what it last
   // took from its parent.
   if (object->getIsMounted())
      object->setMountInheritAttributes(args.getBool(0));
}

// The value is stored as a remainder of 360, so a script that sets 450 reads back 90.
K2D_SCRIPT_SETTER(k2dSceneObject, setMountRotation, F32,
                  "(degrees) Extra rotation of the link points and of what is mounted on them.",
                  object->setMountRotation(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getMountRotation, F32, "() The link points' extra rotation.",
                  object->getMountRotation())

K2D_SCRIPT_SETTER(k2dSceneObject, setAutoMountRotation, F32, "(degreesPerSecond) Turns the link points at that speed.",
                  object->setAutoMountRotation(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getAutoMountRotation, F32, "() How fast the link points turn.",
                  object->getAutoMountRotation())

K2D_SCRIPT_METHOD(k2dSceneObject, addLinkPoint, S32, 2, 4,
                  "([\"x y\" | x, y]) A link point at that offset in unit space (the centre by default); its id,"
                  " or -1.")
{
   // Without arguments the point lies at the centre. A second call for the same offset returns the
   // same id and adds a reference, to be given back by a removeLinkPoint of its own.
   Point2F offset(0, 0);
   if (args.count() != 0 && !readOnlyPoint(args, "addLinkPoint", offset))
      return -1;
   return object->addLinkPoint(offset);
}

K2D_SCRIPT_METHOD(k2dSceneObject, removeLinkPoint, void, 3, 3, "(linkId) Gives back one reference to the point.")
{
   // A point still used by a mounted object outlasts this call, since the mount holds its own
   // reference.
   object->removeLinkPoint(args.getInt(0));
}

K2D_SCRIPT_METHOD(k2dSceneObject, removeAllLinkPoints, void, 2, 2,
                  "() Drops every link point, dismounting what hangs on them.")
{
   // Goes past the references, unlike removeLinkPoint, so points that other holders still count on
   // go as well.
   object->removeAllLinkPoints();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setLinkPoint, void, 4, 5, "(linkId, \"x y\" | x, y) Moves a link point.")
{
   Point2F offset;
   S32 consumed = 0;
   if (!readPointArgument(args, 1, "setLinkPoint", offset, consumed))
      return;
   // Every argument must be used up: (2, "1 0") and (2, 1, 0) pass, while (2, "1 0", 5) is refused
   // and the point stays where it was.
   if (1 + consumed != args.count())
   {
      Con::printWarning("k2dSceneObject::setLinkPoint() - Invalid number of parameters!");
      return;
   }
   object->setLinkPoint(args.getInt(0), offset);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getLinkPoint, const char*, 3, 3, "(linkId) The link point's world position.")
{
   const k2dSceneObject::LinkPoint* point = object->findLinkPoint(args.getInt(0));
   // An unknown id gives the origin, which a script cannot tell from a point that really lies
   // there.
   return formatPointResult(point ? point->worldPosition : Point2F(0, 0));
}

K2D_SCRIPT_GETTER(k2dSceneObject, getLinkCount, S32, "() How many link points the object has.", object->getLinkCount())

K2D_SCRIPT_METHOD(k2dSceneObject, getAllLinkpointIDs, const char*, 2, 2, "() The ids of every link point.")
{
   // Ids come in the order of the list, which changes when a point is dropped, so a script should
   // not take them as sorted or as the order of creation.
   Vector<S32> ids;
   for (const k2dSceneObject::LinkPoint& point : object->getLinkPoints())
      ids.pushBack(point.id);
   return formatIdList(ids);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getAllMountedChildren, const char*, 2, 2,
                  "() The ids of the objects mounted on this one.")
{
   Vector<k2dSceneObject*> children;
   // Only children that still exist and still name this object as their parent are listed.
   object->getMountedChildren(children);
   return formatObjectIdList(children);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getChildrenOfLinkpoint, const char*, 3, 3,
                  "(linkId) The ids of the objects mounted on that link point.")
{
   Vector<k2dSceneObject*> children;
   // The filter fills gaps from the end, so these ids may come in another order than those of
   // getAllMountedChildren. An id without children gives an empty list.
   object->getChildrenOfLinkPoint(args.getInt(0), children);
   return formatObjectIdList(children);
}
