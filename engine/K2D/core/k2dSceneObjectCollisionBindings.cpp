// Script methods of the scene object's collisions: each direction of the
// active and physics flags, collisions against one other object, the
// detection and response modes and the circle, and the casts that tell what
// the object would hit over a time without moving anything.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"

#include "console/console.h"
#include "platform/platformString.h"

namespace
{
// A physics flag as collisions see it: false while physics is suppressed.
bool physicsInEffect(const k2dSceneObject* object, bool flag)
{
   // The stored flag is only masked here: a flag of true reads as false during suppression. The
   // two setters below pass this result back for the direction they do not set, so setting one
   // direction under suppression stores false for the other.
   return flag && !object->getPhysics().getPhysicsSuppress();
}

// The id of the object a collision was found with, 0 when it is no scene object.
S32 otherObjectId(const k2dCollisionStatus& status)
{
   // The cast gives null both for a null pointer and for an object of another kind, so either case
   // yields 0.
   auto* other = dynamic_cast<k2dSceneObject*>(status.destinationObject);
   return other ? S32(other->getId()) : 0;
}
} // namespace

// The counts in these declarations include two entries ahead of the script's own arguments: 3, 3
// means exactly one argument, read as index 0.
K2D_SCRIPT_METHOD(k2dSceneObject, castCollision, const char*, 3, 3,
                  "(elapsed) \"id time x y normalX normalY\" of the first object hit within the time, with the "
                  "object's position then; \"\" when nothing is hit.")
{
   k2dCollisionStatus status;
   if (!object->castCollision(args.getFloat(0), status))
      return "";
   const Point2F& position = object->getPhysics().getPosition();
   // The cast moves nothing, so the place of the hit is worked out from the current velocity:
   // position (10, 0), velocity (4, 0) and time 0.5 give (12, 0). A hit at time 0 reports the
   // current position.
   const Point2F at = status.time > 0 ? position + object->getPhysics().getLinearVelocity() * status.time : position;
   // "%f" of the largest F32 takes 47 characters.
   const U32 size = 12 + 5 * 48 + 1;
   // The text is read after the method returns, so it cannot sit in a local array.
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%d %f %f %f %f %f", otherObjectId(status), double(status.time), double(at.x),
                double(at.y), double(status.normal.x), double(status.normal.y));
   return text;
}

K2D_SCRIPT_METHOD(k2dSceneObject, castCollisionList, const char*, 3, 3,
                  "(elapsed) The ids of every object hit within the time, earliest first.")
{
   // Unlike castCollision, which fills one status, this cast leaves its hits in the object's
   // candidate list, where the loop below collects them.
   if (!object->castCollisionList(args.getFloat(0)))
      return "";
   Vector<S32> hits;
   for (const k2dCollisionStatus& status : object->getCollisionCandidates())
      hits.pushBack(otherObjectId(status));
   // The ids must be copied out before this, since the loop reads the very list that is emptied
   // here. Clearing it keeps the hits of this query from staying behind as candidates.
   object->clearCollisionCandidates();
   return formatIdList(hits);
}

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionActiveSend, bool,
                  "() Whether it looks for collisions; false while collisions are suppressed.",
                  object->sendsCollisions())

K2D_SCRIPT_METHOD(k2dSceneObject, getCollisionActiveReceive, bool, 2, 2,
                  "() Whether others can collide with it; false while collisions are suppressed.")
{
   return object->getCollisionActiveReceive() && !object->getCollisionSuppress();
}

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionPhysicsSend, void, 3, 3,
                  "(status) Whether its own collisions move it; receiving keeps what is in effect.")
{
   // setCollisionPhysics takes both directions at once, so the one not being set has to be read
   // and handed back.
   object->setCollisionPhysics(args.getBool(0), physicsInEffect(object, object->getCollisionPhysicsReceive()));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getCollisionPhysicsSend, bool, 2, 2,
                  "() Whether its own collisions move it; false while physics is suppressed.")
{
   return physicsInEffect(object, object->getCollisionPhysicsSend());
}

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionPhysicsReceive, void, 3, 3,
                  "(status) Whether others' collisions move it; sending keeps what is in effect.")
{
   object->setCollisionPhysics(physicsInEffect(object, object->getCollisionPhysicsSend()), args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dSceneObject, getCollisionPhysicsReceive, bool, 2, 2,
                  "() Whether others' collisions move it; false while physics is suppressed.")
{
   return physicsInEffect(object, object->getCollisionPhysicsReceive());
}

K2D_SCRIPT_METHOD(k2dSceneObject, setCollisionAgainst, void, 3, 4,
                  "(object, [clearMasks = false]) Collides with the object's layer and graph group, only those"
                  " when clearMasks.")
{
   // The lookup is for a scene object, so an id or name that leads to none ends in the warning
   // with the masks unchanged.
   auto* other = args.findObject<k2dSceneObject>(0);
   if (!other)
   {
      Con::printWarning("k2dSceneObject::setCollisionAgainst() - Couldn't find/Invalid object '%s'.", args.text(0));
      return;
   }
   const bool clearMasks = args.getBool(1);
   // With groups 0101 set and the other's mask 1000, the result is 1101, or 1000 alone with
   // clearMasks. Layers follow the same rule. Only this object's masks change; the other object's
   // stay as they are.
   const U32 groups = other->getGraphGroupMask() | (clearMasks ? 0 : object->getCollisionGroups());
   const U32 layers = other->getLayerMask() | (clearMasks ? 0 : object->getCollisionLayers());
   object->setCollisionMasks(groups, layers);
}

// In these setters "value" is the script's argument, already converted to the type named in the
// declaration; the mode setters take text and turn it into a mode first. All of them act on the
// object's physics, not on the scene object itself.
K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionCircleSuperscribed, bool,
                  "(status) Whether the collision circle encloses the box rather than fits inside it.",
                  object->getPhysics().setCollisionCircleSuperscribed(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionCircleSuperscribed, bool,
                  "() Whether the collision circle encloses the box.",
                  object->getPhysics().getCollisionCircleSuperscribed())

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionDetection, const char*,
                  "(mode) FULL, CIRCLE, POLYGON or CUSTOM: the shape collisions are found with.",
                  object->getPhysics().setCollisionDetection(k2dPhysics::collisionDetectionFromText(value)))

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionResponse, const char*, "(mode) How the object answers a collision.",
                  object->getPhysics().setCollisionResponse(k2dPhysics::collisionResponseFromText(value)))

K2D_SCRIPT_SETTER(k2dSceneObject, setCollisionMaxIterations, U32,
                  "(count) How many collisions it may handle in one step.",
                  object->getPhysics().setCollisionMaxIterations(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getCollisionMaxIterations, S32, "() How many collisions it may handle in one step.",
                  object->getPhysics().getCollisionMaxIterations())
