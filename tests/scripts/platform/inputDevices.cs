// The input devices as scripts see them on a machine without joysticks:
// their state before and after activation, enabling kinds that have no
// device, and the joystick queries.
echoInputState();
$enableDirectInput = 1;
activateDirectInput();
echoInputState();
echo("enableJoystick: " @ enableJoystick());
echo("enableMouse: " @ enableMouse());
echo("isJoystickDetected: " @ isJoystickDetected());
echo("getJoystickAxes: \"" @ getJoystickAxes(0) @ "\"");
echo("activateKeyboard: " @ activateKeyboard());
deactivateKeyboard();
disableMouse();
disableJoystick();
echoInputState();
deactivateDirectInput();
echoInputState();
inputPushCursor("ibeam");
inputPopCursor();
inputPopCursor();
lockMouse(true);
lockMouse(false);
quit();
