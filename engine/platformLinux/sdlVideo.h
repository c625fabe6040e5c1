// SdlVideo: SDL's video subsystem, started in one place for the whole program
// and only where a desktop is reached. The back-ends that work through it
// (display connection, clipboard, message boxes) share one SdlVideo, and SDL
// stops with the last of them.
#pragma once

#include <memory>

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
