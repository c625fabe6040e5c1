// The clipboard through SDL2, whose video subsystem owns the connection to
// the display. The subsystem is started on first use and kept while it
// reaches a desktop.
#include "platform/clipboard.h"

#include <SDL.h>

namespace
{
// SDL falls back to drivers without a display (offscreen, dummy) whose
// clipboard lives only inside the process; only a desktop's is the clipboard.
bool reachesDisplay()
{
   const char* driver = SDL_GetCurrentVideoDriver();
   return driver && (SDL_strcmp(driver, "x11") == 0 || SDL_strcmp(driver, "wayland") == 0);
}

bool videoReady()
{
   if (!SDL_WasInit(SDL_INIT_VIDEO))
   {
      // The platform layer handles SIGINT and SIGTERM itself; SDL must not take them over.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
         return false;
      if (!reachesDisplay())
      {
         SDL_QuitSubSystem(SDL_INIT_VIDEO);
         return false;
      }
   }
   return reachesDisplay();
}
} // namespace

namespace Platform
{
std::string readClipboardText()
{
   if (!videoReady())
      return std::string();
   char* text = SDL_GetClipboardText();
   std::string result = text ? text : "";
   SDL_free(text);
   return result;
}

bool writeClipboardText(const char* text)
{
   return videoReady() && SDL_SetClipboardText(text) == 0;
}
} // namespace Platform
