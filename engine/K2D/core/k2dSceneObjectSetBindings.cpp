// Script methods of scene object sets (and so of object groups): the block's
// centre, size, rotation, flips, group and layer.
#include "K2D/core/k2dSceneObjectSet.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"

#include "math/mathScalar.h"

// Gives scripts the block operations of a scene object set as single values and pairs. Setters for
// one axis fill in the other from the set's present centre or extent, so setPositionX leaves y
// alone and setWidth passes the height on unchanged. The getters for position and size read the
// stored area without walking the objects, and so show the state at its last update.
K2D_SCRIPT_SETTER(k2dSceneObjectSet, setPositionX, F32, "(x) Moves the set's centre across.",
                  object->moveTo(Point2F(value, object->getCentre().y)))

K2D_SCRIPT_SETTER(k2dSceneObjectSet, setPositionY, F32, "(y) Moves the set's centre up or down.",
                  object->moveTo(Point2F(object->getCentre().x, value)))

K2D_SCRIPT_SETTER(k2dSceneObjectSet, setWidth, F32, "(width) Stretches the set's objects across.",
                  object->resizeTo(Point2F(value, object->getArea().extent.y)))

K2D_SCRIPT_SETTER(k2dSceneObjectSet, setHeight, F32, "(height) Stretches the set's objects up and down.",
                  object->resizeTo(Point2F(object->getArea().extent.x, value)))

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setRotation, void, 3, 3,
                  "(degrees) Turns the set's objects about its centre to the rotation given.")
{
   // The script gives an absolute angle while rotateBy takes a step in radians, so the rotation
   // already counted is taken off first. A set at 30 degrees asked for 90 turns by 60, about 1.047
   // radians; asking for 90 again turns it by 0.
   object->rotateBy((args.getFloat(0) - object->getSetRotation()) * kPiF32 / 180.0f);
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setFlipX, void, 3, 3,
                  "(flip) Mirrors the set's objects across its centre; every call mirrors again.")
{
   // The argument is required by the count but not read, so passing false mirrors as well. Two
   // calls put the objects back where they were.
   object->flipX();
}

K2D_SCRIPT_METHOD(k2dSceneObjectSet, setFlipY, void, 3, 3,
                  "(flip) Mirrors the set's objects up and down; every call mirrors again.")
{
   object->flipY();
}

// The value goes to the set, which skips it when it equals the one it holds and otherwise hands it
// to each object, where the 0-31 check is made. The matching getters walk the objects on each call
// and store what they find, so reading a group or layer can change what the next setter compares
// with.
K2D_SCRIPT_SETTER(k2dSceneObjectSet, setGraphGroup, S32, "(group) Puts every object in the graph group.",
                  object->setGraphGroup(value))

K2D_SCRIPT_SETTER(k2dSceneObjectSet, setLayer, S32, "(layer) Puts every object on the layer.", object->setLayer(value))

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getPosition, const char*, "() The centre of the set's objects.",
                  object->getCentre())

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getPositionX, F32, "() The x of the set's centre.", object->getCentre().x)

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getPositionY, F32, "() The y of the set's centre.", object->getCentre().y)

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getSize, const char*, "() The width and height of the set's objects.",
                  object->getArea().extent)

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getWidth, F32, "() The width of the set's objects.", object->getArea().extent.x)

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getHeight, F32, "() The height of the set's objects.", object->getArea().extent.y)

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getRotation, F32,
                  "() The rotation of a set of one object, else the set's rotation since its members changed.",
                  object->getRotation())

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getFlipX, bool, "() Whether the set is mirrored across.", object->getFlipX())

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getFlipY, bool, "() Whether the set is mirrored up and down.", object->getFlipY())

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getGraphGroup, S32,
                  "() The graph group the set's objects share, 0 also when they differ.",
                  object->getGraphGroup())

K2D_SCRIPT_GETTER(k2dSceneObjectSet, getLayer, S32, "() The layer the set's objects share, 0 also when they differ.",
                  object->getLayer())
