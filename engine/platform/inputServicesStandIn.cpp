// Input as the program has it so far: no devices and no action maps, so no
// binding takes an event.
#include "platform/inputServices.h"

namespace Input
{
void init()
{
}

void destroy()
{
}
} // namespace Input

namespace ActionMap
{
void createGlobal()
{
}

bool handleGlobalEvent(const InputEvent&)
{
   return false;
}

bool handleEvent(const InputEvent&)
{
   return false;
}
} // namespace ActionMap
