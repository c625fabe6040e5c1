// The action-map services of a program without action maps.
#include "platform/actionMapServices.h"

ActionMapServices::~ActionMapServices() = default;

void ActionMapServices::createGlobal()
{
}

bool ActionMapServices::handleGlobalEvent(const InputEvent&)
{
   return false;
}

bool ActionMapServices::handleEvent(const InputEvent&)
{
   return false;
}
