// The platform layer on Linux: start-up and shut-down, and the per-frame
// step (the reactivation of the display, the locked mouse, the console
// window, the display's events, the TCP poll, the quit request, the
// foreground, the input devices).
#include "platform/platform.h"

#include "platform/applicationServices.h"
#include "platform/audioServices.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/inputServices.h"
#include "platform/platformNet.h"
#include "platform/platformVideo.h"
#include "platform/profiler.h"
#include "platform/winConsole.h"

#include <cstdlib>
#include <cstring>

namespace
{
void processConsoleWindow()
{
   PROFILE_SCOPE(WinConsoleProcess);
   if (WinConsole* console = WinConsole::get())
      console->process();
}
} // namespace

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
      services.input().init();
   DisplayConnection& display = services.display();
   display.resetKeyboardState();
   services.audio().registerCdRomDrives();
   display.setMessagesEnabled(true);
   // Last, so that the start-up report of the libraries stays off stdout:
   // an unattended run shows only what the game prints.
   if (isHeadless())
      WinConsole::enable(true);
}

void shutdown(ApplicationServices& services)
{
   releaseSingleInstance();
   DisplayConnection& display = services.display();
   display.setMessagesEnabled(false);
   display.setMouseLocked(false);
   shutdownVideo();
   services.input().destroy();
   WinConsole::destroy();
   // SDL stops last: the window and every device on the desktop go with it.
   services.useHeadlessDevices();
}

void process()
{
   if (!Game)
   {
      processConsoleWindow();
      Net::processStreamSockets();
      return;
   }
   ApplicationServices& services = Game->services();
   DisplayConnection& display = services.display();
   if (display.takeReactivationPending())
   {
      Video::reactivate(false);
      if (!display.isNativeCursor())
         display.showSystemCursor(false);
      display.activateWindowLater();
   }
   InputServices* input;
   {
      PROFILE_SCOPE(GetInputManager);
      input = &services.input();
   }
   {
      PROFILE_SCOPE(InputManagerCheckCursor);
      display.postLockedMouseMotion();
   }
   processConsoleWindow();
   {
      PROFILE_SCOPE(ProcessMessages);
      display.pumpEvents();
      Net::processStreamSockets();
      if (takeQuitRequest())
      {
         PROFILE_SCOPE(PostEvent);
         Game->postEvent(makeExitRequestEvent());
      }
   }
   {
      PROFILE_SCOPE(GetForegroundWindow);
      display.updateBackground();
   }
   {
      PROFILE_SCOPE(InputProcess);
      input->process();
   }
}
} // namespace Platform
