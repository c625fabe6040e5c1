// The animation controller driven by hand: the play through the ends of the
// frame list as one table, auto-restore, merged time, invalid indices, a play
// time that has grown for days, and the "2DAC" block byte for byte.
#include "K2D/sprites/k2dAnimationController.h"
#include "K2D/support/k2dSpriteFixture.h"
#include "core/memStream.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct Step
{
   F32 elapsed;
   S32 index;
   // Play time in seconds as it accumulates, not wrapped to the animation's length: cycling
   // reaches 1.2 in a one-second animation while the index is back at 0.
   F64 time;
   bool finished;
};

struct PlayCase
{
   const char* name;
   // Field assignments in script syntax, handed to makeAnimation as the body of the animation
   // datablock.
   const char* fields;
   // With four frames in one second a frame lasts 0.25 s. Without cycling, 0.9 + 0.3 passes the
   // end, and the time is set to 0.875, the middle of the last frame. Ping-pong first stops at
   // 1.0, counts down, and finishes the same way once it falls below 0. Reverse starts at 1.0,
   // which wraps to index 0, and going from 0.1 to -0.1 wraps to 0.9.
   std::vector<Step> steps;
};

// The first step is the play itself (elapsed unused).
const PlayCase kPlayCases[] = {
   {"cycling",
    "animationFrames = \"0 1 2 3\"; animationTime = 1;",
    {{0, 0, 0, false}, {0.3f, 1, 0.3, false}, {0.3f, 2, 0.6, false}, {0.3f, 3, 0.9, false}, {0.3f, 0, 1.2, false}}},
   {"not cycling",
    "animationFrames = \"0 1 2 3\"; animationTime = 1; animationCycle = 0;",
    {{0, 0, 0, false},
     {0.3f, 1, 0.3, false},
     {0.3f, 2, 0.6, false},
     {0.3f, 3, 0.9, false},
     {0.3f, 3, 0.875, true},
     {0.3f, 3, 0.875, true}}},
   {"ping-pong",
    "animationFrames = \"0 1 2 3\"; animationTime = 1; animationCycle = 0; animationPingPong = 1;",
    {{0, 0, 0, false},
     {0.3f, 1, 0.3, false},
     {0.3f, 2, 0.6, false},
     {0.3f, 3, 0.9, false},
     {0.3f, 3, 1.0, false},
     {0.3f, 2, 0.7, false},
     {0.3f, 1, 0.4, false},
     {0.3f, 0, 0.1, false},
     {0.3f, 3, 0.875, true}}},
   {"reverse",
    "animationFrames = \"0 1 2 3\"; animationTime = 1; animationReverse = 1;",
    {{0, 0, 1.0, false}, {0.1f, 3, 0.9, false}, {0.8f, 0, 0.1, false}, {0.2f, 3, 0.9, false}}},
   {"listed frames in their own order",
    "animationFrames = \"3 1\"; animationTime = 0.5;",
    {{0, 0, 0, false}, {0.25f, 1, 0.25, false}, {0.25f, 0, 0.5, false}}},
};
} // namespace

TEST_F(K2DSpriteTest, ControllerShowsTheIndicesAndPlayTimesOfEachKindOfPlay)
{
   for (const PlayCase& testCase : kPlayCases)
   {
      SCOPED_TRACE(testCase.name);
      // The loop variable is a reference into kPlayCases, so the pointer difference is the case's
      // index. It gives each datablock its own name, Case0 to Case4.
      const std::string name = std::string("Case") + std::to_string(&testCase - kPlayCases);
      ASSERT_NE(nullptr, makeAnimation(name.c_str(), testCase.fields));
      k2dAnimationController controller;
      // A controller that has played nothing counts as finished.
      EXPECT_TRUE(controller.isFinished());
      // The arguments after the name are auto-restore, start index and merge time; here -1 starts
      // from the play's own beginning.
      ASSERT_TRUE(controller.playAnimation(name.c_str(), false, -1, false));
      for (size_t i = 0; i < testCase.steps.size(); ++i)
      {
         const Step& step = testCase.steps[i];
         SCOPED_TRACE("step " + std::to_string(i));
         if (i > 0)
            controller.updateAnimation(step.elapsed);
         EXPECT_EQ(step.index, controller.getCurrentFrame());
         // The elapsed steps are single-precision values such as 0.3f, so the sums miss the
         // decimal figures by a little.
         EXPECT_NEAR(step.time, controller.getAnimationTime(), 1e-5);
         EXPECT_EQ(step.finished, controller.isFinished());
      }
   }
}

TEST_F(K2DSpriteTest, ControllerTakesTheFrameOfTheListedNumber)
{
   // The list runs against the map's order, so index and frame number differ: index 0 shows frame
   // 3 and index 1 shows frame 1.
   ASSERT_NE(nullptr, makeAnimation("Pair", "animationFrames = \"3 1\";"));
   k2dAnimationController controller;
   ASSERT_TRUE(controller.playAnimation("Pair", false, -1, false));
   const k2dFrameTexCoords frame3 = map->getFrameTexCoords(3);
   EXPECT_FLOAT_EQ(frame3.left, controller.getFrameCoords().left);
   EXPECT_FLOAT_EQ(frame3.right, controller.getFrameCoords().right);
   EXPECT_EQ(map->getTexturePage(0).texture.entry(), controller.getPageTexture().entry());
   // The return value tells whether the shown frame changed, here from index 0 to 1.
   EXPECT_TRUE(controller.updateAnimation(0.5f));
   EXPECT_FLOAT_EQ(map->getFrameTexCoords(1).left, controller.getFrameCoords().left);
   EXPECT_EQ(map->getFrameArea(1).point.x, controller.getFrameArea().point.x);
}

TEST_F(K2DSpriteTest, AutoRestoreReturnsToTheAnimationPlayedBefore)
{
   ASSERT_NE(nullptr, makeAnimation("Walk", "animationFrames = \"0 1\"; animationTime = 1;"));
   ASSERT_NE(nullptr, makeAnimation("Jump", "animationFrames = \"2 3\"; animationTime = 0.5; animationCycle = 0;"));
   k2dAnimationController controller;
   ASSERT_TRUE(controller.playAnimation("Walk", false, -1, false));
   // Auto-restore remembers the animation playing at the moment of this call, so Walk must already
   // be running.
   ASSERT_TRUE(controller.playAnimation("Jump", true, -1, false));
   EXPECT_STREQ("Walk", controller.getRestoreName());
   controller.updateAnimation(0.3f);
   EXPECT_STREQ("Jump", controller.getAnimationName());
   // The second step brings Jump to 0.6 s, past its 0.5 s, so it ends within this update and Walk
   // starts again from index 0. The controller therefore doesn't report itself as finished.
   controller.updateAnimation(0.3f);
   EXPECT_STREQ("Walk", controller.getAnimationName());
   EXPECT_FALSE(controller.isFinished());
   EXPECT_EQ(0, controller.getCurrentFrame());
}

TEST_F(K2DSpriteTest, MergeTimeKeepsTheFractionPlayed)
{
   ASSERT_NE(nullptr, makeAnimation("Short", "animationTime = 1;"));
   ASSERT_NE(nullptr, makeAnimation("Long", "animationTime = 2;"));
   k2dAnimationController controller;
   ASSERT_TRUE(controller.playAnimation("Short", false, -1, false));
   controller.updateAnimation(0.3f);
   // Merging carries over the fraction: 0.3 of 1 s becomes 0.6 of 2 s. The start index 3 is
   // ignored, and with frames of 0.5 s the index is 1.
   ASSERT_TRUE(controller.playAnimation("Long", false, 3, true));
   EXPECT_NEAR(0.6, controller.getAnimationTime(), 1e-5);
   EXPECT_EQ(1, controller.getCurrentFrame());
   // Without merging the frame index sets the start.
   ASSERT_TRUE(controller.playAnimation("Short", false, 3, false));
   // Index 3 at 0.25 s a frame starts at 0.75 s.
   EXPECT_NEAR(0.75, controller.getAnimationTime(), 1e-5);
}

TEST_F(K2DSpriteTest, AFailedPlayLeavesThePreviousAnimationPlaying)
{
   ASSERT_NE(nullptr, makeAnimation("Walk", "animationTime = 1;"));
   k2dAnimationController controller;
   // Starts at index 2 so that a failed play which reset the controller to index 0 would be
   // noticed.
   ASSERT_TRUE(controller.playAnimation("Walk", false, 2, false));
   OutputCapture capture;
   EXPECT_FALSE(controller.playAnimation("Nope", false, -1, false));
   EXPECT_FALSE(controller.playAnimation("", false, -1, false));
   EXPECT_EQ(std::vector<std::string>{"k2dAnimationController::playAnimation() - Invalid k2dAnimationDatablock "
                                      "datablock (Nope)"},
             capture.texts());
   EXPECT_STREQ("Walk", controller.getAnimationName());
   EXPECT_EQ(2, controller.getCurrentFrame());
}

TEST_F(K2DSpriteTest, AnInvalidIndexIsReportedOncePerDistinctIndex)
{
   ASSERT_NE(nullptr, makeAnimation("Once", "animationFrames = \"0 1 2 3\"; animationTime = 1; animationCycle = 0;"));
   k2dAnimationController controller;
   ASSERT_TRUE(controller.playAnimation("Once", false, -1, false));
   OutputCapture capture;
   // A play time run below the start (no cycling to wrap it) selects indices
   // before the list.
   EXPECT_FALSE(controller.updateAnimation(-0.3f));
   // A step of 0 leaves the time at -0.3 and selects the same invalid index, so no second message
   // appears.
   EXPECT_FALSE(controller.updateAnimation(0));
   EXPECT_FALSE(controller.updateAnimation(-0.3f));
   EXPECT_FALSE(controller.updateAnimation(0.3f));
   // Four updates give three messages. The times -0.3, -0.3, -0.6 and -0.3 divided by 0.25 and cut
   // towards zero select -1, -1, -2 and -1. Only a repeat of the index reported last is silent, so
   // -1 is reported again after -2.
   const std::vector<std::string> expected = {
      "k2dAnimationController::updateAnimation() - Invalid Frame#-1 Selected for Animation (Once)",
      "k2dAnimationController::updateAnimation() - Invalid Frame#-2 Selected for Animation (Once)",
      "k2dAnimationController::updateAnimation() - Invalid Frame#-1 Selected for Animation (Once)",
   };
   EXPECT_EQ(expected, capture.texts());
   // The shown frame stays the last valid one.
   EXPECT_FLOAT_EQ(map->getFrameTexCoords(0).left, controller.getFrameCoords().left);
}

TEST_F(K2DSpriteTest, APlayTimeJustShortOfTheTotalShowsTheLastFrame)
{
   ASSERT_NE(nullptr, makeAnimation("Cycle", "animationFrames = \"0 1 2 3\"; animationTime = 1;"));
   k2dAnimationController controller;
   ASSERT_TRUE(controller.playAnimation("Cycle", false, -1, false));
   OutputCapture capture;
   // 0.5 and 0.25 are exact in binary, so the play time stands at exactly 0.75 before the critical
   // step.
   EXPECT_TRUE(controller.updateAnimation(0.5f));
   EXPECT_TRUE(controller.updateAnimation(0.25f));
   ASSERT_EQ(3, controller.getCurrentFrame());
   // 1 - 1.5e-8 s: short of the second, but 1 in single precision.
   EXPECT_FALSE(controller.updateAnimation(std::nextafter(0.25f, 0.0f)));
   // The time is 1 - 2^-26, which a double holds exactly. Narrowed to a float it would round to 1,
   // and dividing by the frame time would give index 4, one past the list.
   EXPECT_LT(controller.getAnimationTime(), 1.0);
   EXPECT_EQ(3, controller.getCurrentFrame());
   EXPECT_EQ(std::vector<std::string>{}, capture.texts());
   // Now the time really passes the total and the play wraps to index 0.
   EXPECT_TRUE(controller.updateAnimation(0.1f));
   EXPECT_EQ(0, controller.getCurrentFrame());
}

TEST_F(K2DSpriteTest, APlayTimeGrownForDaysStillStepsOneFramePerFrameTime)
{
   ASSERT_NE(nullptr, makeAnimation("Cycle", "animationFrames = \"0 1 2 3\"; animationTime = 1;"));
   k2dAnimationController controller;
   ASSERT_TRUE(controller.playAnimation("Cycle", false, -1, false));
   // A million seconds is about eleven and a half days and a whole number of cycles, so the index
   // is 0. Floats near this value are 0.0625 apart, so a single-precision play time would advance
   // by 0.0625 instead of 0.032 on each tick.
   controller.updateAnimation(1.0e6f);
   ASSERT_EQ(0, controller.getCurrentFrame());
   // A frame lasts 0.25 s: 7 or 8 ticks of 32 ms, frame after frame.
   S32 ticksOnFrame = 0;
   S32 changes = 0;
   S32 expectedFrame = 0;
   for (S32 tick = 0; tick < 400; ++tick)
   {
      ++ticksOnFrame;
      if (controller.updateAnimation(0.032f))
      {
         expectedFrame = (expectedFrame + 1) % 4;
         // Fails at the first index that is skipped or repeated, and stops there because later
         // expectations would be shifted too.
         ASSERT_EQ(expectedFrame, controller.getCurrentFrame()) << "tick " << tick;
         // The first stretch isn't measured; counting is only meaningful from one change to the
         // next.
         if (changes > 0)
         {
            EXPECT_TRUE(ticksOnFrame == 7 || ticksOnFrame == 8) << "tick " << tick << ": " << ticksOnFrame;
         }
         ticksOnFrame = 0;
         ++changes;
      }
   }
   // 400 ticks of 0.032 s are 12.8 s, or 51.2 frames of 0.25 s; the bounds leave room for where
   // the changes fall.
   EXPECT_GE(changes, 49);
   EXPECT_LE(changes, 52);
}

namespace
{
// Returns just the bytes that were written, so an empty result means that the controller saved
// nothing in this pass. The buffer holds 512 bytes, which is the limit for a block tested this
// way.
std::vector<U8> savedBlock(k2dAnimationController& controller, U32 savePass)
{
   std::vector<U8> buffer(512, 0);
   MemStream stream(U32(buffer.size()), buffer.data());
   EXPECT_TRUE(controller.saveStream(stream, savePass));
   buffer.resize(stream.tell());
   return buffer;
}
} // namespace

TEST_F(K2DSpriteTest, AFinishedControllerWritesItsTagVersionAndFlagOnly)
{
   k2dAnimationController controller;
   // Four bytes of tag, the version 1 with its low byte first, and the finished flag. No names
   // follow a set flag. The pass number 5 is used again below, since a controller writes its block
   // once per pass.
   EXPECT_EQ((std::vector<U8>{0x32, 0x44, 0x41, 0x43, 0x01, 0x00, 0x00, 0x00, 0x01}), savedBlock(controller, 5));
   // The same pass writes nothing more.
   EXPECT_TRUE(savedBlock(controller, 5).empty());
}

TEST_F(K2DSpriteTest, APlayingControllerReloadsPlayingItsAnimationWithItsRestoreName)
{
   ASSERT_NE(nullptr, makeAnimation("Walk", "animationTime = 1;"));
   ASSERT_NE(nullptr, makeAnimation("Jump", "animationTime = 1; animationCycle = 0;"));
   k2dAnimationController controller;
   ASSERT_TRUE(controller.playAnimation("Walk", false, -1, false));
   ASSERT_TRUE(controller.playAnimation("Jump", true, -1, false));
   std::vector<U8> block = savedBlock(controller, 2);
   // After tag and version come the finished flag 0, the auto-restore flag 1, the restore name and
   // then the current name, each behind a length byte.
   const std::vector<U8> expected = {0x32, 0x44, 0x41, 0x43, 1, 0, 0, 0, 0, 1, 4, 'W', 'a', 'l', 'k', 4, 'J', 'u', 'm', 'p'};
   EXPECT_EQ(expected, block);

   k2dAnimationController loaded;
   MemStream stream(U32(block.size()), block.data(), true, false);
   // The block holds names and no frame data, so both datablocks must exist when it is loaded.
   ASSERT_TRUE(loaded.loadStream(stream));
   EXPECT_STREQ("Jump", loaded.getAnimationName());
   EXPECT_TRUE(loaded.getAutoRestore());
   EXPECT_STREQ("Walk", loaded.getRestoreName());
   EXPECT_FALSE(loaded.isFinished());
}

TEST_F(K2DSpriteTest, ABadControllerBlockFailsWithItsMessageAndChangesNothing)
{
   ASSERT_NE(nullptr, makeAnimation("Walk", "animationTime = 1;"));
   struct BadBlock
   {
      const char* name;
      std::vector<U8> bytes;
      const char* message;
   };
   // The cut name claims 9 characters and supplies 2. The cut header has 3 of the 4 tag bytes and
   // fails with the same message as a wrong tag.
   const BadBlock blocks[] = {
      {"wrong tag", {'2', 'D', 'A', 'X', 1, 0, 0, 0, 1}, "k2dAnimationController::loadStream() - Invalid Stream Header ID!"},
      {"unknown version",
       {'2', 'D', 'A', 'C', 2, 0, 0, 0, 1},
       "k2dAnimationController::loadStream() - Could not find handler for Version 2!"},
      {"cut name", {'2', 'D', 'A', 'C', 1, 0, 0, 0, 0, 0, 9, 'W', 'a'}, "k2dAnimationController::loadStream() - Invalid stream contents!"},
      {"cut header", {'2', 'D', 'A'}, "k2dAnimationController::loadStream() - Invalid Stream Header ID!"},
   };
   for (const BadBlock& bad : blocks)
   {
      SCOPED_TRACE(bad.name);
      k2dAnimationController controller;
      // Playing from index 1 gives a state that differs from both a fresh controller and a
      // restarted Walk, so a partial change would be seen.
      ASSERT_TRUE(controller.playAnimation("Walk", false, 1, false));
      // A copy, because the table is const and the stream takes a pointer to writable bytes.
      std::vector<U8> bytes = bad.bytes;
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      OutputCapture capture;
      EXPECT_FALSE(controller.loadStream(stream));
      // Compares the whole output: exactly one message, with no follow-up from a later stage of
      // loading.
      EXPECT_EQ(std::vector<std::string>{bad.message}, capture.texts());
      EXPECT_STREQ("Walk", controller.getAnimationName());
      EXPECT_FALSE(controller.isFinished());
      EXPECT_EQ(1, controller.getCurrentFrame());
   }
}
