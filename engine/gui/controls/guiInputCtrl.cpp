// The input capture control: mouse lock and focus while awake, and the
// "onInputEvent" reports made from the action maps' device and key names.
#include "gui/controls/guiInputCtrl.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "gui/core/guiControlProfile.h"
#include "input/actionMap.h"
#include "platform/keyCodes.h"
#include "platform/platformEvent.h"

#include <string>

// Captures input while awake and hands it to script as names. Waking locks the mouse and takes the
// keyboard focus, sleeping gives both back, and in between onInputEvent turns events into
// "onInputEvent" calls whose last argument is "1" for a press and "0" for a modifier's release.
// Its return value tells the caller whether the event was taken.
DEFINE_SCRIPT_CLASS(GuiInputCtrl);

bool GuiInputCtrl::onWake()
{
   // The fallback profile is set before the parent wakes, so that the parent's wake already sees
   // it.
   if (!mProfile)
      if (auto* profile = dynamic_cast<GuiControlProfile*>(Sim::lookupObject("GuiInputCtrlProfile")))
         setProfile(profile);
   if (!Parent::onWake())
      return false;
   lockMouse();
   setFirstResponder();
   return true;
}

void GuiInputCtrl::onSleep()
{
   Parent::onSleep();
   unlockMouse();
   clearFirstResponder();
}

bool GuiInputCtrl::onInputEvent(const InputEvent& event)
{
   // Relies on the modifier key codes forming one unbroken run from LeftControl to RightShift.
   const bool modifierKey = event.objInst >= KeyCode::LeftControl && event.objInst <= KeyCode::RightShift;
   const bool pressable = event.objType == InputObjectType::Button || event.objType == InputObjectType::Pov ||
                          event.objType == InputObjectType::Key;
   // Modifiers are left out here and reported on release, so holding Shift to press another key
   // doesn't report Shift first.
   if (event.action == InputAction::Make && pressable && !modifierKey)
   {
      std::string device;
      if (!ActionMap::getDeviceName(event.deviceType, event.deviceInst, device))
         return false;
      // The description lives in a result text: copied before the script runs.
      const std::string description = ActionMap::describeInputEvent(event);
      if (isMethod("onInputEvent"))
         Con::callScriptMethod(this, 4, "onInputEvent", device.c_str(), description.c_str(), "1");
      // The press counts as taken even when the script defines no handler.
      return true;
   }
   if (event.action == InputAction::Break && event.objType == InputObjectType::Key && modifierKey)
   {
      std::string name;
      if (ActionMap::getKeyString(event.objInst, name) && isMethod("onInputEvent"))
         Con::callScriptMethod(this, 4, "onInputEvent", "keyboard", name.c_str(), "0");
      return true;
   }
   // Anything else, such as the release of an ordinary key, is left for others to handle.
   return false;
}
