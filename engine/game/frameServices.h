// FrameServices: the steps one frame and its time step take outside the
// application object. The engine's own are the default (the telnet polls and
// the audio update reach the running application's services); a test hands a
// DemoGame its own to watch and steer a frame.
#pragma once

#include "platform/types.h"

struct FrameServices
{
   // The datagram poll ("NetProcessMain").
   void (*netProcess)();
   // The platform step ("PlatformProcessMain").
   void (*platformProcess)();
   // "TelconsoleProcessMain" and "TelDebuggerProcessMain".
   void (*pollTelnetConsole)();
   void (*pollTelnetDebugger)();
   // The time manager's wait for the rest of the frame interval.
   void (*waitForInput)(U32 ms);
   // The object model's clock and event queue ("SimAdvanceTime").
   void (*advanceSimulation)(U32 ms);
   // Simulation milliseconds until the object model's next event is due;
   // false when none is queued.
   bool (*timeToNextSimEvent)(U32& ms);
   // The audio layer's update, at most every 125 ms.
   void (*updateAudio)();

   static const FrameServices& engine();
};
