// The input devices of the object model: InputManager, the group whose
// members are the devices, and InputDevice, one device read once per frame.
// DInputManager and DInputDevice keep the names of the "DirectInput" road,
// which on this platform is the joystick road: every joystick or gamepad the
// system offers is a polled device "joystick%d". Keyboard and mouse come
// through the window (the display connection), so no keyboard or mouse
// device is ever made here. The system's joysticks are held by RAII objects
// (platform/joysticks.h) from the moment they are opened.
#pragma once

#include "console/objects/simSet.h"
#include "platform/joysticks.h"

#include <memory>
#include <string>
#include <vector>

class InputDevice : public SimObject
{
public:
   InputDevice(U16 deviceType, U8 instance);

   // Posts what changed since the last read; false while not acquired.
   virtual bool readInput() = 0;

   U16 deviceType() const { return mDeviceType; }
   U8 instance() const { return mInstance; }
   // "joystick0", "joystick1", ...
   const char* deviceName() const { return mName; }

   bool isAcquired() const { return mAcquired; }
   virtual bool acquire();
   virtual void unacquire();

private:
   U16 mDeviceType;
   U8 mInstance;
   bool mAcquired;
   char mName[30];
};

class InputManager : public SimGroup
{
public:
   // The devices made, or all released.
   virtual bool enable() = 0;
   virtual void disable() = 0;
   // Every acquired device reads its input.
   virtual void process() = 0;
   bool isEnabled() const { return mEnabled; }

protected:
   bool mEnabled = false;
};

// A joystick or gamepad, read by polling: its axes, its first 32 buttons and
// its first two hats (points of view).
class DInputDevice : public InputDevice
{
public:
   struct Object
   {
      enum Kind
      {
         Axis,
         Button,
         Hat
      };
      Kind kind;
      // Its index among the joystick's axes, buttons or hats.
      S32 index;
      U16 objectType;
      U16 objectInstance;
   };

   DInputDevice(U8 instance, std::unique_ptr<Joystick> joystick);

   // Every axis moves at every read; buttons and points of view post their
   // changes, except at the very first read, which has nothing to compare.
   bool readInput() override;
   const std::vector<Object>& objects() const { return mObjects; }
   // The axis count and a letter for each axis, "2\tX\tY".
   std::string axisNames() const;

private:
   void postButton(const Object& object, bool down);
   void postPov(const Object& object, U8 previous, U8 current);
   void post(U16 objectType, U16 objectInstance, U8 action, F32 value);

   std::unique_ptr<Joystick> mJoystick;
   std::vector<Object> mObjects;
   // The state of each object at the last read (a button 0 or 1, a hat its
   // directions).
   std::vector<U8> mPrevious;
   bool mFirstRead;
};

// An axis value in -1..1 from the device's range.
F32 normaliseAxis(S32 value, S32 minimum, S32 maximum);

// The joystick road. Its joysticks are enumerated when it is enabled; a
// device kind is active when at least one device of that kind was acquired.
class DInputManager : public InputManager
{
public:
   ~DInputManager() override;

   bool enable() override;
   void disable() override;
   void process() override;

   // Acquires every device of the kind (or only the instance when it is not
   // negative); true when at least one was acquired. The kind's active flag
   // becomes the result.
   bool acquire(U16 deviceType, S32 instance = -1);
   // Releases every device of the kind; the kind is inactive afterwards.
   void unacquire(U16 deviceType);
   bool isKindActive(U16 deviceType) const;
   bool hasDevice(U16 deviceType) const;
   DInputDevice* findDevice(U16 deviceType, U8 instance) const;

private:
   // Every member is a joystick device.
   DInputDevice* device(U32 index) const { return static_cast<DInputDevice*>(at(index)); }
   void deleteDevices();
   // Null for other kinds.
   bool* activeFlag(U16 deviceType);

   std::unique_ptr<JoystickSystem> mJoysticks;
   bool mKeyboardActive = false;
   bool mMouseActive = false;
   bool mJoystickActive = false;
};
