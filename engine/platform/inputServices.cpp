// The input services of a program without an input layer.
#include "platform/inputServices.h"

// Gives the defaults a derived input layer overrides: start-up, enabling and the frame's read do
// nothing.
InputServices::~InputServices() = default;

void InputServices::init()
{
}

void InputServices::destroy()
{
}

bool InputServices::enable()
{
   return false;
}

void InputServices::disable()
{
}

bool InputServices::isEnabled() const
{
   return false;
}

void InputServices::activateDevices()
{
   mDevicesActive = true;
}

void InputServices::deactivateDevices()
{
   mDevicesActive = false;
}

// Independent of isEnabled: after activateDevices this is true although enable made nothing.
bool InputServices::devicesActive() const
{
   return mDevicesActive;
}

bool InputServices::startPending() const
{
   return false;
}

void InputServices::process()
{
}
