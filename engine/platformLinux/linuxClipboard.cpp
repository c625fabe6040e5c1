// The clipboard through SDL2, whose video subsystem owns the connection to
// the display. The subsystem is started on first use and kept.
#include "platform/clipboard.h"

#include <SDL.h>

namespace
{
bool videoReady()
{
   if (SDL_WasInit(SDL_INIT_VIDEO))
      return true;
   // The platform layer handles SIGINT and SIGTERM itself; SDL must not take them over.
   SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
   return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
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
