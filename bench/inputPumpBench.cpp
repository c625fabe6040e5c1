// The window pump and the joystick read: 1,000 queued SDL events (motion,
// keys with their text, buttons, wheel) converted into posted events, against
// SDL_PollEvent alone draining the same queue; 1,000 motions of a locked
// mouse in one frame; and one frame's read of a virtual pad with 8 axes, 16
// buttons and 2 hats. No display is needed: only SDL's event and joystick
// subsystems run.
#include "benchConsole.h"
#include "input/inputDevices.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platformLinux/sdlDisplay.h"
#include "platformLinux/sdlVideo.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

namespace
{
const int QueuedEvents = 1000;

// Counts what is posted instead of queueing it.
class CountingGame : public GameInterface
{
public:
   void postEvent(const PlatformEvent&) override { ++posted; }
   U64 posted = 0;
};

SDL_Event makeEvent(Uint32 type)
{
   SDL_Event event{};
   event.type = type;
   return event;
}

// The mix of a busy frame, 1,000 events: per round a motion, a key with its
// text and its release, a button's press and release, and a wheel step.
void queueMixedEvents()
{
   for (int queued = 0; queued < QueuedEvents;)
   {
      SDL_Event motion = makeEvent(SDL_MOUSEMOTION);
      motion.motion.x = queued % 640;
      motion.motion.y = queued % 480;
      SDL_Event keyDown = makeEvent(SDL_KEYDOWN);
      keyDown.key.keysym.scancode = SDL_SCANCODE_W;
      SDL_Event text = makeEvent(SDL_TEXTINPUT);
      text.text.text[0] = 'w';
      SDL_Event keyUp = makeEvent(SDL_KEYUP);
      keyUp.key.keysym.scancode = SDL_SCANCODE_W;
      SDL_Event press = makeEvent(SDL_MOUSEBUTTONDOWN);
      press.button.button = SDL_BUTTON_LEFT;
      SDL_Event release = makeEvent(SDL_MOUSEBUTTONUP);
      release.button.button = SDL_BUTTON_LEFT;
      SDL_Event wheel = makeEvent(SDL_MOUSEWHEEL);
      wheel.wheel.y = 1;
      for (SDL_Event* event : {&motion, &keyDown, &text, &keyUp, &press, &release, &wheel})
         if (queued++ < QueuedEvents)
            SDL_PushEvent(event);
   }
}

// SDL's events subsystem and a display-less SDL connection for one benchmark.
class PumpSetting
{
public:
   PumpSetting()
   {
      Sdl::startSubsystems(SDL_INIT_EVENTS);
      mGame.services().installDisplay(std::make_unique<SdlDisplay>(nullptr));
      display().resetKeyboardState();
      display().setMessagesEnabled(true);
   }
   ~PumpSetting()
   {
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      mGame.services().useHeadlessDevices();
      Sdl::stopSubsystems(SDL_INIT_EVENTS);
   }
   SdlDisplay& display() { return static_cast<SdlDisplay&>(mGame.services().display()); }

   CountingGame mGame;
};

void PumpConvertsQueuedEvents(benchmark::State& state)
{
   PumpSetting setting;
   for (auto _ : state)
   {
      state.PauseTiming();
      queueMixedEvents();
      state.ResumeTiming();
      setting.display().pumpEvents();
   }
   state.counters["posted/frame"] = double(setting.mGame.posted) / double(state.iterations());
   state.SetItemsProcessed(state.iterations() * QueuedEvents);
}
BENCHMARK(PumpConvertsQueuedEvents)->Unit(benchmark::kMicrosecond);

// The anchor: the same queue drained by SDL alone.
void PollEventsAlone(benchmark::State& state)
{
   PumpSetting setting;
   for (auto _ : state)
   {
      state.PauseTiming();
      queueMixedEvents();
      state.ResumeTiming();
      SDL_Event event;
      while (SDL_PollEvent(&event))
         benchmark::DoNotOptimize(event);
   }
   state.SetItemsProcessed(state.iterations() * QueuedEvents);
}
BENCHMARK(PollEventsAlone)->Unit(benchmark::kMicrosecond);

void LockedMouseGathersMotion(benchmark::State& state)
{
   PumpSetting setting;
   setting.display().setMouseLocked(true);
   for (auto _ : state)
   {
      state.PauseTiming();
      for (int i = 0; i < QueuedEvents; ++i)
      {
         SDL_Event motion = makeEvent(SDL_MOUSEMOTION);
         motion.motion.xrel = 1;
         motion.motion.yrel = -1;
         SDL_PushEvent(&motion);
      }
      state.ResumeTiming();
      setting.display().pumpEvents();
   }
   state.counters["posted/frame"] = double(setting.mGame.posted) / double(state.iterations());
   state.SetItemsProcessed(state.iterations() * QueuedEvents);
}
BENCHMARK(LockedMouseGathersMotion)->Unit(benchmark::kMicrosecond);

void ReadOneVirtualPad(benchmark::State& state)
{
   ensureConsoleStarted();
   CountingGame game;
   Sdl::startSubsystems(SDL_INIT_JOYSTICK);
   const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 16, 2);
   SDL_Joystick* pad = SDL_JoystickOpen(index);
   {
      DInputManager manager;
      if (!pad || !manager.enable() || !manager.acquire(InputDeviceType::Joystick))
      {
         state.SkipWithError("no virtual pad");
         return;
      }
      int frame = 0;
      for (auto _ : state)
      {
         // A button and a hat change every frame, as under a busy thumb.
         SDL_JoystickSetVirtualButton(pad, 0, Uint8(frame & 1));
         SDL_JoystickSetVirtualHat(pad, 0, (frame & 1) ? SDL_HAT_UP : SDL_HAT_CENTERED);
         ++frame;
         manager.process();
      }
      state.counters["posted/frame"] = double(game.posted) / double(state.iterations());
   }
   SDL_JoystickClose(pad);
   SDL_JoystickDetachVirtual(index);
   Sdl::stopSubsystems(SDL_INIT_JOYSTICK);
}
BENCHMARK(ReadOneVirtualPad)->Unit(benchmark::kMicrosecond);
} // namespace
