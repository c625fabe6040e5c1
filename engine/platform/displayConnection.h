// DisplayConnection: the program's connection to the desktop: the window and
// its state as the frame loop sees it, the per-frame pump of the window
// system's events, and the input devices. Chosen at start-up: the SDL
// connection when a desktop is reached, else HeadlessDisplay, which has no
// window (never in the background, always rendering) and no input devices.
// Back-ends hold what they take from the system (SDL objects, GL names, AL
// buffers and sources, FreeType faces) in RAII wrappers from the moment it
// exists (backEnd.h).
#pragma once

#include "platform/backEnd.h"

class DisplayConnection : public BackEnd
{
public:
   const char* deviceName() const override { return "display"; }

   // True when a desktop is reached, so a window can open on it.
   virtual bool reachesDesktop() const = 0;
   // The platform step of every frame: takes what the window system queued.
   virtual void pumpEvents() = 0;

   // Window state. Rendering stops while the window can't be seen
   // (minimised); the mouse lock keeps the cursor inside the window.
   virtual bool isInBackground() const = 0;
   virtual bool isRendering() const = 0;
   virtual void setRendering(bool rendering) = 0;
   virtual void setMouseLocked(bool locked) = 0;
   virtual bool isMouseLocked() const = 0;

   // Input devices: started with the platform (unless the console window
   // reads the keyboard) and stopped at its shut-down; scripts switch them on
   // and off as a whole when the game gains or loses the user's attention.
   virtual void startInputDevices() = 0;
   virtual void stopInputDevices() = 0;
   virtual bool inputDevicesActive() const = 0;
   virtual void activateInputDevices() = 0;
   virtual void deactivateInputDevices() = 0;
};

// No desktop: no window, no events, no input devices; the window state and
// the activation are only the flags a window and devices would obey.
class HeadlessDisplay : public DisplayConnection
{
public:
   bool reachesDesktop() const override { return false; }
   void pumpEvents() override {}

   bool isInBackground() const override { return false; }
   bool isRendering() const override { return mRendering; }
   void setRendering(bool rendering) override { mRendering = rendering; }
   void setMouseLocked(bool locked) override { mMouseLocked = locked; }
   bool isMouseLocked() const override { return mMouseLocked; }

   void startInputDevices() override {}
   void stopInputDevices() override {}
   bool inputDevicesActive() const override { return mInputDevicesActive; }
   void activateInputDevices() override { mInputDevicesActive = true; }
   void deactivateInputDevices() override { mInputDevicesActive = false; }

private:
   bool mRendering = true;
   bool mMouseLocked = false;
   bool mInputDevicesActive = false;
};
