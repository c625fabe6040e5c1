// SdlPumpFixture: SDL's event queue without a display and a recording
// application object whose display connection is the SDL one, so a test
// pushes SDL events and reads the input events and mouse moves the pump
// posts, in the order the application receives them.
#pragma once

#include "platform/platformEvent.h"
#include "platformLinux/sdlDisplay.h"
#include "support/recordingGame.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

// One received event: an input event, or a mouse move (type 1).
struct ReceivedEvent
{
   U16 type;
   InputEvent input;
   MouseMotionEvent motion;
};

class SdlPumpFixture : public ::testing::Test
{
protected:
   void SetUp() override;
   void TearDown() override;

   SdlDisplay& display();
   void push(SDL_Event event);
   // One pump of the display connection, then the posted events handled.
   std::vector<ReceivedEvent> pump();
   // Only the input events of one pump.
   std::vector<InputEvent> pumpInput();
   // What handlers received since the last call.
   std::vector<ReceivedEvent> takeReceived();

   RecordingGame mGame;
};

SDL_Event keyEvent(bool down, SDL_Scancode scancode, bool repeat = false);
SDL_Event textEvent(const char* utf8);
SDL_Event motionEvent(S32 x, S32 y, S32 xrel, S32 yrel);
SDL_Event buttonEvent(bool down, Uint8 button, Uint8 clicks = 1);
SDL_Event wheelEvent(S32 y, bool flipped = false);
