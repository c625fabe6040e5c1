// The video player with its sound on the audio layer, over OpenAL Soft's
// null back end: the sound is set up and fed (again on the source its last
// sound stopped on), a stop of every sound leaves the pictures going on by
// the tick clock, and shutting the audio down stops the clip's thread first.
#include "support/theoraPlayerSupport.h"

#include "audio/audioLayer.h"
#include "audio/audioStreamSource.h"
#include "audio/videoSound.h"
#include "platform/openALAudioOutput.h"
#include "platform/platform.h"
#include "support/consoleCapture.h"
#include "support/openALSoftConfig.h"

#include <chrono>
#include <thread>

namespace
{
// OpenAL Soft reads its configuration once per process.
const OpenALSoftConfig& nullConfig()
{
   static const OpenALSoftConfig config(OpenALSoftConfig::nullBackEnd());
   return config;
}
} // namespace

class TheoraSound : public ClipFolderTest
{
protected:
   void SetUp() override
   {
      ClipFolderTest::SetUp();
      nullConfig();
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

   // Waits until the front frame is at least the given one.
   bool reachesFrame(TheoraTexture& player, U32 frame, U32 timeoutMs)
   {
      return waitFor([&] {
         player.uploadPendingFrame();
         const auto uploads = mFrames.uploads();
         return !uploads.empty() && uploads.back().frame >= frame;
      }, timeoutMs);
   }

   OpenALAudioOutput mDevice;
   AudioLayer mLayer{nullptr, [] { return Platform::getRealMilliseconds(); }};
   VideoSound mSound{&mLayer};
   RecordingFrames mFrames;
};

TEST_F(TheoraSound, FeedsTheClipsSoundAndFollowsItsPlayedTime)
{
   TheoraTexture player(mFrames, &mSound);
   mFrames.player = &player;
   ASSERT_TRUE(player.setFile("clips/a.ogv", true, false));
   ASSERT_TRUE(player.hasAudio());
   ASSERT_NE(0U, mSound.handle());
   // The sound plays on channel 1 as a stream of the layer.
   ASSERT_TRUE(waitFor([&] { return mSound.isPlaying(); }, 2000));
   EXPECT_EQ(1U, mLayer.streamCount());
   EXPECT_TRUE(reachesFrame(player, 5, 5000));
   EXPECT_GT(mSound.playedSeconds(), 0.4f);
   player.close(false);
   EXPECT_EQ(0U, mLayer.streamCount());
}

// OpenAL Soft counts every buffer queued on a stopped source as played: a
// clip's sound set up again on the source its last sound stopped on would
// hand its unplayed buffers back at once, and what they held would be lost.
TEST_F(TheoraSound, SoundSetUpAgainOnItsStoppedSourceKeepsEveryPiece)
{
   const std::vector<S16> piece(441, 8000);
   const auto feedEveryBuffer = [&] {
      U32 fed = 0;
      while (mSound.takeFreeBuffer() == VideoSoundOutput::BufferState::Taken)
      {
         mSound.queueSamples(piece.data(), U32(piece.size()));
         if (++fed > OggMixedStreamSource::BufferCount)
            break;
      }
      return fed;
   };
   ASSERT_TRUE(mSound.open(1, 44100));
   EXPECT_EQ(OggMixedStreamSource::BufferCount, feedEveryBuffer());
   mSound.play();
   ASSERT_TRUE(waitFor([&] { return mSound.playedSeconds() > 0.05f; }, 2000));
   const ALuint source = mLayer.rows()[0].source;

   for (const char* ending : {"stopped", "played out"})
   {
      SCOPED_TRACE(ending);
      if (std::string(ending) == "played out")
      {
         ASSERT_TRUE(waitFor([&] { return !mSound.isPlaying(); }, 4000));
      }
      ASSERT_TRUE(mSound.open(1, 44100));
      ASSERT_EQ(source, mLayer.rows()[0].source);
      EXPECT_EQ(OggMixedStreamSource::BufferCount, feedEveryBuffer());
      EXPECT_EQ(0.0f, mSound.playedSeconds());
      mSound.play();
      ASSERT_TRUE(waitFor([&] { return mSound.playedSeconds() > 0.05f; }, 2000));
   }
}

TEST_F(TheoraSound, PicturesGoOnByTheTickClockAfterEverySoundStopped)
{
   TheoraTexture player(mFrames, &mSound);
   mFrames.player = &player;
   ASSERT_TRUE(player.setFile("clips/a.ogv", true, false));
   ASSERT_TRUE(reachesFrame(player, 3, 5000));
   mLayer.stopAllSounds();
   EXPECT_FALSE(mSound.isPlaying());
   EXPECT_TRUE(player.isPlaying());
   EXPECT_TRUE(reachesFrame(player, 15, 5000));
   ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 5000));
   player.uploadPendingFrame();
   EXPECT_EQ(29U, mFrames.uploads().back().frame);
}

TEST_F(TheoraSound, ShuttingTheAudioDownStopsTheClipFirst)
{
   TheoraTexture player(mFrames, &mSound);
   ASSERT_TRUE(player.setFile("clips/a.ogv", true, false));
   ASSERT_TRUE(reachesFrame(player, 2, 5000));
   ASSERT_EQ(1U, TheoraTexture::runningPlayerCount());
   mLayer.shutdownAudio();
   EXPECT_FALSE(player.isPlaying());
   EXPECT_FALSE(player.hasThread());
   EXPECT_EQ(0U, TheoraTexture::runningPlayerCount());
   // The library goes; closing the player afterwards touches nothing of it.
   mDevice.close();
   unloadOpenAL();
   player.close(false);
   ASSERT_TRUE(loadOpenAL());
   ASSERT_TRUE(mDevice.open());
}

TEST_F(TheoraSound, AClipWhoseSoundCantBeSetUpPlaysByTheTickClock)
{
   // The layer has no sources: createSoundSource gives 0.
   AudioLayer idle(nullptr, [] { return Platform::getRealMilliseconds(); });
   VideoSound sound(&idle);
   TheoraTexture player(mFrames, &sound);
   mFrames.player = &player;
   OutputCapture capture;
   ASSERT_TRUE(player.setFile("clips/a.ogv", true, false));
   EXPECT_FALSE(player.hasAudio());
   const auto texts = capture.texts();
   ASSERT_FALSE(texts.empty());
   EXPECT_EQ(0U, texts.back().find("Could not alxCreateSource for oggMixedStream."));
   EXPECT_TRUE(reachesFrame(player, 4, 5000));
   const F32 clock = player.playbackSeconds();
   EXPECT_GT(clock, 0.45f);
   EXPECT_LT(clock, 2.0f);
}
