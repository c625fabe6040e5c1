// The display connection through SDL, before any window: its event pump.
#include "platformLinux/sdlBackEnds.h"

#include <SDL.h>

void SdlDisplay::pumpEvents()
{
   // Without a window no event is the engine's. Pumping lets SDL answer the
   // window system (another program asking for the clipboard's text), and
   // emptying the queue keeps it from filling.
   SDL_PumpEvents();
   SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
