// Joysticks and gamepads through SDL: its joystick subsystem started with the
// engine's hints, every joystick read by polling (SDL's joystick events are
// switched off, so none piles up in its queue).
#include "platform/joysticks.h"

#include "platformLinux/sdlVideo.h"

#include <SDL.h>

namespace
{
// Starts SDL's joystick subsystem, opens joysticks by index and reads them on request.
// SdlJoystickSystem stands for the running subsystem and stops it in its destructor; an
// SdlJoystick owns one open handle, which JoystickCloser closes with it. Readings are the state as
// of the last update(), so update first, then read. Joysticks have to go before the system, whose
// end shuts down the subsystem their handles belong to.
struct JoystickCloser
{
   void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};

class SdlJoystick : public Joystick
{
public:
   explicit SdlJoystick(SDL_Joystick* joystick) : mJoystick(joystick) {}

   std::string name() const override
   {
      const char* name = SDL_JoystickName(mJoystick.get());
      // SDL gives null for a joystick it has no name for, and a std::string can't be built from
      // null.
      return name ? name : "";
   }
   S32 axisCount() const override { return SDL_JoystickNumAxes(mJoystick.get()); }
   S32 buttonCount() const override { return SDL_JoystickNumButtons(mJoystick.get()); }
   S32 hatCount() const override { return SDL_JoystickNumHats(mJoystick.get()); }
   S32 axis(S32 index) const override { return SDL_JoystickGetAxis(mJoystick.get(), index); }
   bool button(S32 index) const override { return SDL_JoystickGetButton(mJoystick.get(), index) != 0; }
   U8 hat(S32 index) const override
   {
      const Uint8 value = SDL_JoystickGetHat(mJoystick.get(), index);
      // Each direction is translated by itself, so a diagonal keeps both: SDL_HAT_UP with
      // SDL_HAT_RIGHT gives HatUp | HatRight, and a centred hat 0.
      return U8(((value & SDL_HAT_UP) ? HatUp : 0) | ((value & SDL_HAT_RIGHT) ? HatRight : 0) |
                ((value & SDL_HAT_DOWN) ? HatDown : 0) | ((value & SDL_HAT_LEFT) ? HatLeft : 0));
   }

private:
   std::unique_ptr<SDL_Joystick, JoystickCloser> mJoystick;
};

class SdlJoystickSystem : public JoystickSystem
{
public:
   ~SdlJoystickSystem() override { Sdl::stopSubsystems(SDL_INIT_JOYSTICK); }

   S32 count() override { return SDL_NumJoysticks(); }
   std::unique_ptr<Joystick> open(S32 index) override
   {
      SDL_Joystick* joystick = SDL_JoystickOpen(index);
      if (!joystick)
         return nullptr;
      return std::make_unique<SdlJoystick>(joystick);
   }
   void update() override { SDL_JoystickUpdate(); }
};
} // namespace

std::unique_ptr<JoystickSystem> JoystickSystem::start()
{
   if (!Sdl::startSubsystems(SDL_INIT_JOYSTICK))
      return nullptr;
   // With the events off, pumping SDL's events no longer refreshes the joysticks; update() has to.
   SDL_JoystickEventState(SDL_IGNORE);
   return std::make_unique<SdlJoystickSystem>();
}
