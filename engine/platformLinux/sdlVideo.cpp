// Starting and stopping SDL's subsystems, and its video on a desktop.
#include "platformLinux/sdlVideo.h"

#include <SDL.h>

#include <cstdlib>

namespace
{
bool isSet(const char* name)
{
   const char* value = std::getenv(name);
   return value && *value;
}

bool onDesktopDriver()
{
   const char* driver = SDL_GetCurrentVideoDriver();
   return driver && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "wayland") == 0);
}
} // namespace

namespace Sdl
{
bool startSubsystems(U32 flags)
{
   SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
   SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
   SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
   if (SDL_InitSubSystem(flags) == 0)
      return true;
   stopSubsystems(0);
   return false;
}

void stopSubsystems(U32 flags)
{
   if (flags)
      SDL_QuitSubSystem(flags);
   // SDL_Quit once nothing of SDL runs, so its hints and drivers go too.
   if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
      SDL_Quit();
}
} // namespace Sdl

std::shared_ptr<SdlVideo> SdlVideo::startOnDesktop()
{
   const bool x11 = isSet("DISPLAY");
   const bool wayland = isSet("WAYLAND_DISPLAY");
   if (!x11 && !wayland)
      return nullptr;
   // Only the desktop the environment names is tried (SDL_VIDEODRIVER, when
   // set, still decides): SDL would go on to the others and to the console's
   // frame buffer, and reports on stderr what it finds missing there.
   if (x11 != wayland)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
   if (!Sdl::startSubsystems(SDL_INIT_VIDEO))
      return nullptr;
   std::shared_ptr<SdlVideo> video(new SdlVideo);
   if (!onDesktopDriver())
      return nullptr;
   return video;
}

SdlVideo::~SdlVideo()
{
   Sdl::stopSubsystems(SDL_INIT_VIDEO);
}
