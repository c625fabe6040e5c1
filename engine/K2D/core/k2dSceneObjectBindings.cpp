// Script methods of the scene object.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dTextElements.h"
#include "component/behaviors/behaviorInstance.h"

#include "console/console.h"
#include "platform/platformString.h"

#include <cmath>


// Gives scripts their handle on a scene object: each body receives the target as object and the
// script's arguments as args, then forwards to the object or to its physics. The two numbers in a
// declaration bound the argument count including two leading entries, the method name and the
// object, so "3, 3" means exactly one argument, read as index 0. Setters that move, turn, resize
// or enable the object follow the change with updateSpatialConfig(true). Nothing is kept here
// between calls; all state lives in the object.
K2D_SCRIPT_METHOD(k2dSceneObject, addToScene, void, 3, 3, "(sceneGraph) Moves the object into that scene.")
{
   // Null covers both an unknown object and one that is not a k2dSceneGraph, so a single warning
   // serves both cases.
   if (auto* scene = args.findObject<k2dSceneGraph>(0))
      object->addToScene(scene);
   else
      Con::printWarning("k2dSceneObject::addToScene() - Couldn't find/Invalid object '%s'.", args.text(0));
}

K2D_SCRIPT_METHOD(k2dSceneObject, removeFromScene, void, 2, 2, "() Takes the object out of its scene.")
{
   if (!object->removeFromScene())
      Con::printWarning("k2dSceneObject::removeFromScene() - Object is not in Scene! (%s)", object->idText());
}

K2D_SCRIPT_METHOD(k2dSceneObject, getSceneGraph, S32, 2, 2, "() The id of the object's scene, 0 when none.")
{
   k2dSceneGraph* scene = object->getSceneGraph();
   // Scripts get an id rather than a pointer, and 0 for no scene, so the result can be tested
   // directly as a condition. getAttachedToPath and behavior follow the same convention.
   return scene ? S32(scene->getId()) : 0;
}

K2D_SCRIPT_METHOD(k2dSceneObject, safeDelete, void, 2, 2,
                  "() Deletes the object at the start of its scene's next tick, or at once outside a scene.")
{
   // Outside a scene the object is gone when this returns, so nothing may use it after this call.
   // Within a scene it lives on until the next tick; meanwhile castCollision and collidesWithin
   // pass over objects whose deletion is pending, while the tests of a step still find them.
   object->safeDelete();
}

K2D_SCRIPT_GETTER(k2dSceneObject, getIsChild, bool, "() Whether another object owns this one.", object->getIsChild())

K2D_SCRIPT_GETTER(k2dSceneObject, getPosition, const char*, "() The object's position.",
                  object->getPhysics().getPosition())

K2D_SCRIPT_GETTER(k2dSceneObject, getSize, const char*, "() The object's width and height.",
                  object->getPhysics().getSize())

K2D_SCRIPT_GETTER(k2dSceneObject, getMass, F32, "() The object's mass.", object->getPhysics().getMass())

K2D_SCRIPT_GETTER(k2dSceneObject, getInertialMoment, F32, "() The object's inertial moment.",
                  object->getPhysics().getInertialMoment())

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionDetection, const char*, "() The collision detection mode.",
                  k2dPhysics::collisionDetectionText(object->getPhysics().getCollisionDetection()))

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionResponse, const char*, "() The collision response mode.",
                  k2dPhysics::collisionResponseText(object->getPhysics().getCollisionResponse()))

K2D_SCRIPT_METHOD(k2dSceneObject, setPosition, void, 3, 4, "(\"x y\" | x, y) Places the object.")
{
   Point2F point;
   // A failed read leaves before the object is touched, so bad input never places it at a
   // half-read point.
   if (!readOnlyPoint(args, "setPosition", point))
      return;
   object->setPosition(point);
   // Has to come after setPosition, so that it works from the new place. The collision code makes
   // the same call, with false, before it gathers the colliders around an object.
   object->updateSpatialConfig(true);
}

// For drawing only: collision tests and responses work from getPosition, which can differ from
// this between ticks.
K2D_SCRIPT_GETTER(k2dSceneObject, getRenderPosition, const char*,
                  "() Where the object is drawn, between its last two ticks.",
                  object->getPhysics().getRenderPosition())

K2D_SCRIPT_METHOD(k2dSceneObject, setRotation, void, 3, 3, "(degrees) Turns the object.")
{
   object->setRotation(args.getFloat(0));
   object->updateSpatialConfig(true);
}

K2D_SCRIPT_GETTER(k2dSceneObject, getRotation, F32, "() The object's rotation in degrees.",
                  object->getPhysics().getRotation())

K2D_SCRIPT_GETTER(k2dSceneObject, getRenderRotation, F32, "() The rotation the object is drawn at.",
                  object->getPhysics().getRenderRotation())

K2D_SCRIPT_METHOD(k2dSceneObject, setSize, void, 3, 4, "(\"w h\" | size | w, h) Sizes the object.")
{
   Point2F size;
   if (!readPairOrSquare(args, "setSize", size))
      return;
   object->setSize(size);
   object->updateSpatialConfig(true);
}

K2D_SCRIPT_GETTER(k2dSceneObject, getLinearVelocity, const char*, "() The object's velocity.",
                  object->getPhysics().getLinearVelocity())

K2D_SCRIPT_SETTER(k2dSceneObject, setAngularVelocity, F32, "(degreesPerSecond) The object's spin.",
                  object->getPhysics().setAngularVelocity(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getAngularVelocity, F32, "() The object's spin in degrees per second.",
                  object->getPhysics().getAngularVelocity())

K2D_SCRIPT_SETTER(k2dSceneObject, setDamping, F32, "(damping) How fast the object slows down.",
                  object->setDamping(value))

K2D_SCRIPT_SETTER(k2dSceneObject, setMass, F32, "(mass) The object's mass.", object->getPhysics().setMass(value))

K2D_SCRIPT_SETTER(k2dSceneObject, setForwardMovementOnly, bool, "(status) Moves only the way it faces.",
                  object->getPhysics().setForwardMovementOnly(value))

K2D_SCRIPT_SETTER(k2dSceneObject, setForwardSpeed, F32, "(speed) Speed along the facing direction.",
                  object->setForwardSpeed(value))

K2D_SCRIPT_METHOD(k2dSceneObject, moveTo, void, 4, 9,
                  "(\"x y\" | x, y, speed, [autoStop = true], [callback = false], [snap = true], [margin = 0.1])"
                  " Moves towards the point at that speed.")
{
   Point2F target;
   S32 consumed = 0;
   // The point must be read first, since it sets consumed, the index of the speed. With "10 20" as
   // one text consumed is 1 and at most 6 arguments fit; with x and y apart it is 2 and at most 7
   // fit. The speed is required, the four after it are not.
   if (!readPointArgument(args, 0, "moveTo", target, consumed) || !args.has(consumed) ||
       args.count() > consumed + 5)
   {
      // While consumed is 0 no point was taken, so the trouble is not the number of parameters and
      // this message would mislead.
      if (consumed)
         Con::printWarning("k2dSceneObject::moveTo() - Invalid number of parameters!");
      return;
   }
   // For moveTo("10 20", 5, false) the speed is index 1 and autoStop index 2; callback, snap and
   // margin are absent and take their defaults.
   object->moveTo(target, args.getFloat(consumed), args.getBool(consumed + 1, true), args.getBool(consumed + 2),
                  args.getBool(consumed + 3, true), args.getFloat(consumed + 4, 0.1f));
}

K2D_SCRIPT_METHOD(k2dSceneObject, rotateTo, void, 4, 8,
                  "(degrees, angularSpeed, [autoStop = true], [callback = false], [snap = true], [margin = 0.1])"
                  " Turns towards the angle, the short way round.")
{
   // The sign of the speed is dropped: -90 turns at 90 and cannot be used to choose the direction.
   // The angle is always one argument, so the indices are fixed, unlike in moveTo.
   object->rotateTo(args.getFloat(0), std::fabs(args.getFloat(1)), args.getBool(2, true), args.getBool(3),
                    args.getBool(4, true), args.getFloat(5, 0.1f));
}

K2D_SCRIPT_SETTER(k2dSceneObject, setLifetime, F32, "(seconds) Safe-deleted when they have passed; 0 for ever.",
                  object->setLifetime(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getLifetime, F32, "() Seconds left to live.", object->getLifetime())

K2D_SCRIPT_METHOD(k2dSceneObject, enableUpdateCallback, void, 2, 2, "() Raises \"onUpdate\" after each tick.")
{
   object->setUpdateCallback(true);
}

K2D_SCRIPT_METHOD(k2dSceneObject, disableUpdateCallback, void, 2, 2, "() Stops \"onUpdate\".")
{
   object->setUpdateCallback(false);
}

K2D_SCRIPT_METHOD(k2dSceneObject, setWorldLimit, void, 3, 8,
                  "(mode, [\"x1 y1 x2 y2\" | \"x1 y1\", \"x2 y2\" | x1, y1, x2, y2], [callback = false])"
                  " The rectangle the object keeps to and how it reacts at its edges.")
{
   const S32 mode = k2dSceneObject::worldLimitFromText(args.text(0));
   // These two modes need no rectangle: any bounds or callback flag given with them is ignored,
   // and the object receives zeros and false.
   if (mode == k2dSceneObject::LimitOff || mode == k2dSceneObject::LimitInvalid)
   {
      object->setWorldLimit(mode, Point2F(0, 0), Point2F(0, 0), false);
      return;
   }
   if (args.count() == 1)
   {
      Con::printWarning("k2dSceneObject::setWorldLimit() - Must specify bounds with this limit mode!");
      return;
   }
   Point2F minimum, maximum;
   // Index of the optional callback flag, which depends on how many arguments the bounds took up
   // after the mode.
   S32 next = 0;
   // The number of elements in the text tells the forms apart. "-50 -40 50 40" is one argument of
   // four, giving minimum (-50, -40) and maximum (50, 40), with the flag at index 2.
   if (countTextElements(args.text(1)) == 4)
   {
      minimum = elementsToPoint2F(args.text(1), 0);
      maximum = elementsToPoint2F(args.text(1), 2);
      next = 2;
   }
   else if (countTextElements(args.text(1)) == 2 && countTextElements(args.text(2)) == 2)
   {
      minimum = elementsToPoint2F(args.text(1), 0);
      maximum = elementsToPoint2F(args.text(2), 0);
      next = 3;
   }
   else if (args.count() >= 5)
   {
      // Four separate numbers fill indices 1 to 4, hence the test for at least five arguments with
      // the mode, and the flag sits at 5.
      minimum = Point2F(args.getFloat(1), args.getFloat(2));
      maximum = Point2F(args.getFloat(3), args.getFloat(4));
      next = 5;
   }
   else
   {
      Con::printWarning("k2dSceneObject::setWorldLimit() - Invalid number of parameters!");
      return;
   }
   // The corners go on in the order given; they are not sorted here. A missing flag means no
   // callback.
   object->setWorldLimit(mode, minimum, maximum, args.getBool(next));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getWorldLimit, const char*, 2, 2,
                  "() \"mode minX minY maxX maxY callback\" of the world limit.")
{
   // The largest float takes 47 characters under "%f": a sign, 39 digits, the point and 6
   // decimals. With a space that makes 48 for each of the four numbers; the other 32 hold the
   // mode, the callback word and the terminator. A longer mode name or another field needs this
   // raised.
   const U32 size = 4 * 48 + 32;
   // The console provides this buffer for the result, so it is not freed here.
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%s %f %f %f %f %s", k2dSceneObject::worldLimitText(object->getWorldLimitMode()),
                F64(object->getWorldLimitMin().x), F64(object->getWorldLimitMin().y),
                F64(object->getWorldLimitMax().x), F64(object->getWorldLimitMax().y),
                object->getWorldLimitCallback() ? "true" : "false");
   return text;
}

K2D_SCRIPT_METHOD(k2dSceneObject, setDefaultWorldLimit, void, 2, 2,
                  "() A world limit 25 times the object's size around it, keeping the mode.")
{
   object->setDefaultWorldLimit();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setEnabled, void, 3, 3, "(enabled) A disabled object stays in its scene, untouched.")
{
   object->setEnabled(args.getBool(0));
   // This refresh is why setEnabled is a full method, where setVisible and setPaused make do with
   // the one-expression setter.
   object->updateSpatialConfig(true);
}

K2D_SCRIPT_SETTER(k2dSceneObject, setVisible, bool, "(visible) Whether the scene draws the object.",
                  object->setVisible(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getVisible, bool, "() Whether the scene draws the object.", object->getVisible())

K2D_SCRIPT_SETTER(k2dSceneObject, setPaused, bool, "(paused) Whether the scene leaves the object out of its ticks.",
                  object->setPaused(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getPaused, bool, "() Whether the scene leaves the object out of its ticks.",
                  object->getPaused())

K2D_SCRIPT_METHOD(k2dSceneObject, getAttachedToPath, S32, 2, 2, "() The id of the path the object follows, 0 when none.")
{
   SimObject* path = object->getAttachedToPath();
   return path ? S32(path->getId()) : 0;
}

K2D_SCRIPT_METHOD(k2dSceneObject, behavior, S32, 3, 3,
                  "(templateName) The id of the attached behavior made from that template, 0 when none.")
{
   // The search is by template name, not by the id of an instance; the id returned is that of the
   // instance.
   BehaviorInstance* instance = object->findBehaviorByName(args.text(0));
   return instance ? S32(instance->getId()) : 0;
}
