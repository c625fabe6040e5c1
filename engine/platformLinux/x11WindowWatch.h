// The watch over the X window behind the main SDL window. Another X client
// may destroy it (a tool or a window manager closing it), and Xlib's own
// error handler then ends the process at the first request naming it,
// before the game could save anything. While a window is watched, X errors
// saying it no longer exists are noted instead; its destruction, seen as the
// window system's event or as such an error, marks it gone, and the display
// ends the run as its close box does. Other window systems have nothing to
// watch.
#pragma once

#include <SDL.h>

namespace X11WindowWatch
{
// Watches the X window behind the SDL window, in place of one watched before.
void watch(SDL_Window* window);
// Before the program destroys a watched window that is gone: its
// destruction then waits for nothing from the window system.
void settleGoneWindow();
// After the program destroyed the watched window itself (SDL's destruction
// of a window already gone still reaches the X server).
void release();
// True when the event is the window system's message that the watched
// window was destroyed; the window is then gone.
bool isDestruction(const SDL_Event& event);
// Once the window's destruction was seen, as an event or an error.
bool isGone();
} // namespace X11WindowWatch
