// The scene object's player-facing events: mouse callbacks relayed by the
// scene's windows, the mouse lock, and the periodic timer that raises
// "onTimer".
#include "K2D/core/k2dSceneObject.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "platform/platformString.h"

// One run of an object's timer: it queues its successor before raising
// "onTimer", so the timer goes on until it is switched off.
class k2dSceneObjectTimerEvent : public SimEvent
{
public:
   explicit k2dSceneObjectTimerEvent(S32 periodMs) : mPeriodMs(periodMs) {}

   static U32 queue(SimObject* object, S32 periodMs)
   {
      // A period of 0 ms or less is due now, which the queue keeps for its
      // next advance: once per advance, never holding the clock.
      const SimTime time = periodMs > 0 ? Sim::currentTime() + SimTime(periodMs) : Sim::AtCurrentTime;
      return Sim::queueEvent(object, new k2dSceneObjectTimerEvent(periodMs), time);
   }

   void run(SimObject* destination) override
   {
      const U32 successor = queue(destination, mPeriodMs);
      if (auto* object = dynamic_cast<k2dSceneObject*>(destination))
         object->mTimerEvent = successor;
      Con::callScriptMethod(destination, 1, "onTimer");
   }

private:
   S32 mPeriodMs;
};

void k2dSceneObject::setTimerOn(S32 periodMs)
{
   setTimerOff();
   mTimerEvent = k2dSceneObjectTimerEvent::queue(this, periodMs);
}

void k2dSceneObject::setTimerOff()
{
   if (mTimerEvent != 0)
      Sim::withdrawEvent(mTimerEvent);
   mTimerEvent = 0;
}

void k2dSceneObject::onMouseEvent(const char* callback, U32 modifiers, const Point2F& world, U32 clickCount)
{
   // Each text is whole: a far world point takes more than 31 characters.
   char modifierText[16];
   char pointText[96];
   char clickText[16];
   formatString(modifierText, sizeof(modifierText), "%d", S32(modifiers));
   formatString(pointText, sizeof(pointText), "%f %f", F64(world.x), F64(world.y));
   formatString(clickText, sizeof(clickText), "%d", S32(clickCount));
   Con::callScriptMethod(this, 4, callback, modifierText, pointText, clickText);
}

bool k2dSceneObject::setMouseLocked(bool locked)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printError("k2dSceneObject::setMouseLocked - Object is not in a scenegraph!");
      return false;
   }
   if (locked != mMouseLocked)
   {
      if (locked)
         scene->getMouseLockedSet().addObject(this);
      else
         scene->getMouseLockedSet().removeMember(this);
   }
   mMouseLocked = locked;
   return true;
}
