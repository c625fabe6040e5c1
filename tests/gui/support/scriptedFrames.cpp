// The scripted platform step.
#include "gui/support/scriptedFrames.h"

#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
std::deque<std::function<bool()>> gSteps;
U32 gStepStart = 0;
bool gStepStarted = false;
// Only ends a run whose step never comes; a step that comes late on a busy
// machine, or under the sanitizers, still passes.
const U32 stepPatienceMs = 60000;

void endRun(const char* why)
{
   ADD_FAILURE() << why;
   gSteps.clear();
   if (Game)
      Game->setRunning(false);
}

void scriptedPlatformStep()
{
   if (gSteps.empty())
      endRun("a frame ran with no scripted step left");
   else
   {
      if (!gStepStarted)
      {
         gStepStarted = true;
         gStepStart = Platform::getRealMilliseconds();
      }
      if (gSteps.front()())
      {
         gSteps.pop_front();
         gStepStarted = false;
      }
      else if (Platform::getRealMilliseconds() - gStepStart > stepPatienceMs)
         endRun("a scripted step kept waiting");
   }
   FrameServices::engine().platformProcess();
}

void noWait(U32)
{
}
} // namespace

namespace ScriptedFrames
{
FrameServices services()
{
   FrameServices services = FrameServices::engine();
   services.platformProcess = scriptedPlatformStep;
   services.waitForInput = noWait;
   return services;
}

void add(std::function<bool()> step)
{
   gSteps.push_back(std::move(step));
}

void addAction(std::function<void()> action)
{
   add([action] {
      action();
      return true;
   });
}

bool finish()
{
   const bool all = gSteps.empty();
   gSteps.clear();
   gStepStarted = false;
   return all;
}
} // namespace ScriptedFrames
