// The input layer's start-up, enabling and activation, and the state the
// script functions report.
#include "input/inputLayer.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platform/platformVideo.h"

namespace
{
// Script preferences, bound for the whole run once a manager was enabled.
struct InputPreferences
{
   // Of the three kinds, the keyboard alone starts out allowed; mouse and joystick wait for a
   // script to set the bound variable or for enableKind.
   bool keyboardEnabled = true;
   bool mouseEnabled = false;
   bool joystickEnabled = false;
};
InputPreferences gPreferences;

void bindPreferences()
{
   Con::bindVariable("pref::Input::KeyboardEnabled", TypeBool, &gPreferences.keyboardEnabled);
   Con::bindVariable("pref::Input::MouseEnabled", TypeBool, &gPreferences.mouseEnabled);
   Con::bindVariable("pref::Input::JoystickEnabled", TypeBool, &gPreferences.joystickEnabled);
}

// Returned as a pointer so that a caller can read the flag and write it. Other kinds give null,
// which enableKind, disableKind and echoState do not test for: they must be passed one of these
// three.
bool* preferenceOf(U16 deviceType)
{
   switch (deviceType)
   {
   case InputDeviceType::Keyboard:
      return &gPreferences.keyboardEnabled;
   case InputDeviceType::Mouse:
      return &gPreferences.mouseEnabled;
   case InputDeviceType::Joystick:
      return &gPreferences.joystickEnabled;
   default:
      return nullptr;
   }
}

// Whatever is not the mouse reads as "joystick"; the script functions pass enableKind and
// disableKind these two kinds alone.
const char* kindText(U16 deviceType)
{
   return deviceType == InputDeviceType::Mouse ? "mouse" : "joystick";
}
} // namespace

InputLayer::~InputLayer() = default;

void InputLayer::init()
{
   Con::printNormal("Input Init:");
   // A second init first releases the devices of the manager it is about to replace.
   destroy();
   mDevicesActive = false;
   // With no earlier deactivation to remember, the first activation is limited by the preferences
   // alone.
   mKeyboardWasActive = mMouseWasActive = mJoystickWasActive = true;
   // SDL's joystick support starts wherever SDL runs (its virtual joystick
   // driver always does), so the road is reported enabled before the system
   // is asked; the joysticks are enumerated when first needed.
   mManager = std::make_unique<DInputManager>();
   // Set once the manager exists, because startIfPending uses mManager without a null test.
   mStartPending = true;
   bindPreferences();
   Con::printNormal("   DirectInput enabled.");
   Con::printNormal("%s", "");
}

void InputLayer::startIfPending() const
{
   if (!mStartPending)
      return;
   // Cleared before the attempt, so the start is tried once: after a failure the manager is gone
   // and later questions find null instead of trying again.
   mStartPending = false;
   if (!mManager->enable())
      mManager.reset();
}

void InputLayer::destroy()
{
   // Must not outlive the manager: left set, it would send the next question through a null
   // pointer in startIfPending.
   mStartPending = false;
   if (mManager && mManager->isEnabled())
      mManager->disable();
   mManager.reset();
   mDevicesActive = false;
}

DInputManager* InputLayer::manager() const
{
   startIfPending();
   return mManager.get();
}

bool InputLayer::enable()
{
   // The pending start is itself the enabling, and startIfPending also clears the flag and drops a
   // manager that fails. Once the start is over, a manager kept through disable() is enabled again
   // and stays in place whatever the result.
   if (mStartPending)
   {
      startIfPending();
      return mManager != nullptr;
   }
   return mManager && mManager->enable();
}

void InputLayer::disable()
{
   // A manager never enabled is already what disabling leaves.
   mStartPending = false;
   if (mManager)
      mManager->disable();
}

bool InputLayer::isEnabled() const
{
   startIfPending();
   return mManager && mManager->isEnabled();
}

void InputLayer::activateDevices()
{
   // Done ahead of the early return, so it happens on every call, even with the devices left off.
   Game->services().display().clearModifiers();
   // The order of the tests counts: isEnabled() runs a pending start, so while the variable is
   // false no joystick is enumerated here.
   if (!Con::readBoolVariable("$enableDirectInput", false) || !isEnabled() || mDevicesActive)
      return;
   Con::printNormal("Activating DirectInput...");
   // Set whatever the acquisitions below achieve: active means that acquiring is allowed, not that
   // a device is held.
   mDevicesActive = true;
   if (gPreferences.keyboardEnabled && mKeyboardWasActive)
      mManager->acquire(InputDeviceType::Keyboard, 0);
   // In a window the mouse is the window's.
   if (!Video::isFullScreen())
      mManager->unacquire(InputDeviceType::Mouse);
   else if (gPreferences.mouseEnabled && mMouseWasActive)
      mManager->acquire(InputDeviceType::Mouse);
   if (gPreferences.joystickEnabled && mJoystickWasActive)
      mManager->acquire(InputDeviceType::Joystick);
}

void InputLayer::deactivateDevices()
{
   // Active devices imply a started manager: nothing to start for this.
   if (!mDevicesActive || !isEnabled())
      return;
   // Recorded before the releases below, since unacquire makes each kind inactive and nothing
   // would be left for the next activation to restore.
   mKeyboardWasActive = mManager->isKindActive(InputDeviceType::Keyboard);
   mMouseWasActive = mManager->isKindActive(InputDeviceType::Mouse);
   mJoystickWasActive = mManager->isKindActive(InputDeviceType::Joystick);
   mManager->unacquire(InputDeviceType::Keyboard);
   mManager->unacquire(InputDeviceType::Mouse);
   mManager->unacquire(InputDeviceType::Joystick);
   mDevicesActive = false;
   Con::printNormal("DirectInput deactivated.");
}

void InputLayer::process()
{
   // Every frame asks: only active devices (a started manager) are read.
   if (mDevicesActive && isEnabled())
      mManager->process();
}

bool InputLayer::enableKind(U16 deviceType)
{
   if (!isEnabled())
      return false;
   bool& preference = *preferenceOf(deviceType);
   // The preference alone is not enough to return: it can be set while no device of the kind is
   // held, and then an acquisition is still due.
   if (preference && mManager->isKindActive(deviceType))
      return true;
   preference = true;
   // With the devices inactive the wish is just recorded and the result is true. With them active
   // the preference takes the result of acquire, so a failure switches it off again.
   if (mDevicesActive)
      preference = mManager->acquire(deviceType);
   if (preference)
      Con::printNormal("DirectInput %s enabled.", kindText(deviceType));
   else
      Con::printWarning("DirectInput %s failed to enable!", kindText(deviceType));
   return preference;
}

// Without an enabled manager the preference also stays as it was.
void InputLayer::disableKind(U16 deviceType)
{
   if (!isEnabled())
      return;
   mManager->unacquire(deviceType);
   *preferenceOf(deviceType) = false;
   Con::printNormal("DirectInput %s disabled.", kindText(deviceType));
}

bool InputLayer::activateKeyboard()
{
   if (isEnabled() && mDevicesActive && gPreferences.keyboardEnabled)
      mManager->acquire(InputDeviceType::Keyboard, 0);
   // Reached when the acquisition was skipped too, so the result is the kind's present state. The
   // null test is needed because isEnabled() may just have dropped a manager that failed to start.
   return mManager && mManager->isKindActive(InputDeviceType::Keyboard);
}

// The preference is left alone, so activateKeyboard can take the keyboard again.
void InputLayer::deactivateKeyboard()
{
   if (isEnabled() && mDevicesActive)
      mManager->unacquire(InputDeviceType::Keyboard);
}

void InputLayer::echoState() const
{
   // Even this question runs a pending start, so the first echo may enumerate the joysticks.
   if (isEnabled())
      Con::printNormal("DirectInput is enabled %s.", mDevicesActive ? "and active" : "but inactive");
   else
      Con::printNormal("DirectInput is not enabled.");
   const struct
   {
      const char* name;
      U16 deviceType;
   } kinds[] = {{"Keyboard", InputDeviceType::Keyboard},
                {"Mouse", InputDeviceType::Mouse},
                {"Joystick", InputDeviceType::Joystick}};
   for (const auto& kind : kinds)
   {
      const bool active = mManager && mManager->isKindActive(kind.deviceType);
      // The two words are independent: a joystick preference that is set with no device acquired
      // prints "- Joystick is enabled and inactive."
      Con::printNormal("- %s is %sabled and %sactive.", kind.name, *preferenceOf(kind.deviceType) ? "en" : "dis",
                  active ? "" : "in");
   }
}
