// InputLayer: the engine's input services: the input manager made at platform
// start-up (the system's joysticks enumerated the first time anything asks of
// the devices or a window activates, so a run that never does leaves the
// system's joystick support unstarted), its enabling and disabling with the
// window, the activation of
// the device kinds the preferences "$pref::Input::KeyboardEnabled",
// "MouseEnabled" and "JoystickEnabled" allow (only while "$enableDirectInput"
// is true), the frame's read, and what the script functions report about
// them.
#pragma once

#include "input/inputDevices.h"
#include "platform/inputServices.h"

#include <memory>

class InputLayer : public InputServices
{
public:
   ~InputLayer() override;

   void init() override;
   void destroy() override;
   bool enable() override;
   void disable() override;
   bool isEnabled() const override;
   void activateDevices() override;
   void deactivateDevices() override;
   bool devicesActive() const override { return mDevicesActive; }
   bool startPending() const override { return mStartPending; }
   void process() override;

   // The manager, while it exists (from start-up, when it could be enabled).
   DInputManager* manager() const;
   // Enables a kind (mouse or joystick): its preference set and, while the
   // devices are active, as many of its devices acquired as can be; false
   // when none was.
   bool enableKind(U16 deviceType);
   void disableKind(U16 deviceType);
   // The keyboard, when the devices are active and its preference allows.
   bool activateKeyboard();
   void deactivateKeyboard();
   // The console lines of echoInputState.
   void echoState() const;

private:
   // The manager's first enabling, left from start-up until something asks
   // of the devices: a failure then leaves no manager, as a failure at
   // start-up would have. Mutable because the questions are const.
   void startIfPending() const;

   mutable std::unique_ptr<DInputManager> mManager;
   mutable bool mStartPending = false;
   bool mDevicesActive = false;
   // The kinds active at the last deactivation, acquired again at the next
   // activation.
   bool mKeyboardWasActive = true;
   bool mMouseWasActive = true;
   bool mJoystickWasActive = true;
};
