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
   if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
      return nullptr;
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
