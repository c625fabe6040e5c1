// DemoGame: the application class of the program (the name is kept; nothing in
// it is a demo). It chooses the device back-ends, starts the libraries and the
// game in their fixed order, runs the frames (each a fixed sequence of phases
// ending in the time step) and stops everything again; its handlers take the
// platform events to the canvas, the action maps, the object model and
// networking.
#pragma once

#include "game/frameServices.h"
#include "game/timeManager.h"
#include "platform/gameInterface.h"

#include <functional>

// Engine globals that scripts steer, bound at game start-up: "$timeScale"
// multiplies each frame's time, a non-zero "$timeAdvance" replaces it, and a
// non-zero "$frameSkip" draws only every frameSkip-th frame fully.
extern F32 gTimeScale;
extern S32 gTimeAdvance;
extern S32 gFrameSkip;

class DemoGame : public GameInterface
{
public:
   explicit DemoGame(const FrameServices& frameServices = FrameServices::engine());

   void onTexturesLost() override;
   void onTexturesRestored() override;
   void redrawWindow() override;
   void resetCanvasScripts() override;
   // Calls the script function "onWindowFocusChange" while the game runs and
   // the function exists.
   void onWindowFocusChange(bool active) override;

   bool startUp(S32 argc, const char** argv) override;
   // One frame.
   void mainLoop() override;
   // Runs frames from inside a handler (a modal menu) until done answers
   // true or the run ends. Back-ends lost meanwhile stay until the outer
   // frame's start, since callers below may still hold them.
   void runModalFrames(const std::function<bool()>& done);
   void tearDown() override;

   void onPacketReceived(const PlatformEvent& event) override;
   void onMouseMove(const PlatformEvent& event) override;
   void processInputEvent(const PlatformEvent& event) override;
   void onQuit() override;
   // The time step.
   void processTimeEvent(const PlatformEvent& event) override;
   void onConsoleLine(const PlatformEvent& event) override;
   void onSocketAccept(const PlatformEvent& event) override;
   void onSocketReceive(const PlatformEvent& event) override;
   void onSocketNotify(const PlatformEvent& event) override;

   // The server side: true once a 32 ms boundary of server time is behind.
   bool advanceServerTime(U32 ms);
   // The client side: the fixed ticks, and audio every 125 ms of real time.
   bool advanceClientTime(U32 ms);

   // Frames the canvas was called for.
   U32 framesDrawn() const { return mFramesDrawn; }

   // When, in real milliseconds after the previous time event, something is
   // next due: 0 while a window draws, events wait, a journal plays back or a
   // simulation event is due; TimeManager::NothingDue when nothing is queued.
   U32 nextDueMs();
   // While the canvas draws, how long the display shows a frame: 0 when the
   // swap waits for the vertical retrace itself, when
   // "$pref::Video::disableVerticalSync" asks for unpaced frames, or when
   // nothing is drawn.
   U32 displayFrameMs();

protected:
   // One console error.
   void reportLostBackEnd(const char* deviceName, const char* reason) override;

private:
   // The phases of a frame after the lost back-ends are released.
   void runFramePhases();

   FrameServices mFrameServices;
   TimeManager mTimeManager;
   U32 mServerTime;
   U32 mLastServerTick;
   U32 mFramesDrawn;
   U32 mLastAudioUpdate;
};

// The simulation milliseconds of a frame of elapsed real milliseconds:
// "$timeAdvance" when set, else the time scaled by "$timeScale"; never
// negative.
U32 scaledTimeStep(U32 elapsedMs);
