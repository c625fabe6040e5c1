// SDL's event queue and a recording application object around each pump test.
#include "sdlPumpFixture.h"

#include "platform/applicationServices.h"
#include "platformLinux/sdlVideo.h"

#include <cstring>
#include <memory>

// Should the events subsystem fail to start, the assertion returns before a display is installed.
void SdlPumpFixture::SetUp()
{
   ASSERT_TRUE(Sdl::startSubsystems(SDL_INIT_EVENTS)) << SDL_GetError();
   // SDL's queue is shared by the whole process, so leftovers would show up in this test.
   SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
   mGame.services().installDisplay(std::make_unique<SdlDisplay>(nullptr));
   display().resetKeyboardState();
   // With messages off, the pump would empty the queue and deliver nothing.
   display().setMessagesEnabled(true);
}

// The SDL display is replaced before the subsystem it relies on is stopped.
void SdlPumpFixture::TearDown()
{
   SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
   mGame.services().useHeadlessDevices();
   Sdl::stopSubsystems(SDL_INIT_EVENTS);
}

// The cast is unchecked: it holds from SetUp's install until TearDown puts the headless devices
// in.
SdlDisplay& SdlPumpFixture::display()
{
   return static_cast<SdlDisplay&>(mGame.services().display());
}

// SDL copies the event into its queue, so a local is enough. SDL_PushEvent returns 1 on success, 0
// if a filter dropped the event and a negative number on error.
void SdlPumpFixture::push(SDL_Event event)
{
   ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
}

std::vector<ReceivedEvent> SdlPumpFixture::pump()
{
   display().pumpEvents();
   return takeReceived();
}

// Has the game handle what was posted, then decodes the recorded bytes by type. Types other than
// input and motion keep just their type, with the rest zeroed.
std::vector<ReceivedEvent> SdlPumpFixture::takeReceived()
{
   mGame.processEvents();
   std::vector<ReceivedEvent> received;
   for (const HandledEvent& handled : mGame.handled)
   {
      ReceivedEvent event{handled.type, {}, {}};
      const PlatformEvent record(handled.bytes.data());
      if (handled.type == InputEventType)
         event.input = InputEvent::fromRecord(record);
      else if (handled.type == MouseMotionEventType)
         event.motion = MouseMotionEvent::fromRecord(record);
      received.push_back(event);
   }
   // Without this, the next call would return these events again.
   mGame.handled.clear();
   return received;
}

std::vector<InputEvent> SdlPumpFixture::pumpInput()
{
   std::vector<InputEvent> inputs;
   for (const ReceivedEvent& event : pump())
      if (event.type == InputEventType)
         inputs.push_back(event.input);
   return inputs;
}

// The key symbol and modifier mask stay 0, so only the scan code tells which key it is.
SDL_Event keyEvent(bool down, SDL_Scancode scancode, bool repeat)
{
   SDL_Event event{};
   event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
   event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
   event.key.repeat = repeat ? 1 : 0;
   event.key.keysym.scancode = scancode;
   return event;
}

SDL_Event textEvent(const char* utf8)
{
   SDL_Event event{};
   event.type = SDL_TEXTINPUT;
   // Cuts long text one byte short of the buffer; the zeroed event supplies the terminator.
   std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
   return event;
}

SDL_Event motionEvent(S32 x, S32 y, S32 xrel, S32 yrel)
{
   SDL_Event event{};
   event.type = SDL_MOUSEMOTION;
   event.motion.x = x;
   event.motion.y = y;
   event.motion.xrel = xrel;
   event.motion.yrel = yrel;
   return event;
}

SDL_Event buttonEvent(bool down, Uint8 button, Uint8 clicks)
{
   SDL_Event event{};
   event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
   event.button.button = button;
   event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
   event.button.clicks = clicks;
   return event;
}

// Flipping sets the direction alone; y keeps its sign.
SDL_Event wheelEvent(S32 y, bool flipped)
{
   SDL_Event event{};
   event.type = SDL_MOUSEWHEEL;
   event.wheel.y = y;
   event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
   return event;
}
