// What start-up and the application object ask of input: the input devices'
// start-up and shut-down, the global action map, and offering input events
// to the action maps.
#pragma once

#include "platform/platformEvent.h"

namespace Input
{
void init();
void destroy();
} // namespace Input

namespace ActionMap
{
// Makes the action map "GlobalActionMap" and pushes it onto the active set.
void createGlobal();
// Offers the event to "GlobalActionMap"; true when a binding took it.
bool handleGlobalEvent(const InputEvent& event);
// Offers it to the other active maps, the last pushed first.
bool handleEvent(const InputEvent& event);
} // namespace ActionMap
