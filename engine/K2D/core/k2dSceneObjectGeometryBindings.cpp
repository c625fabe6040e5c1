// Script methods of the scene object's geometry one value at a time: single
// coordinates of position, size and sort point, the corners of its area, and
// points carried between the world and the object's unit space.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dTextElements.h"

namespace
{
void placeAt(k2dSceneObject* object, const Point2F& position)
{
   object->setPosition(position);
   object->updateSpatialConfig(true);
}

// The size with one dimension replaced; refresh rebuilds the caches at once
// instead of at the next tick.
void resize(k2dSceneObject* object, const Point2F& size, bool refresh)
{
   object->setSize(size);
   if (refresh)
      object->updateSpatialConfig(true);
}
} // namespace

K2D_SCRIPT_METHOD(k2dSceneObject, setPositionX, void, 3, 3, "(x) Moves the object across, keeping its y.")
{
   placeAt(object, Point2F(args.getFloat(0), object->getPhysics().getPosition().y));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setPositionY, void, 3, 3, "(y) Moves the object up or down, keeping its x.")
{
   placeAt(object, Point2F(object->getPhysics().getPosition().x, args.getFloat(0)));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getPositionX, F32, 2, 2, "() The object's x.")
{
   return object->getPhysics().getPosition().x;
}

K2D_SCRIPT_METHOD(k2dSceneObject, getPositionY, F32, 2, 2, "() The object's y.")
{
   return object->getPhysics().getPosition().y;
}

K2D_SCRIPT_METHOD(k2dSceneObject, getAreaMin, const char*, 2, 2, "() The top-left corner of its world clip.")
{
   return formatPointResult(object->worldClipBounds().point);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getAreaMax, const char*, 2, 2, "() The bottom-right corner of its world clip.")
{
   const RectF clip = object->worldClipBounds();
   return formatPointResult(clip.point + clip.extent);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getFlipX, bool, 2, 2, "() Whether it is mirrored left to right.")
{
   return object->getFlipX();
}

K2D_SCRIPT_METHOD(k2dSceneObject, getFlipY, bool, 2, 2, "() Whether it is mirrored top to bottom.")
{
   return object->getFlipY();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setSortPoint, void, 3, 4,
                  "(\"x y\" | x, y) The point in unit space the layer sorting goes by.")
{
   Point2F point;
   if (readOnlyPoint(args, "setSortPoint", point))
      object->setSortPoint(point);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setSortPointX, void, 3, 3, "(x) The sort point's x, keeping its y.")
{
   object->setSortPoint(Point2F(args.getFloat(0), object->getSortPoint().y));
}

K2D_SCRIPT_METHOD(k2dSceneObject, setSortPointY, void, 3, 3, "(y) The sort point's y, keeping its x.")
{
   object->setSortPoint(Point2F(object->getSortPoint().x, args.getFloat(0)));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getSortPoint, const char*, 2, 2, "() The sort point in unit space.")
{
   return formatPointResult(object->getSortPoint());
}

K2D_SCRIPT_METHOD(k2dSceneObject, getSortPointX, F32, 2, 2, "() The sort point's x.")
{
   return object->getSortPoint().x;
}

K2D_SCRIPT_METHOD(k2dSceneObject, getSortPointY, F32, 2, 2, "() The sort point's y.")
{
   return object->getSortPoint().y;
}

K2D_SCRIPT_METHOD(k2dSceneObject, setSizeX, void, 3, 3,
                  "(width) The width, keeping the height; its area follows at the next tick.")
{
   resize(object, Point2F(args.getFloat(0), object->getPhysics().getSize().y), false);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setSizeY, void, 3, 3,
                  "(height) The height, keeping the width; its area follows at the next tick.")
{
   resize(object, Point2F(object->getPhysics().getSize().x, args.getFloat(0)), false);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setWidth, void, 3, 3, "(width) The width, keeping the height.")
{
   resize(object, Point2F(args.getFloat(0), object->getPhysics().getSize().y), true);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setHeight, void, 3, 3, "(height) The height, keeping the width.")
{
   resize(object, Point2F(object->getPhysics().getSize().x, args.getFloat(0)), true);
}

K2D_SCRIPT_METHOD(k2dSceneObject, getSizeX, F32, 2, 2, "() The width.")
{
   return object->getPhysics().getSize().x;
}

K2D_SCRIPT_METHOD(k2dSceneObject, getSizeY, F32, 2, 2, "() The height.")
{
   return object->getPhysics().getSize().y;
}

K2D_SCRIPT_METHOD(k2dSceneObject, getWidth, F32, 2, 2, "() The width.")
{
   return object->getPhysics().getSize().x;
}

K2D_SCRIPT_METHOD(k2dSceneObject, getHeight, F32, 2, 2, "() The height.")
{
   return object->getPhysics().getSize().y;
}

K2D_SCRIPT_METHOD(k2dSceneObject, getLocalPoint, const char*, 3, 4,
                  "(\"x y\" | x, y) The world point in the object's unit space, where its box spans -1 to 1.")
{
   Point2F world;
   if (!readOnlyPoint(args, "getLocalPoint", world))
      return "";
   return formatPointResult(object->getLocalPoint(world));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getWorldPoint, const char*, 3, 4,
                  "(\"x y\" | x, y) The point of the object's unit space in the world.")
{
   Point2F local;
   if (!readOnlyPoint(args, "getWorldPoint", local))
      return "";
   return formatPointResult(object->getWorldPoint(local));
}
