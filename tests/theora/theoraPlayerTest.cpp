// The video player without a sound device: what it prints for good and bad
// clips (headers, sizes, rates), when frames reach the front on the tick
// clock, and its thread's life: stopping in a long wait, starting twice,
// frame buffers across clips of other sizes, and a clip inside a zip read
// while the main thread reads the same archive.
#include "support/theoraPlayerSupport.h"

#include "core/resManager.h"
#include "core/stream.h"
#include "support/consoleCapture.h"
#include "support/drivenClock.h"
#include "support/soundFixtures.h"
#include "support/zipWriter.h"

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

namespace
{
struct MessageCase
{
   const char* name;
   std::string clip; // empty: no file at all
   std::vector<std::string> lines;
   bool opens;
};

TheoraClipSpec claiming(U32 width, U32 height)
{
   TheoraClipSpec spec = clipA();
   spec.claimedWidth = width;
   spec.claimedHeight = height;
   return spec;
}

TheoraClipSpec zeroRate()
{
   TheoraClipSpec spec = clipA();
   spec.claimZeroRateDenominator = true;
   return spec;
}

TheoraClipSpec cut()
{
   TheoraClipSpec spec = clipA();
   spec.cutAfterFirstPage = true;
   return spec;
}

const char* const loading = "TheoraTexture - Loading file 'clips/x\\.ogv'";
const char* const failed = "TheoraTexture::setFile - Failed to parse Ogg headers";
const char* const videoLine = "   Ogg logical stream [0-9a-f]+ is Theora 64x48 10\\.00 fps video";
const char* const contentLine = "      - Frame content is 64x48 with offset \\(0,0\\)\\.";
} // namespace

class TheoraPlayer : public ClipFolderTest
{
protected:
   // The clock moves only while the thread waits for a frame's time: it gets
   // the real time to start and to decode the next frame first.
   static void letTheThreadRun(U32 ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

   // Uploads the pending frame; true once the front frame is the one the
   // player's clock calls for (frame n from (n + 1) / 10 s on), or the clip
   // has ended.
   bool caughtUp(TheoraTexture& player)
   {
      const F32 clock = player.playbackSeconds();
      player.uploadPendingFrame();
      if (!player.isPlaying() || clock < 0.1f)
         return true;
      const U32 due = std::min(29U, U32(clock * 10.0f + 0.0001f) - 1);
      const auto uploads = mFrames.uploads();
      return !uploads.empty() && uploads.back().frame >= due;
   }

   RecordingFrames mFrames;
};

TEST_F(TheoraPlayer, PrintsTheLinesOfEachKindOfClip)
{
   VorbisTone tone;
   tone.channels = 1;
   tone.rate = 22050;
   tone.seconds = 1.0;
   const std::vector<MessageCase> cases = {
      {"missing", "", {"TheoraTexture::setFile - Theora file 'clips/x\\.ogv' not found\\."}, false},
      {"vorbis only", makeVorbis(tone),
       {loading, "TheoraTexture::parseHeaders - No theora stream headers found\\.", failed}, false},
      {"cut after its first page", makeTheoraClip(cut()),
       {loading, "TheoraTexture::parseHeaders - End of file while searching for codec headers\\.", failed}, false},
      {"claims 8192x8192", makeTheoraClip(claiming(8192, 8192)),
       {loading, "TheoraTexture::parseHeaders - Frame size 8192x8192 is not supported\\.", failed}, false},
      {"claims a wider picture than 4096", makeTheoraClip(claiming(4112, 48)),
       {loading, "TheoraTexture::parseHeaders - Frame size 4112x48 is not supported\\.", failed}, false},
      {"zero rate denominator", makeTheoraClip(zeroRate()), {loading, ".*", failed}, false},
      {"A", makeTheoraClip(clipA()),
       {loading, videoLine, contentLine, "   Ogg logical stream [0-9a-f]+ is Vorbis 1 channel 22050 Hz audio\\.",
        "Could not alxCreateSource for oggMixedStream\\.\\n?"},
       true},
      {"F", makeTheoraClip(clipF()),
       {loading, videoLine, contentLine, "   Ogg logical stream [0-9a-f]+ is Vorbis 6 channel 22050 Hz audio\\.",
        "TheoraTexture::setFile - Vorbis audio with 6 channels is not played\\."},
       true},
   };
   for (const MessageCase& c : cases)
   {
      SCOPED_TRACE(c.name);
      std::filesystem::remove(mFolder / "clips/x.ogv");
      ResManager::closeDown();
      ResManager::startUp();
      if (!c.clip.empty())
         addFile("clips/x.ogv", c.clip);
      TheoraTexture player(mFrames);
      OutputCapture capture;
      EXPECT_EQ(c.opens, player.setFile("clips/x.ogv", false, false));
      EXPECT_EQ(c.opens, player.isReady());
      EXPECT_FALSE(player.hasAudio());
      const std::vector<std::string> texts = capture.texts();
      ASSERT_EQ(c.lines.size(), texts.size());
      for (size_t i = 0; i < texts.size(); ++i)
         EXPECT_TRUE(std::regex_match(texts[i], std::regex(c.lines[i]))) << texts[i];
   }
   // Nothing was made at a refused size: only the two good clips made frames.
   EXPECT_EQ(4U, mFrames.framesMade());
}

TEST_F(TheoraPlayer, ShowsEachFrameWhenItsPeriodEndsOnTheTickClock)
{
   addFile("clips/b.ogv", makeTheoraClip(clipB()));
   DrivenClock clock;
   TheoraTexture player(mFrames);
   mFrames.player = &player;
   ASSERT_TRUE(player.setFile("clips/b.ogv", true, false));
   ASSERT_TRUE(player.isPlaying());
   letTheThreadRun(100);

   std::vector<F32> firstShown(30, -1.0f);
   for (U32 ms = 0; ms <= 3200 && player.isPlaying(); ms += 5)
   {
      clock.advanceMs(5);
      // Give the thread the time to catch up with the clock.
      waitFor([&] { return caughtUp(player); }, 2000);
      letTheThreadRun(1);
      for (const auto& upload : mFrames.uploads())
      {
         if (upload.frame < firstShown.size() && firstShown[upload.frame] < 0)
            firstShown[upload.frame] = upload.clock;
      }
      if (ms == 995)
      {
         EXPECT_NEAR(1.0f, player.playbackSeconds(), 0.1f);
      }
   }
   for (U32 n = 0; n < 30; ++n)
   {
      SCOPED_TRACE(n);
      const F32 due = F32(n + 1) / 10.0f;
      EXPECT_GE(firstShown[n], due - 0.005f);
      EXPECT_LE(firstShown[n], due + 0.05f);
   }
   // At the end the thread is gone and the last frame stays at the front.
   ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 2000));
   player.uploadPendingFrame();
   EXPECT_EQ(29U, frameOfGrey(player.frontFrame()->pixels()[0]));
   player.stopDecodeThread();
   EXPECT_EQ(0U, TheoraTexture::runningPlayerCount());
}

// A thread held up until the clock is past the whole clip (a busy machine):
// every frame it decodes is late and passed over, but the clip still ends
// on its last frame.
TEST_F(TheoraPlayer, AThreadFarBehindTheClockStillEndsOnTheLastFrame)
{
   addFile("clips/b.ogv", makeTheoraClip(clipB()));
   DrivenClock clock;
   TheoraTexture player(mFrames);
   ASSERT_TRUE(player.setFile("clips/b.ogv", true, false));
   // Each look puts the clock 10 s on: the frame the thread waits for, if
   // any, is then due, and every frame after it is late.
   ASSERT_TRUE(waitFor(
      [&] {
         clock.advanceMs(10000);
         return !player.isPlaying();
      },
      60000));
   player.uploadPendingFrame();
   EXPECT_EQ(29U, frameOfGrey(player.frontFrame()->pixels()[0]));
}

TEST_F(TheoraPlayer, StopReturnsAtOnceFromALongFrameWait)
{
   // Frame 0 shows after a minute: a stop that waited for it would take
   // that long, so a busy machine's delays can't pass for it.
   TheoraClipSpec spec = clipC();
   spec.fpsDenominator = 60;
   addFile("clips/c.ogv", makeTheoraClip(spec));
   TheoraTexture player(mFrames);
   ASSERT_TRUE(player.setFile("clips/c.ogv", true, false));
   std::this_thread::sleep_for(std::chrono::milliseconds(200));
   ASSERT_TRUE(player.isPlaying());
   const auto before = std::chrono::steady_clock::now();
   player.stopDecodeThread();
   const auto took = std::chrono::steady_clock::now() - before;
   EXPECT_LT(took, std::chrono::seconds(20));
   EXPECT_FALSE(player.isPlaying());
   EXPECT_FALSE(player.hasThread());
   EXPECT_EQ(0U, TheoraTexture::runningPlayerCount());
   // Stopped, it stays ready and starts again.
   EXPECT_TRUE(player.isReady());
   EXPECT_TRUE(player.startPlaying());
   player.close(false);
   EXPECT_FALSE(player.isReady());
   EXPECT_EQ(nullptr, player.frontFrame());
}

TEST_F(TheoraPlayer, StartingTwiceRunsOneThreadAndAnEndedThreadMakesWayForTheNext)
{
   TheoraClipSpec shortClip = clipB();
   shortClip.frames = 2;
   shortClip.fpsNumerator = 100;
   addFile("clips/short.ogv", makeTheoraClip(shortClip));
   TheoraTexture player(mFrames);
   ASSERT_TRUE(player.setFile("clips/short.ogv", false, false));
   EXPECT_TRUE(player.startPlaying());
   EXPECT_TRUE(player.startPlaying());
   EXPECT_EQ(1U, TheoraTexture::runningPlayerCount());
   ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 2000));
   // The clip ended by itself; the clip is read again from where it ended,
   // so the next thread finds no more frames and ends too.
   EXPECT_TRUE(player.startPlaying());
   EXPECT_EQ(1U, TheoraTexture::runningPlayerCount());
   ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }, 2000));
   player.stopDecodeThread();
   EXPECT_EQ(0U, TheoraTexture::runningPlayerCount());
}

TEST_F(TheoraPlayer, KeptFrameBuffersAreRemadeForAClipOfAnotherSize)
{
   addFile("clips/a.ogv", makeTheoraClip(clipB()));
   addFile("clips/d.ogv", makeTheoraClip(clipD()));
   TheoraTexture player(mFrames);
   const struct
   {
      const char* path;
      U32 width;
      U32 height;
      U32 framesMade;
   } steps[] = {{"clips/a.ogv", 64, 48, 2}, {"clips/d.ogv", 33, 17, 4}, {"clips/d.ogv", 33, 17, 4},
                {"clips/a.ogv", 64, 48, 6}};
   for (const auto& step : steps)
   {
      SCOPED_TRACE(step.path);
      ASSERT_TRUE(player.setFile(step.path, true, true));
      ASSERT_NE(nullptr, player.frontFrame());
      EXPECT_EQ(step.width, player.frontFrame()->width());
      EXPECT_EQ(step.height, player.frontFrame()->height());
      EXPECT_EQ(step.framesMade, mFrames.framesMade());
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
   }
   // A failed clip leaves the player closed, the kept buffers still there.
   OutputCapture quiet;
   EXPECT_FALSE(player.setFile("clips/none.ogv", true, true));
   EXPECT_FALSE(player.isReady());
   EXPECT_NE(nullptr, player.frontFrame());
}

TEST_F(TheoraPlayer, AClipInsideAZipPlaysWhileTheMainThreadReadsTheSameArchive)
{
   std::string other(200000, '\0');
   for (size_t i = 0; i < other.size(); ++i)
      other[i] = char(i * 31 + i / 7);
   mFolder.writeFile("pack.zip", makeZip({{"b.ogv", makeTheoraClip(clipB())}, {"other.bin", other}}, true));
   ResManager::addSearchPath(mFolder.path().c_str(), false);
   DrivenClock clock;
   TheoraTexture player(mFrames);
   mFrames.player = &player;
   ASSERT_TRUE(player.setFile("pack/b.ogv", true, false));
   letTheThreadRun(100);
   U32 reads = 0;
   while (player.isPlaying())
   {
      Stream* stream = ResManager::openReadStream("pack/other.bin");
      ASSERT_NE(nullptr, stream);
      std::string bytes(other.size(), '\0');
      ASSERT_TRUE(stream->readExactly(U32(bytes.size()), &bytes[0]));
      ResManager::disposeStream(stream);
      ASSERT_EQ(other, bytes);
      ++reads;
      clock.advanceMs(20);
      // Paced so that no frame is late: the thread catches up first.
      waitFor([&] { return caughtUp(player); }, 2000);
      letTheThreadRun(1);
   }
   EXPECT_GT(reads, 10U);
   player.uploadPendingFrame();
   const auto uploads = mFrames.uploads();
   ASSERT_FALSE(uploads.empty());
   for (size_t i = 1; i < uploads.size(); ++i)
      EXPECT_LT(uploads[i - 1].frame, uploads[i].frame);
   EXPECT_EQ(29U, uploads.back().frame);
}
