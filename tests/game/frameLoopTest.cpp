// One frame and its time step, watched through recording services, a fake
// clock, a recording network interface and a fake canvas: the phases and
// their zones, the scaled step, the server and client sides, rendering with
// "$frameSkip", the published clock and frame rate, pacing (the idle wait
// included) and quitting.
#include "console/console.h"
#include "core/iTickable.h"
#include "game/demoGame.h"
#include "game/fpsCounter.h"
#include "game/winTimer.h"
#include "platform/applicationCanvas.h"
#include "platform/displayConnection.h"
#include "platform/glContext.h"
#include "platform/netServices.h"
#include "platform/platform.h"
#include "platform/profiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The fake time in nanoseconds; it moves only when a test or a recorded wait moves it.
U64 gNow = 0;
std::vector<std::string> gCalls;
// Simulation milliseconds until the next queued event; negative: none queued.
S64 gNextSimEventMs = -1;
// When not negative, the next wait ends after this many milliseconds, as
// input arriving ends it.
F64 gWakeAfterMs = -1;

// Fills the slot that tells the loop when the simulation next has work. With nothing queued it
// returns false and leaves ms as it was.
bool fakeTimeToNextSimEvent(U32& ms)
{
   if (gNextSimEventMs < 0)
      return false;
   ms = U32(gNextSimEventMs);
   return true;
}

U64 fakeClock()
{
   return gNow;
}

void advanceClockMs(F64 ms)
{
   // Rounded to whole nanoseconds, so a fraction counts in full: 0.4 ms adds 400000.
   gNow += U64(std::llround(ms * 1000000.0));
}

// "call Zone/Inner/..." from the outermost zone in.
void note(const std::string& call)
{
   // Climbs from the current profiler node to its parents and puts each name in front, so the
   // outermost zone comes first. The climb ends at a node without a zone. With the profiler off
   // the path stays empty and the call is noted bare, which is what lets most tests compare
   // against plain texts such as "advance 20".
   std::string path;
   Profiler* profiler = Profiler::get();
   for (ProfilerNode* node = profiler->isEnabled() ? profiler->getCurrentNode() : nullptr; node && node->zone;
        node = node->parent)
      path = node->zone->name + (path.empty() ? "" : "/" + path);
   gCalls.push_back(path.empty() ? call : call + " " + path);
}

// The entries are matched to the members of FrameServices by position, so their order here must
// follow that struct.
const FrameServices recordingServices = {
   [] { note("net"); },
   [] { note("platform"); },
   [] { note("telnetConsole"); },
   [] { note("telnetDebugger"); },
   [](U32 ms) {
      // Notes the wait that was asked for, then moves the clock by the time it really took. An
      // early wake serves one wait and is cleared: a wait of 20 woken after 5 moves the clock to
      // 5, and the next wait runs its full length again.
      note("wait " + std::to_string(ms));
      advanceClockMs(gWakeAfterMs >= 0 ? gWakeAfterMs : ms);
      gWakeAfterMs = -1;
   },
   [](U32 ms) { note("advance " + std::to_string(ms)); },
   fakeTimeToNextSimEvent,
   [] { note("audio"); },
};

class RecordingNet : public NetInterface
{
public:
   void dispatchDatagram(const TransportAddress&, const U8*, U32) override { note("packet"); }
   void sendServerPackets() override { note("serverPackets"); }
   void sendClientPackets() override { note("clientPackets"); }
   void handleTimeouts() override { note("timeouts"); }
};

class FakeCanvas : public ApplicationCanvas
{
public:
   void renderFrame(bool preRenderOnly, bool swapBuffers) override
   {
      // Gives "render swap" for a full frame and "preRender swap" for one that is only prepared;
      // the tests search for these texts.
      note(std::string(preRenderOnly ? "preRender" : "render") + (swapBuffers ? " swap" : ""));
   }
   void reset() override { note("reset"); }
   bool handleInputEvent(const InputEvent&) override { return false; }
   void handleAbsoluteMouseMove(const MouseMotionEvent&) override {}
   Point2I getExtent() const override { return Point2I(640, 480); }
};

// A request to switch the profiler on or off takes effect when the outermost zone is left, so this
// enters and leaves one. It must be called outside any other zone.
void settleProfiler()
{
   PROFILE_SCOPE(FrameLoopTestSettle);
}

// A window on a display that shows 50 frames a second, and a context whose
// swap may wait for it.
class FiftyHertzDisplay : public HeadlessDisplay
{
public:
   // 50 frames a second make 20 ms a frame, the figure behind the waits expected below.
   U32 refreshRate() const override { return 50; }
};

class SwapIntervalContext : public HeadlessGlContext
{
public:
   explicit SwapIntervalContext(S32 interval) : mInterval(interval) {}
   // With 1 the swap itself waits for the display; with 0 the loop has to do the waiting.
   S32 swapInterval() const override { return mInterval; }

private:
   S32 mInterval;
};

class FrameLoopTest : public testing::Test
{
protected:
   void SetUp() override
   {
      gNow = 0;
      gNextSimEventMs = -1;
      gWakeAfterMs = -1;
      gCalls.clear();
      // The fake clock and the default time settings go in before the game is made, so the game
      // starts at fake time 0 and takes nothing over from the test before.
      Platform::setClockSource(fakeClock);
      Platform::resetVirtualTime();
      ITickable::resetTickState();
      gTimeScale = 1.0f;
      gTimeAdvance = 0;
      gFrameSkip = 0;
      mGame.reset(new DemoGame(recordingServices));
   }

   void TearDown() override
   {
      // The game goes while the fake clock is still in place; only then does the real one return.
      mGame.reset();
      Platform::setClockSource(nullptr);
      Con::writeVariable("Pref::timeManagerProcessInterval", "0");
      gTimeScale = 1.0f;
      gTimeAdvance = 0;
      gFrameSkip = 0;
   }

   // Hands a time event straight to the game, past mainLoop: no wait happens and gNow stays where
   // it is, so a test that needs the real clock to move as well must advance it itself.
   void timeStep(U32 elapsed) { mGame->processTimeEvent(makeTimeEvent(elapsed)); }
   // A new game at time 0 (the old one goes first: each hands the post of Game
   // back to the one it replaced).
   void restartGame()
   {
      gNow = 0;
      mGame.reset();
      mGame.reset(new DemoGame(recordingServices));
   }
   // A new game on a 50 Hz display with the swap interval, drawing the canvas.
   void restartOnFiftyHertzDisplay(FakeCanvas& canvas, S32 swapInterval)
   {
      // The restart comes first, since the display, the context and the canvas belong to the
      // services of the game that is current.
      restartGame();
      services().installDisplay(std::make_unique<FiftyHertzDisplay>());
      services().installGlContext(std::make_unique<SwapIntervalContext>(swapInterval));
      services().setCanvas(&canvas);
   }
   ApplicationServices& services() { return mGame->services(); }

   // Matches the start of the text only, so "render" doesn't find "preRender swap". The calls keep
   // the order in which they were made.
   std::vector<std::string> callsStartingWith(const std::string& prefix) const
   {
      std::vector<std::string> found;
      for (const std::string& call : gCalls)
         if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
      return found;
   }

   std::unique_ptr<DemoGame> mGame;
};
} // namespace

TEST_F(FrameLoopTest, AFrameRunsItsPhasesInOrderEachInItsZone)
{
   RecordingNet net;
   services().net().setNetInterface(&net);
   FakeCanvas canvas;
   services().setCanvas(&canvas);
   Con::writeVariable("Pref::timeManagerProcessInterval", "200");
   Profiler::get()->requestEnable(true);
   // Without this the request to record would still be pending when the frame begins, and its
   // calls would carry no zones.
   settleProfiler();

   // 150 ms of the 200 ms interval are gone, which leaves a wait of 50 and a step of 200. That
   // step is long enough for the server side (32 ms) and for audio (more than 124 ms), so each
   // phase turns up in this one frame.
   advanceClockMs(150);
   mGame->mainLoop();
   // Switched off again so that later tests note their calls without zones.
   Profiler::get()->requestEnable(false);
   settleProfiler();

   const std::string step = "MainLoop/GameProcessEvents/ProcessTimeEvent";
   EXPECT_EQ((std::vector<std::string>{
                "net MainLoop/NetProcessMain",
                "platform MainLoop/PlatformProcessMain",
                "telnetConsole MainLoop/TelconsoleProcessMain",
                "telnetDebugger MainLoop/TelDebuggerProcessMain",
                "wait 50 MainLoop/TimeManagerProcessMain",
                "serverPackets " + step + "/ServerNetProcess",
                "advance 200 " + step + "/SimAdvanceTime",
                "audio " + step + "/ClientProcess",
                "clientPackets " + step + "/ClientNetProcess",
                "render swap " + step + "/RenderFrame",
                "timeouts " + step,
             }),
             gCalls);
}

TEST_F(FrameLoopTest, TheStepIsClampedScaledOrFixedWhileTheVirtualClockFollowsRealTime)
{
   // For one elapsed time, step is what the simulation is advanced by and virtualAdvance is what
   // the virtual clock moves by. The two differ as soon as a scale or a fixed advance is set.
   struct Case
   {
      U32 elapsed;
      S32 timeAdvance;
      F32 timeScale;
      U32 step;
      U32 virtualAdvance;
   };
   // 33 ms at half speed are 16.5 and give a step of 16, while the virtual clock moves the full
   // 33. 5000 ms are cut to 1024 for both. A fixed advance of 16 replaces the 10 ms for the
   // simulation only. A negative advance or scale gives 0 instead of running backwards, and a huge
   // scale stops at 0x7fffffff, the largest signed 32-bit value.
   const Case cases[] = {
      {33, 0, 0.5f, 16, 33},  {5000, 0, 1.0f, 1024, 1024}, {10, 16, 1.0f, 16, 10},
      {33, 0, 0.0f, 0, 33},   {33, -5, 1.0f, 0, 33},       {33, 0, -1.0f, 0, 33},
      {10, 0, 0.7f, 7, 10},   {1000, 0, 1e30f, 0x7fffffff, 1000},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(testing::Message() << test.elapsed << " ms, advance " << test.timeAdvance << ", scale "
                                      << test.timeScale);
      gTimeAdvance = test.timeAdvance;
      gTimeScale = test.timeScale;
      gCalls.clear();
      // The virtual clock runs on from case to case, so only the difference is compared.
      const U32 before = Platform::virtualTimeMs();
      timeStep(test.elapsed);
      EXPECT_EQ(std::vector<std::string>{"advance " + std::to_string(test.step)}, callsStartingWith("advance"));
      EXPECT_EQ(test.virtualAdvance, Platform::virtualTimeMs() - before);
   }
}

TEST_F(FrameLoopTest, TheServerSideRunsOnce32MsHaveAccumulated)
{
   // The sums are 10, 20, 30, 31 and 32, so the fifth call is the first to return true. The two
   // after it must return true as well, even the one with a step of 0.
   const U32 steps[] = {10, 10, 10, 1, 1, 0, 50};
   const bool expected[] = {false, false, false, false, true, true, true};
   for (U32 i = 0; i < countOf(steps); ++i)
      EXPECT_EQ(expected[i], mGame->advanceServerTime(steps[i])) << "step " << i;
}

TEST_F(FrameLoopTest, AudioIsUpdatedOnlyAfterMoreThan124Ms)
{
   // The gap counts from the last update, not from the last call. 125 is the first time more than
   // 124 ms after 0; then 249 is exactly 124 after that update and still too early, and 250 is
   // due.
   const U32 clockMs[] = {100, 124, 125, 200, 249, 250};
   const bool updated[] = {false, false, true, false, false, true};
   for (U32 i = 0; i < countOf(clockMs); ++i)
   {
      gNow = U64(clockMs[i]) * 1000000ull;
      gCalls.clear();
      // The step passed in is 0 throughout: the audio update goes by the clock, not by the step.
      EXPECT_TRUE(mGame->advanceClientTime(0));
      EXPECT_EQ(updated[i], !callsStartingWith("audio").empty()) << "at " << clockMs[i] << " ms";
   }
}

TEST_F(FrameLoopTest, FrameSkipDrawsEveryThirdFrameFullyAndCountsOnlyDrawnFrames)
{
   FakeCanvas canvas;
   services().setCanvas(&canvas);
   // With 3, frames 0, 3 and 6 are rendered and the ones between are only pre-rendered.
   gFrameSkip = 3;
   for (int frame = 0; frame < 7; ++frame)
      timeStep(16);
   std::vector<std::string> drawn;
   // "ender" is the part that "render" and "preRender" share, so one search collects both in
   // order.
   for (const std::string& call : gCalls)
      if (call.find("ender") != std::string::npos)
         drawn.push_back(call);
   EXPECT_EQ((std::vector<std::string>{"render swap", "preRender swap", "preRender swap", "render swap",
                                       "preRender swap", "preRender swap", "render swap"}),
             drawn);
   // Pre-rendered frames count too: 3 full and 4 prepared ones make 7.
   EXPECT_EQ(7u, mGame->framesDrawn());

   // While nothing may be drawn (a minimised window) the counter stands still.
   gCalls.clear();
   services().display().setRendering(false);
   timeStep(16);
   // Both prefixes are checked because a pre-rendered frame would not show up under "render".
   EXPECT_TRUE(callsStartingWith("render").empty() && callsStartingWith("preRender").empty());
   EXPECT_EQ(7u, mGame->framesDrawn());
}

TEST_F(FrameLoopTest, WithoutACanvasSimulationAndTicksStillAdvance)
{
   // Deriving from ITickable is all the counter does to receive ticks; nothing in the test
   // registers it.
   struct Counter : ITickable
   {
      U32 ticks = 0;
      void processTick() override { ++ticks; }
      void interpolateTick(F32) override {}
      void advanceElapsed(F32) override {}
   } counter;
   // 64 ms hold two ticks of 32 ms, hence the count of 2 below.
   timeStep(64);
   EXPECT_EQ(std::vector<std::string>{"advance 64"}, callsStartingWith("advance"));
   EXPECT_EQ(2u, counter.ticks);
   EXPECT_EQ(0u, mGame->framesDrawn());
}

TEST_F(FrameLoopTest, PublishesTheVirtualClockInSeconds)
{
   // Two steps are needed because a single one is cut at 1024 ms: 1024 + 476 = 1500 ms, published
   // as "1.5".
   timeStep(1024);
   timeStep(476);
   EXPECT_STREQ("1.5", Con::readVariable("Sim::Time"));
}

TEST_F(FrameLoopTest, PublishesFramesPerSecondAbout750MsAfterTheFirstFrame)
{
   // The counter is one for the whole program: start it afresh.
   fpsReset();
   // Emptied so that the first published value can be told from one left by an earlier test.
   Con::writeVariable("fps::real", "");
   Con::writeVariable("fps::virtual", "");
   U32 frames = 0;
   for (; frames * 16 < 1200; ++frames)
   {
      const std::string before = Con::readVariable("fps::real");
      // The value was read before this pass's frame, so it shows what was published by frames * 16
      // ms. It must stay empty up to 736 ms, the last multiple of 16 within 750.
      if (frames * 16 <= 750)
      {
         EXPECT_EQ("", before) << "after " << frames * 16 << " ms";
      }
      // The clock and the step move by the same 16 ms, so the real and the virtual rate must come
      // out equal.
      advanceClockMs(16);
      timeStep(16);
   }
   const std::string real = Con::readVariable("fps::real");
   // Two digits, a point and one decimal, as in "62.5", which is 1000 / 16. The rate itself is
   // given a tolerance of 5.
   ASSERT_EQ(4u, real.size());
   EXPECT_EQ('.', real[2]);
   EXPECT_NEAR(62.5, std::atof(real.c_str()), 5.0);
   EXPECT_EQ(real, Con::readVariable("fps::virtual"));
}

// 1000 frames of 0.4 ms are 400 ms. A timer that dropped the fraction at each restart would report
// 0 every time and the total would stay 0.
TEST_F(FrameLoopTest, FrameTimerCarriesFractionsOfAMillisecond)
{
   WinTimer timer;
   U32 total = 0;
   for (int frame = 0; frame < 1000; ++frame)
   {
      advanceClockMs(0.4);
      total += timer.getElapsedMs();
      timer.restart();
   }
   EXPECT_NEAR(400.0, F64(total), 1.0);
}

TEST_F(FrameLoopTest, AQuitRequestEndsTheRunBeforeThatFramesTimeStep)
{
   // This game pumps the real Platform::process, where the recording services only make a note, so
   // that the quit request below reaches it. Of the other slots just the simulation step leaves a
   // trace.
   DemoGame game(FrameServices{[] {}, Platform::process, [] {}, [] {}, [](U32) {},
                               [](U32 ms) { note("advance " + std::to_string(ms)); }, fakeTimeToNextSimEvent,
                               [] {}});
   advanceClockMs(20);
   game.mainLoop();
   EXPECT_TRUE(game.isRunning());
   EXPECT_EQ(std::vector<std::string>{"advance 20"}, callsStartingWith("advance"));

   Platform::requestQuit(0);
   advanceClockMs(20);
   game.mainLoop();
   EXPECT_FALSE(game.isRunning());
   // Still the one step of the first frame: the frame that takes in the quit request ends without
   // advancing the simulation.
   EXPECT_EQ(std::vector<std::string>{"advance 20"}, callsStartingWith("advance"));
}

TEST_F(FrameLoopTest, WhileNothingIsDrawnAFrameWaitsForWhatIsDueNext)
{
   FakeCanvas canvas;
   // Each case describes one frame from a fresh game. alreadyElapsedMs is how much of the frame's
   // time is gone when the loop starts, and waits is what it then asks for; an empty list means it
   // goes on at once.
   struct Case
   {
      const char* what;
      S64 nextSimEventMs;
      F64 alreadyElapsedMs;
      F32 timeScale;
      S32 timeAdvance;
      S32 interval;
      bool canvasDrawing;
      bool canvasHidden;
      bool eventPosted;
      std::vector<std::string> waits;
   };
   // The wait runs to the next event in real time, less what has elapsed, rounded up and at most
   // 32 ms. An event in 10 ms at half speed is 20 ms away, and 0.5 ms left over become 1. The
   // preference sets a lower bound: 50 lengthens the idle wait of 32, 10 leaves it alone, but 10
   // does hold back an event due in 3. With fixed steps, a queued event means no wait at all.
   const Case cases[] = {
      {"nothing queued", -1, 0, 1.0f, 0, 0, false, false, false, {"wait 32"}},
      {"event in 10 ms", 10, 0, 1.0f, 0, 0, false, false, false, {"wait 10"}},
      {"event in 10 ms, 4 ms gone", 10, 4, 1.0f, 0, 0, false, false, false, {"wait 6"}},
      {"event in 10 ms at half speed", 10, 0, 0.5f, 0, 0, false, false, false, {"wait 20"}},
      {"event in 10 ms, 12 ms gone", 10, 12, 1.0f, 0, 0, false, false, false, {}},
      {"event in 1 ms, 0.5 ms gone", 1, 0.5, 1.0f, 0, 0, false, false, false, {"wait 1"}},
      {"event due now", 0, 0, 1.0f, 0, 0, false, false, false, {}},
      {"event far ahead", 5000, 0, 1.0f, 0, 0, false, false, false, {"wait 32"}},
      {"time standing still", 10, 0, 0.0f, 0, 0, false, false, false, {"wait 32"}},
      {"fixed steps with an event", 5000, 0, 1.0f, 16, 0, false, false, false, {}},
      {"fixed steps without events", -1, 0, 1.0f, 16, 0, false, false, false, {"wait 32"}},
      {"a window draws", -1, 0, 1.0f, 0, 0, true, false, false, {}},
      {"a hidden window", -1, 0, 1.0f, 0, 0, true, true, false, {"wait 32"}},
      {"an event waits", -1, 0, 1.0f, 0, 0, false, false, true, {}},
      {"a longer interval", -1, 0, 1.0f, 0, 50, false, false, false, {"wait 50"}},
      {"a shorter interval", -1, 0, 1.0f, 0, 10, false, false, false, {"wait 32"}},
      {"a shorter interval, event sooner", 3, 0, 1.0f, 0, 10, false, false, false, {"wait 10"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      // Comes before the clock is advanced, so that the elapsed time counts from this game's start
      // at 0.
      restartGame();
      gNextSimEventMs = c.nextSimEventMs;
      gTimeScale = c.timeScale;
      gTimeAdvance = c.timeAdvance;
      Con::writeIntVariable("Pref::timeManagerProcessInterval", c.interval);
      services().setCanvas(c.canvasDrawing ? &canvas : nullptr);
      services().display().setRendering(!c.canvasHidden);
      // An event already in the queue has to be handled now, so the frame must not sleep.
      if (c.eventPosted)
         mGame->postEvent(makeTimeEvent(0));
      advanceClockMs(c.alreadyElapsedMs);
      // Drops whatever the setup noted, leaving only this frame's calls.
      gCalls.clear();
      mGame->mainLoop();
      EXPECT_EQ(c.waits, callsStartingWith("wait"));
   }
}

TEST_F(FrameLoopTest, ADrawnFrameComesNoSoonerThanTheDisplayShowsTheOneBefore)
{
   FakeCanvas canvas;
   // calls holds the waits and the renders of one drawn frame, or of the two passes it takes when
   // input ends the first wait.
   struct Case
   {
      const char* what;
      S32 swapInterval;
      S32 interval;
      bool hidden;
      // Input ending the first wait this soon; negative: none.
      F64 wakeAfterMs;
      std::vector<std::string> calls;
   };
   // At 50 Hz the next frame is due after 20 ms, unless the preference asks for more, as 30 does.
   // A swap that waits by itself needs no wait from the loop. Input after 5 ms leaves 15 for the
   // second pass. A hidden window draws nothing and gets the idle wait of 32.
   const Case cases[] = {
      {"the display's frame", 0, 0, false, -1, {"wait 20", "render swap"}},
      {"a longer interval", 0, 30, false, -1, {"wait 30", "render swap"}},
      {"the swap waits for the display", 1, 0, false, -1, {"render swap"}},
      {"input ends the wait", 0, 0, false, 5, {"wait 20", "wait 15", "render swap"}},
      {"a hidden window", 0, 0, true, -1, {"wait 32"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      restartOnFiftyHertzDisplay(canvas, c.swapInterval);
      services().display().setRendering(!c.hidden);
      Con::writeIntVariable("Pref::timeManagerProcessInterval", c.interval);
      gWakeAfterMs = c.wakeAfterMs;
      gCalls.clear();
      mGame->mainLoop();
      // The woken pass returns early with neither a time step nor a drawing; the second pass waits
      // out the rest and draws.
      if (c.wakeAfterMs >= 0)
      {
         EXPECT_EQ(std::vector<std::string>{}, callsStartingWith("advance")) << "no time step before the display's frame";
         mGame->mainLoop();
      }
      // Waits are put before renders whatever their order in gCalls, and the zone path, if there
      // is one, is cut off.
      std::vector<std::string> calls = callsStartingWith("wait");
      for (const std::string& render : callsStartingWith("render"))
         calls.push_back(render.substr(0, render.find(" MainLoop")));
      EXPECT_EQ(c.calls, calls);
      services().setCanvas(nullptr);
   }
}

TEST_F(FrameLoopTest, UnpacedFramesOnRequestAreNotHeldToTheDisplay)
{
   FakeCanvas canvas;
   // The first frame has no drawing behind it and waits the full 20 ms; later ones have used 5 and
   // wait 15, so the step stays at 20. Unpaced frames don't wait, so their steps are the 5 ms of
   // drawing, after a first one of 0. The preference still holds when unpaced: with 8, the wait is
   // 8 and then 3, and each step is 8.
   struct Case
   {
      const char* what;
      // Text and not a flag, so that an unset preference ("") can be tried too; it is paced just
      // like "0".
      const char* disableVerticalSync;
      S32 interval;
      // Each frame's waits and its time step, frame after frame.
      std::vector<std::string> calls;
   };
   // Drawing takes 5 ms a frame on a 50 Hz display.
   const Case cases[] = {
      {"paced", "0", 0,
       {"wait 20", "advance 20", "wait 15", "advance 20", "wait 15", "advance 20", "wait 15", "advance 20"}},
      {"unset", "", 0,
       {"wait 20", "advance 20", "wait 15", "advance 20", "wait 15", "advance 20", "wait 15", "advance 20"}},
      {"unpaced", "1", 0, {"advance 0", "advance 5", "advance 5", "advance 5"}},
      {"unpaced under a longer interval", "1", 8,
       {"wait 8", "advance 8", "wait 3", "advance 8", "wait 3", "advance 8", "wait 3", "advance 8"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      restartOnFiftyHertzDisplay(canvas, 0);
      Con::writeVariable("$pref::Video::disableVerticalSync", c.disableVerticalSync);
      Con::writeIntVariable("Pref::timeManagerProcessInterval", c.interval);
      gCalls.clear();
      for (int frame = 0; frame < 4; ++frame)
      {
         mGame->mainLoop();
         // Stands for the time spent drawing; it falls into the next frame's elapsed time.
         advanceClockMs(5);
      }
      std::vector<std::string> calls;
      // Goes through gCalls in order, so the alternation of waits and steps is checked as well as
      // their lengths.
      for (const std::string& call : gCalls)
         if (call.compare(0, 5, "wait ") == 0 || call.compare(0, 8, "advance ") == 0)
            calls.push_back(call.substr(0, call.find(" MainLoop")));
      EXPECT_EQ(c.calls, calls);
      EXPECT_EQ(4u, mGame->framesDrawn());
      services().setCanvas(nullptr);
   }
   // The console is shared by all the tests, so the preference goes back to unset.
   Con::writeVariable("$pref::Video::disableVerticalSync", "");
}
