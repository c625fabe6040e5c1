// One frame of the program and its time step: the phases in their fixed
// order, the scaled step, the server and client sides, rendering and the
// frame statistics.
#include "game/demoGame.h"
#include "game/fpsCounter.h"

#include "console/console.h"
#include "core/iTickable.h"
#include "platform/applicationCanvas.h"
#include "platform/displayConnection.h"
#include "platform/glContext.h"
#include "platform/netServices.h"
#include "platform/platform.h"
#include "platform/profiler.h"

#include <cmath>

F32 gTimeScale = 1.0f;
S32 gTimeAdvance = 0;
S32 gFrameSkip = 0;

namespace
{
// A stall longer than this advances the game by this much only.
const U32 maxFrameMs = 1024;
const U32 audioUpdateIntervalMs = 125;
} // namespace

void DemoGame::mainLoop()
{
   PROFILE_SCOPE(MainLoop);
   // Back-ends lost during the previous frame are out of every call by now.
   services().releaseLost();
   runFramePhases();
}

void DemoGame::runModalFrames(const std::function<bool()>& done)
{
   while (isRunning() && !done())
   {
      PROFILE_SCOPE(ModalLoop);
      runFramePhases();
   }
}

void DemoGame::runFramePhases()
{
   {
      PROFILE_SCOPE(JournalMain);
      journalProcess();
   }
   {
      PROFILE_SCOPE(NetProcessMain);
      mFrameServices.netProcess();
   }
   {
      PROFILE_SCOPE(PlatformProcessMain);
      mFrameServices.platformProcess();
   }
   {
      PROFILE_SCOPE(TelconsoleProcessMain);
      mFrameServices.pollTelnetConsole();
   }
   {
      PROFILE_SCOPE(TelDebuggerProcessMain);
      mFrameServices.pollTelnetDebugger();
   }
   {
      PROFILE_SCOPE(TimeManagerProcessMain);
      mTimeManager.process(*this, mFrameServices.waitForInput, nextDueMs(), displayFrameMs());
   }
   {
      PROFILE_SCOPE(GameProcessEvents);
      processEvents();
   }
}

U32 scaledTimeStep(U32 elapsedMs)
{
   // Scripts set these to anything; a negative or huge step would fire every
   // scheduled event and run millions of ticks in one frame.
   if (gTimeAdvance != 0)
      return gTimeAdvance < 0 ? 0 : U32(gTimeAdvance);
   const F32 scaled = F32(elapsedMs) * gTimeScale;
   if (!(scaled > 0.0f))
      return 0;
   if (scaled >= 2147483648.0f)
      return 0x7fffffffu;
   return U32(scaled);
}

U32 DemoGame::nextDueMs()
{
   ApplicationCanvas* canvas = services().canvas();
   if ((canvas && services().display().isRendering()) || isJournalPlaying() || hasPendingEvents())
      return 0;
   U32 simulationMs;
   if (!mFrameServices.timeToNextSimEvent(simulationMs))
      return TimeManager::NothingDue;
   // Every frame is a step of its own then, whatever real time it takes.
   if (gTimeAdvance != 0)
      return 0;
   if (!(gTimeScale > 0.0f))
      return TimeManager::NothingDue;
   const F64 realMs = std::ceil(F64(simulationMs) / F64(gTimeScale));
   return realMs < F64(TimeManager::NothingDue) ? U32(realMs) : TimeManager::NothingDue;
}

U32 DemoGame::displayFrameMs()
{
   ApplicationServices& all = services();
   const U32 refresh = all.display().refreshRate();
   if (!all.canvas() || !all.display().isRendering() || refresh == 0 || all.glContext().swapInterval() != 0)
      return 0;
   // Asked for frames as fast as they draw: a game measuring itself, or one
   // that would rather tear than wait.
   if (Con::readBoolVariable("$pref::Video::disableVerticalSync", false))
      return 0;
   // Rounded up: never more frames than the display shows.
   return (1000 + refresh - 1) / refresh;
}

bool DemoGame::advanceServerTime(U32 ms)
{
   mServerTime += ms;
   return (mServerTime & ~(ITickable::TickMs - 1)) != mLastServerTick;
}

bool DemoGame::advanceClientTime(U32 ms)
{
   ITickable::stepAll(ms);
   const U32 now = Platform::getRealMilliseconds();
   if (now - mLastAudioUpdate >= audioUpdateIntervalMs)
   {
      mFrameServices.updateAudio();
      mLastAudioUpdate = now;
   }
   return true;
}

void DemoGame::processTimeEvent(const PlatformEvent& event)
{
   {
      PROFILE_SCOPE(ProcessTimeEvent);
      U32 elapsed = timeEventElapsed(event);
      if (elapsed > maxFrameMs)
         elapsed = maxFrameMs;
      const U32 step = scaledTimeStep(elapsed);
      // The virtual clock follows real time, not the scaled step.
      Platform::advanceVirtualTime(elapsed);

      bool server;
      {
         PROFILE_SCOPE(ServerProcess);
         server = advanceServerTime(step);
      }
      // The interface is read at each use: scripts run between them and may
      // replace it.
      NetServices& netServices = services().net();
      {
         PROFILE_SCOPE(ServerNetProcess);
         if (server && netServices.netInterface())
            netServices.netInterface()->sendServerPackets();
      }
      {
         PROFILE_SCOPE(SimAdvanceTime);
         mFrameServices.advanceSimulation(step);
      }
      bool client;
      {
         PROFILE_SCOPE(ClientProcess);
         client = advanceClientTime(step);
      }
      {
         PROFILE_SCOPE(ClientNetProcess);
         if (client && netServices.netInterface())
            netServices.netInterface()->sendClientPackets();
      }

      ApplicationCanvas* canvas = services().canvas();
      if (canvas && services().display().isRendering())
      {
         const bool preRenderOnly = gFrameSkip != 0 && S64(mFramesDrawn) % gFrameSkip != 0;
         PROFILE_SCOPE(RenderFrame);
         canvas->renderFrame(preRenderOnly, true);
         ++mFramesDrawn;
      }

      if (NetInterface* net = netServices.netInterface())
         net->handleTimeouts();
      fpsUpdate();
   }
   Con::writeFloatVariable("Sim::Time", F32(F64(Platform::virtualTimeMs()) / 1000.0));
}
