// The platform layer on Linux: start-up and shut-down, and the per-frame
// step (the console window, the display's events, the TCP poll, the quit
// request).
#include "platform/platform.h"

#include "platform/applicationServices.h"
#include "platform/audioServices.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/platformNet.h"
#include "platform/profiler.h"
#include "platform/winConsole.h"

#include <cstdlib>
#include <cstring>

namespace Platform
{
bool isHeadless()
{
   const char* value = std::getenv("KORVAL_HEADLESS");
   return value && std::strcmp(value, "1") == 0;
}

const char* systemName()
{
   return "linux";
}

void init(ApplicationServices& services)
{
   WinConsole::create();
   if (!WinConsole::isEnabled())
      services.display().startInputDevices();
   services.audio().registerCdRomDrives();
   // Last, so that the start-up report of the libraries stays off stdout:
   // an unattended run shows only what the game prints.
   if (isHeadless())
      WinConsole::enable(true);
}

void shutdown(ApplicationServices& services)
{
   services.display().setMouseLocked(false);
   services.display().stopInputDevices();
   WinConsole::destroy();
}

void process()
{
   {
      PROFILE_SCOPE(WinConsoleProcess);
      if (WinConsole* console = WinConsole::get())
         console->process();
   }
   PROFILE_SCOPE(ProcessMessages);
   if (Game)
      Game->services().display().pumpEvents();
   Net::processStreamSockets();
   if (Game && takeQuitRequest())
   {
      PROFILE_SCOPE(PostEvent);
      Game->postEvent(makeExitRequestEvent());
   }
}
} // namespace Platform
