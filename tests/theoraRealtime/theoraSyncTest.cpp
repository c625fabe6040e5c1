// The video player against sound OpenAL Soft really mixes (its wave back end,
// in real time): the pictures follow the sound's played time, the clip's
// tone is written without a gap while the clip plays, and a clip played
// again after a stop or after its end is heard whole every time.
#include "audio/audioLayer.h"
#include "audio/videoSound.h"
#include "platform/openALAudioOutput.h"
#include "platform/platform.h"
#include "support/openALSoftConfig.h"
#include "support/theoraPlayerSupport.h"
#include "support/waveLevels.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
std::string waveFile()
{
   static const ScratchFolder output;
   return output / "out.wav";
}

// OpenAL Soft reads its configuration once per process: one wave file.
const OpenALSoftConfig& waveConfig()
{
   static const OpenALSoftConfig config("[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                                        "sample-type = int16\ndither = false\nhrtf = false\n[wave]\nfile = " +
                                        waveFile() + "\n");
   return config;
}

// The tone's runs in the wave file, with gaps of up to 20 ms joined.
std::vector<std::pair<size_t, size_t>> toneRuns()
{
   const auto runs = loudRuns(windowLevels(waveFile()), 1000.0);
   std::vector<std::pair<size_t, size_t>> joined;
   for (const auto& run : runs)
   {
      if (!joined.empty() && run.first - (joined.back().first + joined.back().second) <= 2)
         joined.back().second = run.first + run.second - joined.back().first;
      else
         joined.push_back(run);
   }
   return joined;
}
} // namespace

class TheoraSync : public ClipFolderTest
{
protected:
   void SetUp() override
   {
      ClipFolderTest::SetUp();
      waveConfig();
      ASSERT_TRUE(loadOpenAL());
      ASSERT_TRUE(mDevice.open());
      ASSERT_TRUE(mLayer.startOnCurrentContext());
      addFile("clips/a.ogv", makeTheoraClip(clipA()));
   }

   void TearDown() override
   {
      mLayer.shutdownAudio();
      mDevice.close();
      unloadOpenAL();
      ClipFolderTest::TearDown();
   }

   OpenALAudioOutput mDevice;
   AudioLayer mLayer{nullptr, [] { return Platform::getRealMilliseconds(); }};
   VideoSound mSound{&mLayer};
   RecordingFrames mFrames;
};

TEST_F(TheoraSync, PicturesFollowThePlayedSoundAndTheToneHasNoGap)
{
   TheoraTexture player(mFrames, &mSound);
   ASSERT_TRUE(player.setFile("clips/a.ogv", true, false));
   ASSERT_TRUE(player.hasAudio());
   const auto start = std::chrono::steady_clock::now();
   std::this_thread::sleep_for(std::chrono::milliseconds(300));
   F32 previous = 0.0f;
   U32 samples = 0;
   for (auto due = start + std::chrono::milliseconds(300); due <= start + std::chrono::milliseconds(2300);
        due += std::chrono::milliseconds(20))
   {
      std::this_thread::sleep_until(due);
      const F32 clock = player.playbackSeconds();
      const F64 wall = std::chrono::duration<F64>(std::chrono::steady_clock::now() - start).count();
      player.uploadPendingFrame();
      const auto uploads = mFrames.uploads();
      ASSERT_FALSE(uploads.empty());
      SCOPED_TRACE(testing::Message() << "wall " << wall << " clock " << clock);
      EXPECT_GE(clock, previous);
      EXPECT_NEAR(wall, clock, 0.15);
      EXPECT_NEAR(std::floor(10.0 * clock) - 1.0, double(uploads.back().frame), 1.0);
      previous = clock;
      ++samples;
   }
   EXPECT_EQ(101U, samples);
   ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 3000));
   player.close(false);
   mLayer.shutdownAudio();
   mDevice.close();
   unloadOpenAL();

   const auto runs = toneRuns();
   ASSERT_EQ(1U, runs.size());
   EXPECT_GE(runs[0].second, 290U);
   ASSERT_TRUE(loadOpenAL());
   ASSERT_TRUE(mDevice.open());
}

// A clip longer than the sound's 128 buffers hold (about 3 s), stopped after
// a second and played again, then played again once it has ended.
TEST_F(TheoraSync, AClipPlayedAgainIsHeardWholeEveryTime)
{
   TheoraClipSpec fiveSeconds = clipA();
   fiveSeconds.frames = 50;
   addFile("clips/long.ogv", makeTheoraClip(fiveSeconds));
   TheoraTexture player(mFrames, &mSound);
   ASSERT_TRUE(player.setFile("clips/long.ogv", true, false));
   std::this_thread::sleep_for(std::chrono::seconds(1));
   player.close(false);
   for (int play = 0; play < 2; ++play)
   {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_TRUE(player.setFile("clips/long.ogv", true, false));
      ASSERT_TRUE(player.hasAudio());
      ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 10000));
      // The last pieces are still playing when the thread has fed them all.
      ASSERT_TRUE(waitFor([&] { return !mSound.isPlaying(); }, 2000));
   }
   player.close(false);
   mLayer.shutdownAudio();
   mDevice.close();
   unloadOpenAL();

   const auto runs = toneRuns();
   ASSERT_EQ(3U, runs.size());
   // The first play is cut after about a second of wall time.
   EXPECT_NEAR(100.0, double(runs[0].second), 30.0);
   for (size_t play = 1; play < 3; ++play)
   {
      SCOPED_TRACE(play);
      EXPECT_NEAR(500.0, double(runs[play].second), 15.0);
   }
   ASSERT_TRUE(loadOpenAL());
   ASSERT_TRUE(mDevice.open());
}
