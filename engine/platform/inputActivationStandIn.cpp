// Until the input devices exist, activation is only the flag they will obey.
#include "platform/inputActivation.h"

namespace
{
bool gDevicesActive = false;
} // namespace

namespace Input
{
bool devicesActive()
{
   return gDevicesActive;
}

void activateDevices()
{
   gDevicesActive = true;
}

void deactivateDevices()
{
   gDevicesActive = false;
}
} // namespace Input
