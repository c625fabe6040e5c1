// The platform layer on Linux without a window: start-up and shut-down, the
// per-frame step (the console window, the TCP poll, the quit request), and
// the window-state flags the frame loop reads.
#include "platform/platform.h"

#include "console/console.h"
#include "platform/audioServices.h"
#include "platform/gameInterface.h"
#include "platform/inputServices.h"
#include "platform/platformNet.h"
#include "platform/profiler.h"
#include "platform/winConsole.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool gRendering = true;
bool gMouseLocked = false;
} // namespace

namespace Platform
{
bool isHeadless()
{
   const char* value = std::getenv("KORVAL_HEADLESS");
   return value && std::strcmp(value, "1") == 0;
}

void init()
{
   Con::writeVariable("platform", "linux");
   WinConsole::create();
   if (!WinConsole::isEnabled())
      Input::init();
   registerCdRomDrives();
   // Last, so that the start-up report of the libraries stays off stdout:
   // an unattended run shows only what the game prints.
   if (isHeadless())
      WinConsole::enable(true);
}

void shutdown()
{
   setMouseLocked(false);
   Input::destroy();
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
   Net::processStreamSockets();
   if (Game && takeQuitRequest())
   {
      PROFILE_SCOPE(PostEvent);
      Game->postEvent(makeExitRequestEvent());
   }
}

bool isInBackground()
{
   return false;
}

bool isRendering()
{
   return gRendering;
}

void setRendering(bool rendering)
{
   gRendering = rendering;
}

void setMouseLocked(bool locked)
{
   // Kept for the window: clipping the cursor needs one.
   gMouseLocked = locked;
}

bool isMouseLocked()
{
   return gMouseLocked;
}
} // namespace Platform
