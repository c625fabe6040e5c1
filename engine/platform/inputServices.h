// InputServices: what the platform layer and the window ask of the input
// devices: their start-up and shut-down, enabling them (the devices made) and
// activating them (read every frame) as the game gains and loses the user's
// attention, and the frame's read. This class answers for a program without
// an input layer: no devices, and activation is only a flag; the input layer
// derives from it. What an implementation takes from the system (SDL
// objects, GL names, AL buffers and sources, FreeType faces) it holds in RAII
// wrappers from the moment it exists.
#pragma once

class InputServices
{
public:
   virtual ~InputServices();

   // Platform start-up (unless the console window reads the keyboard) and
   // shut-down.
   virtual void init();
   virtual void destroy();
   // The devices made, or all released.
   virtual bool enable();
   virtual void disable();
   virtual bool isEnabled() const;
   // On window activation and deactivation.
   virtual void activateDevices();
   virtual void deactivateDevices();
   virtual bool devicesActive() const;
   // True while the system's devices were promised at start-up but not yet
   // started (the input layer starts its joysticks at the first question):
   // the platform meanwhile acts as though they ran, idle.
   virtual bool startPending() const;
   // Once per frame: every active device posts what changed.
   virtual void process();

private:
   bool mDevicesActive = false;
};
