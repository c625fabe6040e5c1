// The video player against sound OpenAL Soft really mixes (its wave back end,
// in real time): the pictures follow the sound's played time, and the clip's
// tone is written without a gap while the clip plays.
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

   // Gaps of up to 20 ms are joined; what is left is one run of the tone.
   const std::vector<double> levels = windowLevels(waveFile());
   auto runs = loudRuns(levels, 1000.0);
   ASSERT_FALSE(runs.empty());
   std::vector<std::pair<size_t, size_t>> joined{runs[0]};
   for (size_t i = 1; i < runs.size(); ++i)
   {
      auto& last = joined.back();
      if (runs[i].first - (last.first + last.second) <= 2)
         last.second = runs[i].first + runs[i].second - last.first;
      else
         joined.push_back(runs[i]);
   }
   EXPECT_EQ(1U, joined.size());
   EXPECT_GE(joined[0].second, 290U);
   ASSERT_TRUE(loadOpenAL());
   ASSERT_TRUE(mDevice.open());
}
