// DisplayFixture: the harness every display test uses. The binary's
// environment points DISPLAY at the Xvfb the ctest fixture started (or keeps
// the one it was given), with Mesa's software renderer and SDL's x11 driver;
// each case gets an application object that records what it receives, whose
// display connection is SDL's on that desktop. Without a desktop the case
// skips.
#pragma once

#include "platform/applicationServices.h"
#include "platform/platformEvent.h"
#include "platform/textureServices.h"
#include "platformLinux/sdlDisplay.h"
#include "support/recordingGame.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

// Notes the window's callbacks to the application besides its events.
class WindowRecordingGame : public RecordingGame
{
public:
   std::vector<bool> focusChanges;
   U32 redraws = 0;
   U32 texturesLost = 0;
   U32 texturesRestored = 0;

   void onWindowFocusChange(bool active) override { focusChanges.push_back(active); }
   void redrawWindow() override { ++redraws; }
   // Passed on to the texture services, which do nothing unless a case
   // installs the manager's.
   void onTexturesLost() override
   {
      ++texturesLost;
      services().textures().zombify();
   }
   void onTexturesRestored() override
   {
      ++texturesRestored;
      services().textures().resurrect();
   }
};

class DisplayFixture : public ::testing::Test
{
protected:
   void SetUp() override;
   void TearDown() override;

   SdlDisplay& display();
   // A window event for the window.
   void pushWindowEvent(Uint8 windowEvent);
   void push(SDL_Event event);
   // One pump, then the events it posted handled.
   std::vector<HandledEvent> pump();
   // Puts the pointer in the window and pumps until the X server has sent
   // everything that caused (crossings, exposures), so pushed events are
   // all a test sees.
   void settleWithPointerAt(S32 x, S32 y);

   WindowRecordingGame mGame;
};
