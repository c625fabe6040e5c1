// The display tests' environment (the shared Xvfb) and fixture.
#include "displayFixture.h"

#include "platform/applicationServices.h"
#include "platformLinux/sdlVideo.h"
#include "support/buildPaths.h"
#include "support/startedConsole.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
// The console is started (window code writes preferences there), and the
// display is the fixture's Xvfb when it runs.
class DisplayEnvironment : public StartedConsole
{
   // The number of the Xvfb server that ctest gave the case, from
   // CTEST_RESOURCE_GROUP_0_DISPLAYS ("id:N,slots:1"); server 0 when the
   // case runs without ctest.
   static std::string givenServer()
   {
      const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
      const std::string allocation = given ? given : "";
      const std::string key = "id:";
      if (allocation.compare(0, key.size(), key) != 0)
         return "0";
      return allocation.substr(key.size(), allocation.find(',') - key.size());
   }

public:
   void SetUp() override
   {
      StartedConsole::SetUp();
      // The fixture keeps each server's state in the build folder, and ctest
      // names the server this case was given (cmake/KorvalTests.cmake).
      std::ifstream file(buildPaths::binaryDir() + "/xvfb/" + givenServer() + "/display");
      std::string display;
      if (std::getline(file, display) && !display.empty())
      {
         setenv("DISPLAY", display.c_str(), 1);
         unsetenv("WAYLAND_DISPLAY");
      }
   }
};

::testing::Environment* const gDisplayFixtureEnvironment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);
} // namespace

void DisplayFixture::SetUp()
{
   std::shared_ptr<SdlVideo> video = SdlVideo::startOnDesktop();
   if (!video)
      GTEST_SKIP() << "no desktop is reached";
   mGame.services().installDisplay(std::make_unique<SdlDisplay>(video));
   display().resetKeyboardState();
   display().setMessagesEnabled(true);
}

void DisplayFixture::TearDown()
{
   SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
   mGame.services().useHeadlessDevices();
}

SdlDisplay& DisplayFixture::display()
{
   return static_cast<SdlDisplay&>(mGame.services().display());
}

void DisplayFixture::pushWindowEvent(Uint8 windowEvent)
{
   SDL_Event event{};
   event.type = SDL_WINDOWEVENT;
   event.window.event = windowEvent;
   event.window.windowID = SDL_GetWindowID(display().window());
   push(event);
}

void DisplayFixture::push(SDL_Event event)
{
   ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
}

std::vector<HandledEvent> DisplayFixture::pump()
{
   display().pumpEvents();
   mGame.processEvents();
   std::vector<HandledEvent> handled;
   handled.swap(mGame.handled);
   return handled;
}

void DisplayFixture::settleWithPointerAt(S32 x, S32 y)
{
   SDL_WarpMouseInWindow(display().window(), x, y);
   for (int quietRounds = 0, round = 0; quietRounds < 3 && round < 100; ++round)
   {
      SDL_Delay(10);
      SDL_PumpEvents();
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0)
         ++quietRounds;
      else
      {
         quietRounds = 0;
         pump();
      }
   }
}
