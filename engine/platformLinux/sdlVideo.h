// SDL's start-up: the one function that starts its subsystems with the hints
// the engine runs it with, and SdlVideo, its video subsystem started once for
// the whole program and only where a desktop is reached. The back-ends that
// work through video (display connection, clipboard, message boxes) share one
// SdlVideo, and SDL stops with the last of them.
#pragma once

#include "platform/types.h"

#include <memory>

namespace Sdl
{
// Starts the subsystems (SDL_INIT_* flags), first setting the hints: no
// signal handlers (the platform layer owns SIGINT and SIGTERM), joystick
// state read while the window is in the background, and a full-screen window
// left as it is when it loses the focus. False when they don't start.
bool startSubsystems(U32 flags);
// Stops them, and SDL itself once nothing of it runs any more.
void stopSubsystems(U32 flags);
} // namespace Sdl

class SdlVideo
{
public:
   // The started subsystem, or null when no desktop is reached: neither
   // DISPLAY nor WAYLAND_DISPLAY names one, SDL's video doesn't start, or it
   // starts on a driver without a desktop (offscreen, dummy, a console's
   // frame buffer), whose clipboard and windows nobody would see.
   static std::shared_ptr<SdlVideo> startOnDesktop();
   ~SdlVideo();

   SdlVideo(const SdlVideo&) = delete;
   SdlVideo& operator=(const SdlVideo&) = delete;

private:
   SdlVideo() = default;
};
