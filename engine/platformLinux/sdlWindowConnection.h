// The descriptor of the window system's connection behind an SDL window, so
// that a frame waiting for input wakes for the window's events.
#pragma once

#include "platform/types.h"

#include <SDL.h>

// -1 when SDL doesn't tell it.
S32 windowConnectionDescriptor(SDL_Window* window);
