// The engine's input code space, shared by every input road, the action maps
// and the GUI: key codes (the object instance of key and button events),
// device and object types, actions, point-of-view directions and modifier
// bits of InputEvent. No other code spells these as numbers.
#pragma once

#include "platform/types.h"

namespace KeyCode
{
enum : U16
{
   None = 0,
   Backspace = 1,
   Tab = 2,
   Return = 3,
   // The generic ctrl, alt and shift: named in bindings, never produced (the
   // left and right keys are).
   Control = 4,
   Alt = 5,
   Shift = 6,
   Pause = 7,
   CapsLock = 8,
   Escape = 9,
   Space = 10,
   PageDown = 11,
   PageUp = 12,
   End = 13,
   Home = 14,
   Left = 15,
   Up = 16,
   Right = 17,
   Down = 18,
   Print = 19,
   Insert = 20,
   Delete = 21,
   Help = 22,

   // The digits 0-9 follow Digit0 in order, the letters a-z follow A.
   Digit0 = 23,
   Digit9 = 32,
   A = 33,
   Z = 58,

   Tilde = 59,
   Minus = 60,
   Equals = 61,
   LeftBracket = 62,
   RightBracket = 63,
   Backslash = 64,
   Semicolon = 65,
   Apostrophe = 66,
   Comma = 67,
   Period = 68,
   Slash = 69,

   // numpad0-numpad9 follow Numpad0 in order.
   Numpad0 = 70,
   Numpad9 = 79,
   NumpadMultiply = 80,
   NumpadAdd = 81,
   NumpadSeparator = 82,
   NumpadMinus = 83,
   NumpadDecimal = 84,
   NumpadDivide = 85,
   NumpadEnter = 86,

   // f1-f24 follow F1 in order.
   F1 = 87,
   F12 = 98,
   F13 = 99,
   F24 = 110,

   NumLock = 111,
   ScrollLock = 112,
   LeftControl = 113,
   RightControl = 114,
   LeftAlt = 115,
   RightAlt = 116,
   LeftShift = 117,
   RightShift = 118,
   LeftWindow = 119,
   RightWindow = 120,
   Apps = 121,
   // The extra key beside left shift on 102-key keyboards.
   LessThan = 128,
   // Named in bindings, never produced on this platform.
   Option = 144,
   LeftOption = 145,
   RightOption = 146,

   // button0-button31 (mouse and joystick); the first three are the left,
   // right and middle mouse buttons.
   Button0 = 256,
   MouseLeft = 256,
   MouseRight = 257,
   MouseMiddle = 258,
   Button31 = 287
};
} // namespace KeyCode

namespace InputDeviceType
{
enum : U16
{
   Unknown = 0,
   Mouse = 1,
   Keyboard = 2,
   Joystick = 3
};
} // namespace InputDeviceType

namespace InputObjectType
{
enum : U16
{
   Unknown = 1,
   Button = 2,
   Pov = 3,
   Key = 10,
   XAxis = 523,
   YAxis = 524,
   ZAxis = 525,
   RXAxis = 526,
   RYAxis = 527,
   RZAxis = 528,
   Slider = 529
};
} // namespace InputObjectType

namespace InputAction
{
enum : U8
{
   Make = 1,
   Break = 2,
   Move = 3,
   Repeat = 4
};
} // namespace InputAction

// The object instance of a point-of-view event: the direction of the first
// control, or of the second.
namespace PovDirection
{
enum : U16
{
   // The axes of the two controls, named in bindings, never produced.
   X = 516,
   Y = 517,
   SecondX = 530,
   SecondY = 531,
   Up = 518,
   Down = 519,
   Left = 520,
   Right = 521,
   SecondUp = 532,
   SecondDown = 533,
   SecondLeft = 534,
   SecondRight = 535
};
} // namespace PovDirection

// The modifier byte of input events.
namespace InputModifier
{
enum : U8
{
   LeftShift = 0x01,
   RightShift = 0x02,
   LeftControl = 0x04,
   RightControl = 0x08,
   LeftAlt = 0x10,
   RightAlt = 0x20,
   Shift = LeftShift | RightShift,
   Control = LeftControl | RightControl,
   Alt = LeftAlt | RightAlt
};
} // namespace InputModifier
