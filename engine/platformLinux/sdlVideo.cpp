// Starting and stopping SDL's video subsystem on a desktop.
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

// SDL_Quit once nothing of SDL runs any more, so its hints and drivers go too.
void quitWhenUnused()
{
   if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
      SDL_Quit();
}
} // namespace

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
   // The platform layer handles SIGINT and SIGTERM itself; SDL must not take them over.
   SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
   if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
   {
      quitWhenUnused();
      return nullptr;
   }
   std::shared_ptr<SdlVideo> video(new SdlVideo);
   if (!onDesktopDriver())
      return nullptr;
   return video;
}

SdlVideo::~SdlVideo()
{
   SDL_QuitSubSystem(SDL_INIT_VIDEO);
   quitWhenUnused();
}
