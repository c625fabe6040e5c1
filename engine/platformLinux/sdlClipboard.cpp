// The desktop's clipboard through SDL.
#include "platformLinux/sdlBackEnds.h"

#include <SDL.h>

namespace
{
struct SdlFree
{
   void operator()(char* text) const { SDL_free(text); }
};
} // namespace

std::string SdlClipboard::readText()
{
   // SDL allocates the text and wants it back through SDL_free; the wrapper does that even if
   // copying the string throws.
   const std::unique_ptr<char, SdlFree> text(SDL_GetClipboardText());
   return text ? std::string(text.get()) : std::string();
}

bool SdlClipboard::writeText(const char* text)
{
   return SDL_SetClipboardText(text) == 0;
}
