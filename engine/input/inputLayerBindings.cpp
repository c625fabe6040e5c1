// The script functions of the input devices and the cursor-shape stack.
#include "input/inputLayer.h"

#include "console/scriptBinding.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"

namespace
{
// Null when the application runs without the engine's input layer: every
// device function then answers as with no devices.
InputLayer* inputLayer()
{
   // Casting the address rather than the reference makes another kind of input services give null
   // instead of throwing std::bad_cast.
   return dynamic_cast<InputLayer*>(&Game->services().input());
}

// The names scripts give the cursor shapes, by shape id; the last shape has
// none.
const char* const cursorShapeNames[] = {"Arrow",      "Wait",      "Plus", "ResizeVert",
                                        "ResizeHorz", "ResizeAll", "ibeam", "ResizeNESW"};

// The position in the table is the shape id, so the names must stay in the order of the ids. Case
// is ignored: "resizevert" gives 3. An unknown name gives the arrow.
S32 cursorShapeNamed(const char* name)
{
   for (S32 shape = 0; shape < S32(sizeof(cursorShapeNames) / sizeof(cursorShapeNames[0])); ++shape)
      if (compareStringNoCase(name, cursorShapeNames[shape]) == 0)
         return shape;
   return CursorShape::Arrow;
}
} // namespace

SCRIPT_FUNCTION(activateKeyboard, bool, 1, 1, "() Acquires the keyboard device; true when it is active.")
{
   InputLayer* layer = inputLayer();
   return layer && layer->activateKeyboard();
}

SCRIPT_FUNCTION(deactivateKeyboard, void, 1, 1, "() Releases the keyboard devices.")
{
   if (InputLayer* layer = inputLayer())
      layer->deactivateKeyboard();
}

SCRIPT_FUNCTION(enableMouse, bool, 1, 1, "() Enables the mouse devices; true when one is active.")
{
   InputLayer* layer = inputLayer();
   // While the devices are inactive this is true as soon as the preference is recorded, before any
   // mouse is acquired; with no enabled manager it is false.
   return layer && layer->enableKind(InputDeviceType::Mouse);
}

SCRIPT_FUNCTION(disableMouse, void, 1, 1, "() Releases the mouse devices and disables them.")
{
   // Without a layer there is nothing to release, and the call passes silently.
   if (InputLayer* layer = inputLayer())
      layer->disableKind(InputDeviceType::Mouse);
}

SCRIPT_FUNCTION(enableJoystick, bool, 1, 1, "() Enables the joysticks; true when one is active.")
{
   InputLayer* layer = inputLayer();
   // As for the mouse, an acquisition is tried at once only while the devices are active;
   // otherwise the preference waits for the next activation.
   return layer && layer->enableKind(InputDeviceType::Joystick);
}

SCRIPT_FUNCTION(disableJoystick, void, 1, 1, "() Releases the joysticks and disables them.")
{
   if (InputLayer* layer = inputLayer())
      layer->disableKind(InputDeviceType::Joystick);
}

SCRIPT_FUNCTION(echoInputState, void, 1, 1, "() Prints whether the input devices are enabled and active.")
{
   if (InputLayer* layer = inputLayer())
      layer->echoState();
}

SCRIPT_FUNCTION(isJoystickDetected, bool, 1, 1, "() Whether a joystick was found.")
{
   InputLayer* layer = inputLayer();
   // The first manager() call runs a pending start, which enumerates the joysticks; if that fails
   // it returns null and the answer is false.
   return layer && layer->manager() && layer->manager()->hasDevice(InputDeviceType::Joystick);
}

SCRIPT_FUNCTION(getJoystickAxes, const char*, 2, 2,
                "( instance ) The joystick's axis count and a tab and letter for each axis (X, Y, Z, R, U, V, "
                "S), or \"\" when there is no such joystick.")
{
   InputLayer* layer = inputLayer();
   const S32 instance = args.getInt(0);
   // The range is tested before the cast to U8, which would wrap 256 to 0 and -1 to 255 and so
   // answer for another joystick.
   DInputDevice* joystick = layer && layer->manager() && instance >= 0 && instance <= 255
                               ? layer->manager()->findDevice(InputDeviceType::Joystick, U8(instance))
                               : nullptr;
   // axisNames() returns a temporary string that dies with this statement, so its text is copied
   // before the pointer goes to the script.
   return joystick ? Con::copyResultText(joystick->axisNames().c_str()) : "";
}

SCRIPT_FUNCTION(inputPushCursor, void, 2, 2, "( cursorShapeName ) Shows the cursor shape over the ones before it.")
{
   // An unknown name still pushes a shape, the arrow, so a script's pushes and pops stay paired.
   Input::pushCursorShape(cursorShapeNamed(args.text(0)));
}

SCRIPT_FUNCTION(inputPopCursor, void, 1, 1, "() Shows the cursor shape shown before the last push.")
{
   Input::popCursorShape();
}
