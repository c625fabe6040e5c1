// Script methods of scene object sets (and so of object groups): the block's
// centre, size, rotation, flips, group and layer.
#include "K2D/core/k2dSceneObjectSet.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dTextElements.h"

#include "math/mathScalar.h"

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setPositionX, void, 3, 3, "(x) Moves the set's centre across.")
{
   object->moveTo(Point2F(args.getFloat(0), object->getCentre().y));
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setPositionY, void, 3, 3, "(y) Moves the set's centre up or down.")
{
   object->moveTo(Point2F(object->getCentre().x, args.getFloat(0)));
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setWidth, void, 3, 3, "(width) Stretches the set's objects across.")
{
   object->resizeTo(Point2F(args.getFloat(0), object->getArea().extent.y));
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setHeight, void, 3, 3, "(height) Stretches the set's objects up and down.")
{
   object->resizeTo(Point2F(object->getArea().extent.x, args.getFloat(0)));
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setRotation, void, 3, 3,
                  "(degrees) Turns the set's objects about its centre to the rotation given.")
{
   object->rotateBy((args.getFloat(0) - object->getSetRotation()) * kPiF32 / 180.0f);
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setFlipX, void, 3, 3,
                  "(flip) Mirrors the set's objects across its centre; every call mirrors again.")
{
   object->flipX();
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setFlipY, void, 3, 3,
                  "(flip) Mirrors the set's objects up and down; every call mirrors again.")
{
   object->flipY();
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setGraphGroup, void, 3, 3, "(group) Puts every object in the graph group.")
{
   object->setGraphGroup(args.getInt(0));
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setLayer, void, 3, 3, "(layer) Puts every object on the layer.")
{
   object->setLayer(args.getInt(0));
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getPosition, const char*, 2, 2, "() The centre of the set's objects.")
{
   return formatPointResult(object->getCentre());
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getPositionX, F32, 2, 2, "() The x of the set's centre.")
{
   return object->getCentre().x;
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getPositionY, F32, 2, 2, "() The y of the set's centre.")
{
   return object->getCentre().y;
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getSize, const char*, 2, 2, "() The width and height of the set's objects.")
{
   return formatPointResult(object->getArea().extent);
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getWidth, F32, 2, 2, "() The width of the set's objects.")
{
   return object->getArea().extent.x;
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getHeight, F32, 2, 2, "() The height of the set's objects.")
{
   return object->getArea().extent.y;
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getRotation, F32, 2, 2,
                  "() The rotation of a set of one object, else the set's rotation since its members changed.")
{
   return object->getRotation();
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getFlipX, bool, 2, 2, "() Whether the set is mirrored across.")
{
   return object->getFlipX();
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getFlipY, bool, 2, 2, "() Whether the set is mirrored up and down.")
{
   return object->getFlipY();
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getGraphGroup, S32, 2, 2,
                  "() The graph group the set's objects share, 0 also when they differ.")
{
   return object->getGraphGroup();
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, getLayer, S32, 2, 2, "() The layer the set's objects share, 0 also when they differ.")
{
   return object->getLayer();
}
