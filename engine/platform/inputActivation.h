// Switching the input devices on and off as a whole (scripts do it when the
// game loses or regains the user's attention).
#pragma once

namespace Input
{
bool devicesActive();
void activateDevices();
void deactivateDevices();
} // namespace Input
