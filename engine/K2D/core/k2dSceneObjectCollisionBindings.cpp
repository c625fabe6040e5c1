// Script methods of the collision casts: what an object would hit over a
// time without moving anything.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"

#include "console/console.h"
#include "platform/platformString.h"

K2D_SCRIPT_METHOD(k2dSceneObject, castCollision, const char*, 3, 3,
                  "(elapsed) \"id time x y normalX normalY\" of the first object hit within the time, with the "
                  "object's position then; \"\" when nothing is hit.")
{
   k2dCollisionStatus status;
   if (!object->castCollision(args.getFloat(0), status))
      return "";
   const Point2F& position = object->getPhysics().getPosition();
   const Point2F at = status.time > 0 ? position + object->getPhysics().getLinearVelocity() * status.time : position;
   auto* other = dynamic_cast<k2dSceneObject*>(status.destinationObject);
   // "%f" of the largest F32 takes 47 characters.
   const U32 size = 12 + 5 * 48 + 1;
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%d %f %f %f %f %f", other ? S32(other->getId()) : 0, double(status.time), double(at.x),
                double(at.y), double(status.normal.x), double(status.normal.y));
   return text;
}

K2D_SCRIPT_METHOD(k2dSceneObject, castCollisionList, const char*, 3, 3,
                  "(elapsed) The ids of every object hit within the time, earliest first.")
{
   if (!object->castCollisionList(args.getFloat(0)))
      return "";
   Vector<k2dSceneObject*> hits;
   for (const k2dCollisionStatus& status : object->getCollisionCandidates())
      hits.pushBack(dynamic_cast<k2dSceneObject*>(status.destinationObject));
   object->clearCollisionCandidates();
   return formatObjectIdList(hits);
}
