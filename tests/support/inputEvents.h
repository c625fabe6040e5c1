// Input events as the platform posts them, for tests that hand them to the
// canvas or the action maps themselves.
#pragma once

#include "platform/platformEvent.h"

// An event of the device and object types: the key, button or axis code, the
// action (InputAction), its value and the modifier keys held.
inline InputEvent inputEvent(U16 deviceType, U16 objectType, U16 code, U8 action, F32 value, U8 modifier = 0)
{
   InputEvent event{};
   event.deviceType = deviceType;
   event.objType = objectType;
   event.objInst = code;
   event.action = action;
   event.fValue = value;
   event.modifier = modifier;
   return event;
}
