// Joysticks and gamepads as the system offers them: found when the system's
// support starts, opened one by one, and read by polling (the input layer
// turns their state into input events). Implemented by the platform (SDL's
// joysticks on Linux); what an implementation takes from the system it holds
// in RAII wrappers from the moment it exists.
#pragma once

#include "platform/types.h"

#include <memory>
#include <string>

// One open joystick; its state is what the last JoystickSystem::update read.
class Joystick
{
public:
   virtual ~Joystick() = default;
   virtual std::string name() const = 0;
   virtual S32 axisCount() const = 0;
   virtual S32 buttonCount() const = 0;
   virtual S32 hatCount() const = 0;
   // -32768 to 32767.
   virtual S32 axis(S32 index) const = 0;
   virtual bool button(S32 index) const = 0;
   // The held directions as HatUp | HatRight | HatDown | HatLeft.
   virtual U8 hat(S32 index) const = 0;

   enum : U8
   {
      HatUp = 0x01,
      HatRight = 0x02,
      HatDown = 0x04,
      HatLeft = 0x08
   };
   enum : S32
   {
      AxisMinimum = -32768,
      AxisMaximum = 32767
   };
};

class JoystickSystem
{
public:
   // The system's joystick support, started; null when it can't start.
   static std::unique_ptr<JoystickSystem> start();
   virtual ~JoystickSystem() = default;

   // The joysticks attached when it was last asked.
   virtual S32 count() = 0;
   // Null when the joystick can't be opened.
   virtual std::unique_ptr<Joystick> open(S32 index) = 0;
   // Reads the state of every open joystick.
   virtual void update() = 0;
};
