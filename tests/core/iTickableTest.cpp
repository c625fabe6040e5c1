// Fixed-tick objects: how many ticks an elapsed time runs, the interpolation
// fraction and elapsed seconds, the processing flag, and objects made or
// destroyed while a pass runs.
#include "core/iTickable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> gCalls;
// Runs after every tick with the name of the object ticking; kept outside the
// objects, so an object may be destroyed by it.
std::function<void(const std::string&)> gAfterTick;

class Recorder : public ITickable
{
public:
   explicit Recorder(std::string name) : mName(std::move(name)) {}

   U32 ticks = 0;
   std::vector<F32> fractions;
   std::vector<F32> seconds;

   void processTick() override
   {
      ++ticks;
      gCalls.push_back(mName + " tick");
      if (gAfterTick)
         gAfterTick(mName);
   }
   void interpolateTick(F32 fraction) override
   {
      fractions.push_back(fraction);
      gCalls.push_back(mName + " interpolate");
   }
   void advanceElapsed(F32 elapsed) override
   {
      seconds.push_back(elapsed);
      gCalls.push_back(mName + " advance");
   }

private:
   std::string mName;
};

class TickableTest : public testing::Test
{
protected:
   void SetUp() override
   {
      ITickable::resetTickState();
      gCalls.clear();
   }
   void TearDown() override { gAfterTick = nullptr; }
};
} // namespace

TEST_F(TickableTest, TicksFollowTheElapsedTimeAcross32MsBoundaries)
{
   struct Step
   {
      U32 elapsed;
      U32 ticks;
      F32 fraction;
      bool ticked;
   };
   // From a fresh state: 10 ms cross the first boundary, 22 more land on it,
   // 0 changes nothing, 100 from a boundary run 4 ticks (up to 128).
   const Step steps[] = {
      {10, 1, 0.6875f, true}, {22, 0, 0.0f, false}, {0, 0, 0.0f, false}, {100, 4, 28.0f / 32.0f, true},
   };
   Recorder object("a");
   for (const Step& step : steps)
   {
      SCOPED_TRACE(step.elapsed);
      const U32 before = object.ticks;
      EXPECT_EQ(step.ticked, ITickable::stepAll(step.elapsed));
      EXPECT_EQ(step.ticks, object.ticks - before);
      EXPECT_FLOAT_EQ(step.fraction, object.fractions.back());
      EXPECT_FLOAT_EQ(F32(step.elapsed) / 1000.0f, object.seconds.back());
   }
}

TEST_F(TickableTest, ObjectsNotProcessingOnlyHearAboutElapsedTime)
{
   Recorder active("active");
   Recorder idle("idle");
   idle.setProcessTicks(false);
   EXPECT_FALSE(idle.getProcessTicks());
   ITickable::stepAll(40);
   EXPECT_EQ((std::vector<std::string>{"active tick", "active tick", "active interpolate", "active advance",
                                       "idle advance"}),
             gCalls);
}

TEST_F(TickableTest, AnObjectMadeDuringATickTicksInTheSamePass)
{
   Recorder maker("maker");
   std::unique_ptr<Recorder> made;
   gAfterTick = [&](const std::string& name) {
      if (name == "maker" && !made)
         made.reset(new Recorder("made"));
   };
   ITickable::stepAll(64);
   EXPECT_EQ((std::vector<std::string>{"maker tick", "made tick", "maker tick", "made tick", "maker interpolate",
                                       "made interpolate", "maker advance", "made advance"}),
             gCalls);
}

TEST_F(TickableTest, ObjectsDestroyedDuringAPassAreNotVisitedAndNoOtherIsSkipped)
{
   // Destroying the object being ticked, and one further along the list.
   std::unique_ptr<Recorder> first(new Recorder("first"));
   std::unique_ptr<Recorder> second(new Recorder("second"));
   std::unique_ptr<Recorder> third(new Recorder("third"));
   std::unique_ptr<Recorder> fourth(new Recorder("fourth"));
   gAfterTick = [&](const std::string& name) {
      if (name == "first")
         third.reset();
      if (name == "second")
         second.reset();
   };
   ITickable::stepAll(64);
   EXPECT_EQ((std::vector<std::string>{"first tick", "second tick", "fourth tick", "first tick", "fourth tick",
                                       "first interpolate", "fourth interpolate", "first advance",
                                       "fourth advance"}),
             gCalls);

   // The list closed up behind them: the survivors keep their order.
   gCalls.clear();
   ITickable::stepAll(32);
   EXPECT_EQ((std::vector<std::string>{"first tick", "fourth tick", "first interpolate", "fourth interpolate",
                                       "first advance", "fourth advance"}),
             gCalls);
}

TEST_F(TickableTest, AStepRunFromInsideATickEndsTheOuterStepWhereItStopped)
{
   // A tick that runs 96 ms of frames of its own (a modal menu opened from
   // a tick): the outer 64 ms step runs no ticks beyond the inner one's 3,
   // and the clock goes on from where they left it (4 ticks cover 128 ms).
   Recorder object("a");
   bool nested = false;
   gAfterTick = [&](const std::string&) {
      if (nested)
         return;
      nested = true;
      ITickable::stepAll(96);
   };
   ITickable::stepAll(64);
   EXPECT_EQ(4u, object.ticks);
   ITickable::stepAll(32);
   EXPECT_EQ(4u, object.ticks);
   ITickable::stepAll(32);
   EXPECT_EQ(5u, object.ticks);
}
