// InputLayer: the engine's input services: the input manager made at platform
// start-up, its enabling and disabling with the window, the activation of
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
   void process() override;

   // The manager, while it exists (from start-up, when it could be enabled).
   DInputManager* manager() const { return mManager.get(); }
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
   std::unique_ptr<DInputManager> mManager;
   bool mDevicesActive = false;
   // The kinds active at the last deactivation, acquired again at the next
   // activation.
   bool mKeyboardWasActive = true;
   bool mMouseWasActive = true;
   bool mJoystickWasActive = true;
};
