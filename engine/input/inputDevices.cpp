// The joystick devices: enumeration, acquisition, and the reads that turn
// their axes, buttons and points of view into input events.
#include "input/inputDevices.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"

namespace
{
// Axes past the sixth are sliders.
const U16 axisTypes[] = {InputObjectType::XAxis,  InputObjectType::YAxis,  InputObjectType::ZAxis,
                         InputObjectType::RXAxis, InputObjectType::RYAxis, InputObjectType::RZAxis};
// Matches the names button0 to button31 that bindings can use; further buttons are not read.
const S32 maxButtons = 32;
// The direction table has codes for two points of view, so a third would have none to post.
const S32 maxPovs = 2;

// Links one bit of a hat's state to the codes it posts: one for the first point of view, the other
// for the second.
struct PovDirectionBit
{
   U8 hatBit;
   U16 first;
   U16 second;
};

// In the order events are posted.
const PovDirectionBit povDirections[] = {
   {Joystick::HatUp, PovDirection::Up, PovDirection::SecondUp},
   {Joystick::HatDown, PovDirection::Down, PovDirection::SecondDown},
   {Joystick::HatLeft, PovDirection::Left, PovDirection::SecondLeft},
   {Joystick::HatRight, PovDirection::Right, PovDirection::SecondRight},
};

char axisLetter(U16 objectType)
{
   switch (objectType)
   {
   case InputObjectType::XAxis:
      return 'X';
   case InputObjectType::YAxis:
      return 'Y';
   case InputObjectType::ZAxis:
      return 'Z';
   case InputObjectType::RXAxis:
      return 'R';
   case InputObjectType::RYAxis:
      return 'U';
   case InputObjectType::RZAxis:
      return 'V';
   default:
      return 'S';
   }
}

// These are the words getDeviceInfo looks for, so a name built from them and the instance can be
// used in a binding.
const char* kindName(U16 deviceType)
{
   switch (deviceType)
   {
   case InputDeviceType::Mouse:
      return "mouse";
   case InputDeviceType::Keyboard:
      return "keyboard";
   case InputDeviceType::Joystick:
      return "joystick";
   default:
      return "unknown";
   }
}
} // namespace

// Maps the range linearly to -1 through 1: in 0 to 100, the value 75 gives (150 - 0 - 100) / 100 =
// 0.5. Working in doubles keeps the doubling and the difference from overflowing an S32. The
// limits must differ, and a value outside them is not clamped.
F32 normaliseAxis(S32 value, S32 minimum, S32 maximum)
{
   return F32((2.0 * value - minimum - maximum) / (F64(maximum) - minimum));
}

// A device starts unacquired, and readInput returns without posting until acquire is called.
InputDevice::InputDevice(U16 deviceType, U8 instance) : mDeviceType(deviceType), mInstance(instance), mAcquired(false)
{
   formatString(mName, sizeof(mName), "%s%d", kindName(deviceType), instance);
}

bool InputDevice::acquire()
{
   mAcquired = true;
   return true;
}

void InputDevice::unacquire()
{
   mAcquired = false;
}

// Lists the axes, buttons and hats once, each with the type and instance its events carry, so that
// reading is a single pass over the list. The joystick is reached through the member, as the
// parameter is empty after the move.
DInputDevice::DInputDevice(U8 instance, std::unique_ptr<Joystick> joystick)
   : InputDevice(InputDeviceType::Joystick, instance), mJoystick(std::move(joystick)), mFirstRead(true)
{
   S32 sliders = 0;
   for (S32 i = 0; i < mJoystick->axisCount(); ++i)
   {
      if (i < S32(sizeof(axisTypes) / sizeof(axisTypes[0])))
         mObjects.push_back(Object{Object::Axis, i, axisTypes[i], 0});
      else
         mObjects.push_back(Object{Object::Axis, i, InputObjectType::Slider, U16(sliders++)});
   }
   for (S32 i = 0; i < mJoystick->buttonCount() && i < maxButtons; ++i)
      mObjects.push_back(Object{Object::Button, i, InputObjectType::Button, U16(KeyCode::Button0 + i)});
   // The instance kept here is the hat's number, from which postPov picks the first or second set
   // of codes.
   for (S32 i = 0; i < mJoystick->hatCount() && i < maxPovs; ++i)
      mObjects.push_back(Object{Object::Hat, i, InputObjectType::Pov, U16(i)});
   // Runs parallel to mObjects, one entry for each at the same index. Axis entries stay 0, since
   // axes are not compared.
   mPrevious.assign(mObjects.size(), 0);
}

// The count comes first, then the letters, with tabs between: three axes might give "3\tX\tY\tZ".
std::string DInputDevice::axisNames() const
{
   std::string letters;
   S32 count = 0;
   for (const Object& object : mObjects)
   {
      if (object.kind != Object::Axis)
         continue;
      ++count;
      letters += '\t';
      letters += axisLetter(object.objectType);
   }
   return std::to_string(count) + letters;
}

// Axes post their position on each read, while buttons and hats post when they differ from the
// last read.
bool DInputDevice::readInput()
{
   if (!isAcquired())
      return false;
   for (size_t i = 0; i < mObjects.size(); ++i)
   {
      const Object& object = mObjects[i];
      switch (object.kind)
      {
      case Object::Axis:
         post(object.objectType, object.objectInstance, InputAction::Move,
              normaliseAxis(mJoystick->axis(object.index), Joystick::AxisMinimum, Joystick::AxisMaximum));
         break;
      case Object::Button:
      {
         const U8 down = mJoystick->button(object.index) ? 1 : 0;
         // The first read just records the state. A button already held then posts no make, but
         // its later release posts a break.
         if (!mFirstRead && down != mPrevious[i])
            postButton(object, down != 0);
         mPrevious[i] = down;
         break;
      }
      case Object::Hat:
      {
         const U8 directions = mJoystick->hat(object.index);
         if (!mFirstRead && directions != mPrevious[i])
            postPov(object, mPrevious[i], directions);
         mPrevious[i] = directions;
         break;
      }
      }
   }
   // Cleared after the loop, so that the first pass covers all the objects.
   mFirstRead = false;
   return true;
}

void DInputDevice::postButton(const Object& object, bool down)
{
   post(object.objectType, object.objectInstance, down ? InputAction::Make : InputAction::Break, down ? 1.0f : 0.0f);
}

// Each direction let go breaks, then each newly held one makes.
void DInputDevice::postPov(const Object& object, U8 previous, U8 current)
{
   // Two passes keep breaks ahead of makes. Going from right to up, a single pass in table order
   // would make up before breaking right. Going from up to up and right posts one make, for right.
   for (const PovDirectionBit& direction : povDirections)
      if ((previous & direction.hatBit) && !(current & direction.hatBit))
         post(InputObjectType::Pov, object.objectInstance == 0 ? direction.first : direction.second,
              InputAction::Break, 0.0f);
   for (const PovDirectionBit& direction : povDirections)
      if (!(previous & direction.hatBit) && (current & direction.hatBit))
         post(InputObjectType::Pov, object.objectInstance == 0 ? direction.first : direction.second,
              InputAction::Make, 1.0f);
}

void DInputDevice::post(U16 objectType, U16 objectInstance, U8 action, F32 value)
{
   InputEvent event;
   event.deviceInst = instance();
   event.fValue = value;
   event.deviceType = deviceType();
   event.objType = objectType;
   event.ascii = 0;
   event.objInst = objectInstance;
   event.action = action;
   // The joystick road has no keyboard of its own to hold modifiers.
   event.modifier = 0;
   Game->postInputEvent(event);
}

DInputManager::~DInputManager()
{
   disable();
}

// Starts from a clean state, so a second call replaces the devices instead of adding to them, and
// a failed start leaves the manager disabled.
bool DInputManager::enable()
{
   disable();
   mJoysticks = JoystickSystem::start();
   if (!mJoysticks)
      return false;
   U8 nextInstance = 0;
   const S32 count = mJoysticks->count();
   for (S32 i = 0; i < count; ++i)
   {
      // The number is used up even when opening fails, so the others keep theirs: if joystick 1
      // fails, 0 and 2 remain.
      const U8 instance = nextInstance++;
      std::unique_ptr<Joystick> joystick = mJoysticks->open(i);
      if (!joystick)
      {
         Con::printError("  CreateDevice failed for the joystick%d input device!", instance);
         continue;
      }
      addObject(new DInputDevice(instance, std::move(joystick)));
   }
   mEnabled = true;
   return true;
}

// The devices go first because they hold joysticks opened from the system that is released next.
void DInputManager::disable()
{
   deleteDevices();
   mJoysticks.reset();
   mKeyboardActive = mMouseActive = mJoystickActive = false;
   mEnabled = false;
}

void DInputManager::deleteDevices()
{
   while (SimObject* device = last())
   {
      // Taken out of the set before it is deleted, so the set does not hold a dead pointer and
      // last() moves on to the next device.
      removeMember(device);
      delete device;
   }
}

void DInputManager::process()
{
   // mEnabled is set after the joystick system has started and cleared when it is released, so the
   // pointer can be used below.
   if (!mEnabled)
      return;
   // Updated once before the devices are read, so they all read after the same update.
   mJoysticks->update();
   for (U32 i = 0; i < count(); ++i)
      device(i)->readInput();
}

bool* DInputManager::activeFlag(U16 deviceType)
{
   switch (deviceType)
   {
   case InputDeviceType::Keyboard:
      return &mKeyboardActive;
   case InputDeviceType::Mouse:
      return &mMouseActive;
   case InputDeviceType::Joystick:
      return &mJoystickActive;
   default:
      return nullptr;
   }
}

// A negative instance means every device of the kind. One success is enough for a true result,
// which is also stored as the kind's active flag.
bool DInputManager::acquire(U16 deviceType, S32 instance)
{
   bool acquired = false;
   for (U32 i = 0; i < count(); ++i)
   {
      InputDevice* candidate = device(i);
      if (candidate->deviceType() == deviceType && (instance < 0 || candidate->instance() == instance) &&
          candidate->acquire())
         acquired = true;
   }
   if (bool* active = activeFlag(deviceType))
      *active = acquired;
   return acquired;
}

// Takes no instance: the whole kind is released and its flag cleared.
void DInputManager::unacquire(U16 deviceType)
{
   for (U32 i = 0; i < count(); ++i)
      if (device(i)->deviceType() == deviceType)
         device(i)->unacquire();
   if (bool* active = activeFlag(deviceType))
      *active = false;
}

// Repeats the switch of activeFlag, which hands out a writable pointer and so does not fit a const
// method. A new kind has to be added to both.
bool DInputManager::isKindActive(U16 deviceType) const
{
   switch (deviceType)
   {
   case InputDeviceType::Keyboard:
      return mKeyboardActive;
   case InputDeviceType::Mouse:
      return mMouseActive;
   case InputDeviceType::Joystick:
      return mJoystickActive;
   default:
      return false;
   }
}

// Counts devices whether or not they are acquired, unlike isKindActive.
bool DInputManager::hasDevice(U16 deviceType) const
{
   for (U32 i = 0; i < count(); ++i)
      if (device(i)->deviceType() == deviceType)
         return true;
   return false;
}

DInputDevice* DInputManager::findDevice(U16 deviceType, U8 instance) const
{
   for (U32 i = 0; i < count(); ++i)
      if (device(i)->deviceType() == deviceType && device(i)->instance() == instance)
         return device(i);
   return nullptr;
}
