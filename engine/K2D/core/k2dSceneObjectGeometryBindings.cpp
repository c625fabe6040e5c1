// Script methods of the scene object's geometry one value at a time: single
// coordinates of position, size and sort point, the corners of its area, and
// points carried between the world and the object's unit space.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"

namespace
{
// Stands behind setPositionX and setPositionY. Besides storing the position, setPosition resets
// the interpolation and moves mounted children, so a coordinate set from script acts as a jump and
// not as a glide.
void placeAt(k2dSceneObject* object, const Point2F& position)
{
   // This has to come first: updateSpatialConfig builds the world box from the position held in
   // the physics, and in the other order the object would stay filed under its old place.
   object->setPosition(position);
   // With true the mount nodes are recalculated as well. The boxes are rebuilt only while the
   // object is enabled and in a scene.
   object->updateSpatialConfig(true);
}

// The size with one dimension replaced; refresh rebuilds the caches at once
// instead of at the next tick.
void resize(k2dSceneObject* object, const Point2F& size, bool refresh)
{
   // Without a refresh, the new size can be read back at once while the world clip still has the
   // old extent.
   object->setSize(size);
   if (refresh)
      object->updateSpatialConfig(true);
}
} // namespace

// The other coordinate is read back at the moment of the call. For an object at (3, 4),
// setPositionX(10) places it at (10, 4).
K2D_SCRIPT_SETTER(k2dSceneObject, setPositionX, F32, "(x) Moves the object across, keeping its y.",
                  placeAt(object, Point2F(value, object->getPhysics().getPosition().y)))

K2D_SCRIPT_SETTER(k2dSceneObject, setPositionY, F32, "(y) Moves the object up or down, keeping its x.",
                  placeAt(object, Point2F(object->getPhysics().getPosition().x, value)))

K2D_SCRIPT_GETTER(k2dSceneObject, getPositionX, F32, "() The object's x.", object->getPhysics().getPosition().x)

K2D_SCRIPT_GETTER(k2dSceneObject, getPositionY, F32, "() The object's y.", object->getPhysics().getPosition().y)

K2D_SCRIPT_GETTER(k2dSceneObject, getAreaMin, const char*, "() The top-left corner of its world clip.",
                  object->worldClipBounds().point)

K2D_SCRIPT_METHOD(k2dSceneObject, getAreaMax, const char*, 2, 2, "() The bottom-right corner of its world clip.")
{
   // The clip is a corner and an extent, so the opposite corner is their sum: point (2, 3) with
   // extent (4, 5) gives (6, 8).
   const RectF clip = object->worldClipBounds();
   return formatPointResult(clip.point + clip.extent);
}

// Flipping reorders the corners of the local box but keeps the same four points, so it leaves the
// clip unchanged.
K2D_SCRIPT_GETTER(k2dSceneObject, getFlipX, bool, "() Whether it is mirrored left to right.", object->getFlipX())

K2D_SCRIPT_GETTER(k2dSceneObject, getFlipY, bool, "() Whether it is mirrored top to bottom.", object->getFlipY())

K2D_SCRIPT_METHOD(k2dSceneObject, setSortPoint, void, 3, 4,
                  "(\"x y\" | x, y) The point in unit space the layer sorting goes by.")
{
   // When the arguments can't be read, the sort point stays as it was.
   Point2F point;
   if (readOnlyPoint(args, "setSortPoint", point))
      object->setSortPoint(point);
}

// No spatial refresh follows, since the boxes and the clip aren't built from the sort point.
K2D_SCRIPT_SETTER(k2dSceneObject, setSortPointX, F32, "(x) The sort point's x, keeping its y.",
                  object->setSortPoint(Point2F(value, object->getSortPoint().y)))

K2D_SCRIPT_SETTER(k2dSceneObject, setSortPointY, F32, "(y) The sort point's y, keeping its x.",
                  object->setSortPoint(Point2F(object->getSortPoint().x, value)))

K2D_SCRIPT_GETTER(k2dSceneObject, getSortPoint, const char*, "() The sort point in unit space.", object->getSortPoint())

K2D_SCRIPT_GETTER(k2dSceneObject, getSortPointX, F32, "() The sort point's x.", object->getSortPoint().x)

K2D_SCRIPT_GETTER(k2dSceneObject, getSortPointY, F32, "() The sort point's y.", object->getSortPoint().y)

K2D_SCRIPT_SETTER(k2dSceneObject, setSizeX, F32,
                  "(width) The width, keeping the height; its area follows at the next tick.",
                  resize(object, Point2F(value, object->getPhysics().getSize().y), false))

K2D_SCRIPT_SETTER(k2dSceneObject, setSizeY, F32,
                  "(height) The height, keeping the width; its area follows at the next tick.",
                  resize(object, Point2F(object->getPhysics().getSize().x, value), false))

K2D_SCRIPT_SETTER(k2dSceneObject, setWidth, F32, "(width) The width, keeping the height.",
                  resize(object, Point2F(value, object->getPhysics().getSize().y), true))

K2D_SCRIPT_SETTER(k2dSceneObject, setHeight, F32, "(height) The height, keeping the width.",
                  resize(object, Point2F(object->getPhysics().getSize().x, value), true))

K2D_SCRIPT_GETTER(k2dSceneObject, getSizeX, F32, "() The width.", object->getPhysics().getSize().x)

K2D_SCRIPT_GETTER(k2dSceneObject, getSizeY, F32, "() The height.", object->getPhysics().getSize().y)

K2D_SCRIPT_GETTER(k2dSceneObject, getWidth, F32, "() The width.", object->getPhysics().getSize().x)

K2D_SCRIPT_GETTER(k2dSceneObject, getHeight, F32, "() The height.", object->getPhysics().getSize().y)

K2D_SCRIPT_METHOD(k2dSceneObject, getLocalPoint, const char*, 3, 4,
                  "(\"x y\" | x, y) The world point in the object's unit space, where its box spans -1 to 1.")
{
   Point2F world;
   // An empty string marks arguments that couldn't be read, which a script can tell apart from the
   // valid result "0 0".
   if (!readOnlyPoint(args, "getLocalPoint", world))
      return "";
   // For an unrotated object at (10, 10) with size (4, 2), the world point (12, 10) lies 2 from
   // the centre; divided by the half width of 2 this gives (1, 0).
   return formatPointResult(object->getLocalPoint(world));
}

// The counts 3 and 4 include two leading entries, as the 2, 2 of the methods without arguments
// shows, so one string or two numbers are accepted.
K2D_SCRIPT_METHOD(k2dSceneObject, getWorldPoint, const char*, 3, 4,
                  "(\"x y\" | x, y) The point of the object's unit space in the world.")
{
   Point2F local;
   if (!readOnlyPoint(args, "getWorldPoint", local))
      return "";
   // The reverse of getLocalPoint: with the same object at (10, 10) and size (4, 2), the unit
   // point (1, 0) comes back as (12, 10).
   return formatPointResult(object->getWorldPoint(local));
}
