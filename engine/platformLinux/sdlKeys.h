// The fixed table between SDL's scancodes and the engine's key codes, and the
// keyboard layout SDL's keymap gives (rebuilt when the system's layout
// changes).
#pragma once

#include "platform/keyboardLayout.h"

#include <SDL.h>

// 0 for a scancode without an engine key.
U16 engineKeyCode(SDL_Scancode scancode);
// SDL_SCANCODE_UNKNOWN for a key code without a scancode.
SDL_Scancode scancodeOfKey(U16 keyCode);
// What each key gives alone as SDL's keymap has it: a printable character,
// space or escape; else nothing. Shifted characters follow the layout's rules.
KeyboardLayout keyboardLayoutFromSdl();
