// Script methods of the scene graph, and the functions that choose the scene
// objects made by scripts join.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dSceneObjectGroup.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/core/k2dUtility.h"

#include "console/console.h"
#include "console/objects/simManager.h"

// Gives scripts their hold on a scene by turning text arguments into numbers, flags and objects,
// then calling the scene graph's own methods. Objects go back to the script as ids, with 0 for
// none. The argument limits count the function name, and for a method the object it is called on
// as well, so a limit of 3 allows one written argument, read at index 0. The two functions that
// begin and end a scene share k2dDefaultSceneGraph, while the methods work only on the scene they
// are called on.
SCRIPT_GROUP_BEGIN(k2dUtility, "K2D utility functions.");

SCRIPT_FUNCTION(k2dBeginScene, void, 1, 2, "([sceneGraph]) Objects registered outside a scene join this one.")
{
   auto* scene = dynamic_cast<k2dSceneGraph*>(Sim::lookupObject(args.text(0)));
   // The result is stored even when the lookup failed, so a wrong name leaves no default scene
   // rather than the previous one. Called without an argument, this does the same quietly, because
   // the warning needs a name to report.
   k2dDefaultSceneGraph = scene;
   if (!scene && args.has(0))
      Con::printWarning("k2dBeginScene() - Couldn't find/Invalid Scene-Graph Object '%s'.", args.text(0));
}

SCRIPT_FUNCTION(k2dEndScene, void, 1, 1, "() Objects registered outside a scene stay outside.")
{
   k2dDefaultSceneGraph = nullptr;
}

SCRIPT_GROUP_END(k2dUtility);

K2D_SCRIPT_METHOD(k2dSceneGraph, initialise, void, 6, 6,
                  "(binSize, binCount, useLayerSorting, lastInFrontSorting) Clears the scene and sets up its bins.")
{
   object->initialise(args.getFloat(0), args.getInt(1), args.getBool(2), args.getBool(3));
}

K2D_SCRIPT_METHOD(k2dSceneGraph, resizeContainerBins, void, 4, 4,
                  "(binSize, binCount) Files every object of the scene again under new bins.")
{
   object->resizeContainerBins(args.getFloat(0), args.getInt(1));
}

K2D_SCRIPT_METHOD(k2dSceneGraph, addToScene, void, 3, 3,
                  "(object) Adds the scene object, or the object group with all it holds, to the scene.")
{
   // The scene object is tried first and the group second. An id that fits neither leaves the
   // scene as it was.
   if (auto* sceneObject = args.findObject<k2dSceneObject>(0))
      object->addToScene(sceneObject, true);
   else if (auto* group = args.findObject<k2dSceneObjectGroup>(0))
      object->addGroupToScene(group);
   else
      Con::printWarning("k2dSceneGraph::addToScene - Couldn't find/Invalid object '%s'.", args.text(0));
}

K2D_SCRIPT_METHOD(k2dSceneGraph, removeFromScene, void, 3, 3,
                  "(object) Takes the scene object, or the object group with all it holds, out of the scene.")
{
   // A miss is silent here by default, unlike in addToScene: the warning appears only when the
   // script variable $pref::K2D::warnSceneOccupancy is true.
   if (auto* sceneObject = args.findObject<k2dSceneObject>(0))
      object->removeFromScene(sceneObject);
   else if (auto* group = args.findObject<k2dSceneObjectGroup>(0))
      object->removeGroupFromScene(group);
   else if (Con::readBoolVariable("$pref::K2D::warnSceneOccupancy", false))
      Con::printWarning("k2dSceneGraph::removeFromScene() - Couldn't find/Invalid object '%s'.", args.text(0));
}

K2D_SCRIPT_METHOD(k2dSceneGraph, clearScene, void, 2, 3,
                  "([deleteObjects = true]) Takes every object out of the scene, deleting them when asked.")
{
   // Leaving the argument out deletes the objects; a script that wants to keep them must pass
   // false.
   object->clearScene(args.getBool(0, true));
}

K2D_SCRIPT_METHOD(k2dSceneGraph, setConstantForce, void, 3, 4,
                  "(\"x y\" [, gravitic] | x, y) A force every object of the scene takes.")
{
   // The number of words in the first argument tells the two call forms apart. With ("0 10", true)
   // it is 2, so the second argument is the gravitic flag. With (0, 10) it is 1, so the second
   // argument is y and the flag becomes false, as the limit of two arguments leaves no room for
   // it. A single number such as (5) fits neither form and leaves the force unchanged.
   const U32 elements = countTextElements(args.text(0));
   if (elements == 2 && args.count() <= 2)
      object->setConstantForce(elementsToPoint2F(args.text(0), 0), args.getBool(1));
   else if (elements == 1 && args.count() >= 2)
      object->setConstantForce(Point2F(args.getFloat(0), args.getFloat(1)), false);
   else
      Con::printWarning("k2dSceneGraph::setConstantForce() - Invalid number of parameters!");
}

K2D_SCRIPT_METHOD(k2dSceneGraph, setConstantForcePolar, void, 4, 5,
                  "(angle, magnitude [, gravitic]) A force every object of the scene takes; angle 0 points up.")
{
   object->setConstantForce(k2dPolarVector(args.getFloat(0), args.getFloat(1)), args.getBool(2));
}

K2D_SCRIPT_GETTER(k2dSceneGraph, getConstantForce, const char*, "() The scene's constant force.",
                  object->getConstantForce())

K2D_SCRIPT_METHOD(k2dSceneGraph, stopConstantForce, void, 2, 2, "() Removes the scene's constant force.")
{
   // Clears the gravitic flag along with the force.
   object->setConstantForce(Point2F(0, 0), false);
}

K2D_SCRIPT_SETTER(k2dSceneGraph, setScenePause, bool, "(status) Stops or restarts the scene's time.",
                  object->setScenePause(value))

K2D_SCRIPT_GETTER(k2dSceneGraph, getScenePause, bool, "() Whether the scene's time stands still.",
                  object->getScenePause())

K2D_SCRIPT_GETTER(k2dSceneGraph, getSceneTime, F32, "() Seconds of scene time.", object->getSceneTime())

K2D_SCRIPT_GETTER(k2dSceneGraph, getSceneObjectCount, S32, "() The number of objects in the scene.",
                  object->getSceneObjectCount())

K2D_SCRIPT_METHOD(k2dSceneGraph, getSceneObject, S32, 3, 3, "(index) The id of the index-th object of the scene.")
{
   const S32 index = args.getInt(0);
   // The sign is tested before the cast, since -1 as a U32 would become 4294967295. An index past
   // the end is caught by the null test that follows.
   k2dSceneObject* found = index >= 0 ? object->getSceneObject(U32(index)) : nullptr;
   if (!found)
   {
      Con::printWarning("k2dSceneGraph::getSceneObject() - Cannot retrieve specified object index (%d)!", index);
      return 0;
   }
   return S32(found->getId());
}

K2D_SCRIPT_METHOD(k2dSceneGraph, getSceneObjectList, const char*, 2, 2, "() The ids of every object of the scene.")
{
   Vector<k2dSceneObject*> objects;
   object->getSceneObjectList(objects);
   return formatObjectIdList(objects);
}

K2D_SCRIPT_METHOD(k2dSceneGraph, setDebugOn, void, 3, 10,
                  "(\"mode ...\" | mode, mode, ...) Debug overlays 0-7 drawn on every object of the scene.")
{
   U32 modes;
   // The modes join those already on, one bit for each mode. With mode 0 on (mask 1), asking for
   // modes 1 and 3 adds 2 + 8 and gives 11. When the arguments can't be read, modes is not used
   // and the mask stays as it was.
   if (readBitListArgument(args, "k2dSceneGraph", "setDebugOn", "debug mode", 7, modes))
      object->setDebugMask(object->getDebugMask() | modes);
}

K2D_SCRIPT_METHOD(k2dSceneGraph, getDebugOn, bool, 3, 3, "(mode) Whether the scene draws the debug overlay.")
{
   // Masking with 31 keeps the shift within the width of a 32-bit value, beyond which C++ leaves
   // the result undefined. A mode out of range therefore wraps instead of failing: 33 reads bit 1.
   return (object->getDebugMask() >> (U32(args.getInt(0)) & 31)) & 1;
}

K2D_SCRIPT_METHOD(k2dSceneGraph, setDebugOff, void, 3, 10,
                  "(\"mode ...\" | mode, mode, ...) Debug overlays 0-7 the scene stops drawing.")
{
   U32 modes;
   // Clears only the named bits: mask 11 without mode 1 becomes 9, so modes 0 and 3 stay on.
   if (readBitListArgument(args, "k2dSceneGraph", "setDebugOff", "debug mode", 7, modes))
      object->setDebugMask(object->getDebugMask() & ~modes);
}

K2D_SCRIPT_METHOD(k2dSceneGraph, performPostInit, void, 2, 2,
                  "() After a level written as script was run: mounts its objects again.")
{
   object->performPostInit();
}

K2D_SCRIPT_METHOD(k2dSceneGraph, getGlobalTileMap, S32, 2, 2, "() The id of the scene's global tile map, 0 when none.")
{
   k2dSceneObject* tileMap = object->getGlobalTileMap();
   return tileMap ? S32(tileMap->getId()) : 0;
}

namespace
{
// The object and command of a draw-order method, with the method's own
// warnings; false when either is invalid.
bool readDrawOrderArguments(const ScriptArgs& args, const char* method, k2dSceneObject*& sceneObject, S32& command)
{
   // On failure command may still be unset, so callers must test the result before using either
   // output.
   sceneObject = args.findObject<k2dSceneObject>(0);
   if (!sceneObject)
   {
      Con::printWarning("k2dSceneGraph::%s - Couldn't find/Invalid object '%s'.", method, args.text(0));
      return false;
   }
   // A negative number means the word matched none of the four commands; 0 is a valid one.
   command = k2dSceneGraph::drawOrderFromText(args.text(1));
   if (command < 0)
   {
      Con::printWarning("k2dSceneGraph::%s - Invalid Draw-Order Command! '%s'.", method, args.text(1));
      return false;
   }
   return true;
}
} // namespace

K2D_SCRIPT_METHOD(k2dSceneGraph, setLayerDrawOrder, bool, 4, 4,
                  "(object, FRONT|BACK|FORWARD|BACKWARD) Moves the object in the draw order of its layer.")
{
   k2dSceneObject* sceneObject;
   S32 command;
   // The && keeps the unset variables from being read after a failed parse. False can also mean
   // that the object had nowhere to move, in which case no warning is printed.
   return readDrawOrderArguments(args, "setLayerDrawOrder", sceneObject, command) &&
          object->setLayerDrawOrder(sceneObject, command);
}

K2D_SCRIPT_METHOD(k2dSceneGraph, setSceneDrawOrder, bool, 4, 4,
                  "(object, FRONT|BACK|FORWARD|BACKWARD) Moves the object in the draw order of the scene, across "
                  "layers.")
{
   k2dSceneObject* sceneObject;
   S32 command;
   // Unlike the layer method, this one may change the object's layer.
   return readDrawOrderArguments(args, "setSceneDrawOrder", sceneObject, command) &&
          object->setSceneDrawOrder(sceneObject, command);
}
