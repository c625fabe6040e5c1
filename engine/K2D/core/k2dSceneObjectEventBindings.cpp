// Script methods of the scene object's player-facing events: mouse events and
// the mouse lock, the timer, and a GUI control kept over the object.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneViewer.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"

#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/scriptBinding.h"

// The lock is membership of the scene's mouse-locked set, so an object in no scene keeps its state
// and an error is printed.
K2D_SCRIPT_SETTER(k2dSceneObject, setMouseLocked, bool,
                  "(locked) Takes every mouse event of the scene's windows while locked.",
                  object->setMouseLocked(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getMouseLocked, bool, "() Whether the object holds the mouse lock.",
                  object->getMouseLocked())

K2D_SCRIPT_SETTER(k2dSceneObject, setUseMouseEvents, bool, "(use) Whether scene windows send mouse events.",
                  object->setUseMouseEvents(value))

K2D_SCRIPT_GETTER(k2dSceneObject, getUseMouseEvents, bool, "() Whether scene windows send mouse events.",
                  object->getUseMouseEvents())

K2D_SCRIPT_SETTER(k2dSceneObject, setTimerOn, const char*, "(periodMs) Raises \"onTimer\" every period.",
                  object->setTimerOn(Sim::delayMilliseconds(value)))

K2D_SCRIPT_METHOD(k2dSceneObject, setTimerOff, void, 2, 2, "() Stops \"onTimer\".")
{
   // Harmless when no timer runs: the event id is then 0 and nothing is withdrawn.
   object->setTimerOff();
}

K2D_SCRIPT_METHOD(k2dSceneObject, attachGui, void, 4, 5,
                  "(guiControl, sceneWindow, [sizeControl = false]) Keeps the control over the object in the "
                  "window, sized to it or centred on it.")
{
   // Looked up as a plain SimObject because GuiControl's type is not included here; its class is
   // checked by name below.
   SimObject* control = args.findObject<SimObject>(0);
   // Found on the first call and kept for later ones.
   static const AbstractClassRep* controlClass = AbstractClassRep::findClassRep("GuiControl");
   // The order matters: the object and the class must both be known to exist before isInstanceOf
   // uses them.
   if (!control || !controlClass || !control->isInstanceOf(controlClass))
   {
      Con::printWarning("k2dSceneObject::attachGui() - Couldn't find GuiControl %s!", args.text(0));
      return;
   }
   SimObject* window = args.findObject<SimObject>(1);
   // dynamic_cast gives null for a null pointer as well as for another class, so an unknown name
   // and a wrong object get the same message.
   if (!dynamic_cast<k2dSceneViewer*>(window))
   {
      Con::printWarning("k2dSceneObject::attachGui() - Couldn't find k2dSceneWindow %s!", args.text(1));
      return;
   }
   // Reached only when both objects have passed, so a refused call leaves an earlier attachment in
   // place.
   object->attachGui(control, window, args.getBool(2, false));
}

K2D_SCRIPT_METHOD(k2dSceneObject, detachGui, void, 2, 2, "() Forgets the control kept over the object.")
{
   object->detachGui();
}
