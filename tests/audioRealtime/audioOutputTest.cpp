// What korval really plays, heard through OpenAL Soft's wave back end: the
// file it writes in real time is measured in 10 ms RMS windows. A tone plays
// once for its length; volumes give the gain table's levels; a silenced
// channel is silent at once; streams play without gaps, and one survives a
// stall longer than its queue and goes on where it stopped; a culled looping
// sound returns no sooner than half a second later. What is checked is what
// the file holds, and the file may lag the wall clock on a busy machine (the
// back end writes what it owes when its thread runs again, and stops writing
// when korval quits): each script quits well after what it checks, and a
// stream's test asks for no gap over the stretch it must cover (the loop's
// seams, the end of the first queue), not for a share of the wall time.
#include "support/korvalRun.h"
#include "support/openALSoftConfig.h"
#include "support/scratchFolder.h"
#include "support/soundFixtures.h"
#include "support/waveLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
const U32 rate = 44100;

// The median level of a run's inner windows (its edges fade in and out).
double runLevel(const std::vector<double>& levels, const std::pair<size_t, size_t>& run)
{
   std::vector<double> inner(levels.begin() + long(run.first + 2), levels.begin() + long(run.first + run.second - 2));
   std::sort(inner.begin(), inner.end());
   return inner.empty() ? 0.0 : inner[inner.size() / 2];
}

class AudioOutput : public testing::Test
{
protected:
   // Writes the script, plays it on the wave back end (with the extra
   // [general] lines) and gives the levels heard.
   std::vector<double> play(const std::string& script, const std::string& general = "")
   {
      OpenALSoftConfig config("[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                              "sample-type = int16\ndither = false\nhrtf = false\n" +
                              general + "[wave]\nfile = " + mFolder.path() + "/out.wav\n");
      mFolder.writeFile("main.cs", script);
      const KorvalRun run = runKorval(mFolder, "main.cs", "");
      mOutput = run.out;
      EXPECT_EQ(run.exitCode, 0) << run.out;
      return windowLevels(mFolder.path() + "/out.wav");
   }
   // Every window from the first loud one to the last is loud: no gap; and
   // the sound lasted long enough to pass what the test is about.
   void expectNoGap(const std::vector<double>& levels, double threshold, size_t windowsToCover)
   {
      const auto runs = loudRuns(levels, threshold);
      ASSERT_EQ(runs.size(), 1U) << mOutput;
      EXPECT_GE(runs[0].second, windowsToCover) << "the sound stopped before the stretch the test is about";
   }

   ScratchFolder mFolder;
   std::string mOutput;
};
} // namespace

TEST_F(AudioOutput, ToneIsHeardOnceForItsLength)
{
   mFolder.writeFile("tone.wav", makeWav(1, 16, rate, rate / 4));
   const std::vector<double> levels = play("OpenALInitDriver();\n"
                                           "datablock AudioDescription(Once) { volume = 1; };\n"
                                           "datablock AudioProfile(Tone) { filename = \"tone.wav\"; description = Once; };\n"
                                           "alxPlay(Tone);\n"
                                           "schedule(1500, 0, \"quit\");\n");
   const auto runs = loudRuns(levels, 1000.0);
   ASSERT_EQ(runs.size(), 1U) << mOutput;
   EXPECT_NEAR(double(runs[0].second) * 10.0, 250.0, 30.0);
}

TEST_F(AudioOutput, VolumesFollowTheGainTable)
{
   mFolder.writeFile("tone.wav", makeWav(1, 16, rate, rate / 4));
   const std::vector<double> levels =
      play("OpenALInitDriver();\n"
           "datablock AudioDescription(Once) { volume = 1; };\n"
           "datablock AudioDescription(Half) { volume = 0.5; };\n"
           "datablock AudioDescription(OnChannel1) { volume = 1; type = 1; };\n"
           "datablock AudioProfile(Tone) { filename = \"tone.wav\"; description = Once; };\n"
           "datablock AudioProfile(HalfTone) { filename = \"tone.wav\"; description = Half; };\n"
           "datablock AudioProfile(ChannelTone) { filename = \"tone.wav\"; description = OnChannel1; };\n"
           "function gained() { %h = alxCreateSource(Tone); alxSourcef(%h, \"AL_GAIN\", 0.5); alxPlay(%h); }\n"
           "function quieterListener() { alxListenerf(\"AL_GAIN_LINEAR\", 0.5); alxPlay(Tone); }\n"
           "alxPlay(Tone);\n"
           "schedule(500, 0, \"alxPlay\", HalfTone);\n"
           "alxSetChannelVolume(1, 0.5);\n"
           "schedule(1000, 0, \"alxPlay\", ChannelTone);\n"
           "schedule(1500, 0, \"gained\");\n"
           "schedule(2000, 0, \"quieterListener\");\n"
           "schedule(2600, 0, \"quit\");\n");
   const auto runs = loudRuns(levels, 50.0);
   ASSERT_EQ(runs.size(), 5U) << mOutput;
   const double full = runLevel(levels, runs[0]);
   const double expected[] = {0.123, 0.123, 0.5, 0.123};
   for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(runLevel(levels, runs[i + 1]) / full, expected[i], expected[i] * 0.1) << i;
}

TEST_F(AudioOutput, SilencedChannelIsSilentAtOnce)
{
   mFolder.writeFile("tone.wav", makeWav(1, 16, rate, rate / 4));
   const std::vector<double> levels =
      play("OpenALInitDriver();\n"
           "datablock AudioDescription(Loop) { volume = 1; isLooping = true; type = 2; };\n"
           "datablock AudioProfile(LoopTone) { filename = \"tone.wav\"; description = Loop; };\n"
           "alxPlay(LoopTone);\n"
           "function silence() { $silencedAt = getRealTime(); alxSetChannelVolume(2, 0); }\n"
           "schedule(600, 0, \"silence\");\n"
           "schedule(1300, 0, \"quit\");\n");
   const auto runs = loudRuns(levels, 1000.0);
   ASSERT_FALSE(runs.empty());
   // Heard from the start until the call (at 600 ms; sooner in the file
   // when the back end is behind on a busy machine), then exact zeros from
   // 50 ms after it to the end.
   const size_t silentFrom = runs.back().first + runs.back().second + 5;
   ASSERT_LT(silentFrom, levels.size());
   EXPECT_GT(runs.back().first + runs.back().second, 30U);
   for (size_t i = silentFrom; i < levels.size(); ++i)
      EXPECT_EQ(levels[i], 0.0) << i;
}

TEST_F(AudioOutput, StreamSurvivesAStallAndGoesOn)
{
   mFolder.writeFile("stairs.wav", makeStaircaseWav(rate, 8.0, 0.25));
   const std::vector<double> levels =
      play("OpenALInitDriver();\n"
           "datablock AudioDescription(Music) { volume = 1; isStreaming = true; };\n"
           "datablock AudioProfile(Stairs) { filename = \"stairs.wav\"; description = Music; };\n"
           "$stairs = alxPlay(Stairs);\n"
           "function stall()\n"
           "{\n"
           "   %end = getRealTime() + 4000;\n"
           "   while (getRealTime() < %end) {}\n"
           "   schedule(1500, 0, \"finish\");\n"
           "}\n"
           "function finish() { echo(\"playing: \" @ alxIsPlaying($stairs)); quit(); }\n"
           "schedule(1000, 0, \"stall\");\n");
   EXPECT_NE(mOutput.find("playing: 1"), std::string::npos) << mOutput;
   // The steps heard, in order: never one lower than before (a replayed
   // queue would start lower again), and more of them after the stall. A
   // window beside silence is partly silent, and is not counted.
   const double stepLevel = staircaseStepAmplitude / std::sqrt(2.0);
   auto silent = [&](size_t i) { return i >= levels.size() || levels[i] < stepLevel * 0.5; };
   int highest = 0;
   int heardAfterSilence = 0;
   bool silenceSeen = false;
   for (size_t i = 0; i < levels.size(); ++i)
   {
      if (silent(i))
      {
         silenceSeen = silenceSeen || highest > 0;
         continue;
      }
      if (i == 0 || silent(i - 1) || silent(i + 1))
         continue;
      const int step = int(std::lround(levels[i] / stepLevel));
      EXPECT_GE(step, highest - 1) << i;
      if (silenceSeen && step > highest)
         ++heardAfterSilence;
      highest = std::max(highest, step);
   }
   EXPECT_TRUE(silenceSeen);
   EXPECT_GT(heardAfterSilence, 0);
}

TEST_F(AudioOutput, LoopingVorbisStreamHasNoGap)
{
   VorbisTone tone;
   tone.seconds = 0.5;
   mFolder.writeFile("loop.ogg", makeVorbis(tone));
   const std::vector<double> levels =
      play("OpenALInitDriver();\n"
           "datablock AudioDescription(Music) { volume = 1; isStreaming = true; isLooping = true; };\n"
           "datablock AudioProfile(LoopMusic) { filename = \"loop.ogg\"; description = Music; };\n"
           "alxPlay(LoopMusic);\n"
           "schedule(3000, 0, \"quit\");\n");
   // Two loops and the fade at each end: the sound went over at least two
   // seams.
   expectNoGap(levels, 1000.0, 2 * 50 + 4);
}

TEST_F(AudioOutput, WavStreamLongerThanItsQueueHasNoGap)
{
   mFolder.writeFile("long.wav", makeWav(2, 16, rate, rate * 5));
   const std::vector<double> levels =
      play("OpenALInitDriver();\n"
           "datablock AudioDescription(Music) { volume = 1; isStreaming = true; };\n"
           "datablock AudioProfile(LongMusic) { filename = \"long.wav\"; description = Music; };\n"
           "alxPlay(LongMusic);\n"
           "schedule(5600, 0, \"quit\");\n");
   // The queue holds 16 pieces of 32 KB, 2.97 s of this sound: playing half
   // a second past them needs pieces read again into played buffers.
   expectNoGap(levels, 1000.0, 350);
}

TEST_F(AudioOutput, CulledLoopIsSilentHalfASecondBeforeItReturns)
{
   mFolder.writeFile("tone.wav", makeWav(1, 16, rate, rate / 4));
   mFolder.writeFile("silence.wav", riffWave(wavChunk("fmt ", wavFormatBody(1, 1, rate, 16)) +
                                             wavChunk("data", std::string(rate / 2, '\0'))));
   // Two sources: the tone loops on the first, silence on the second; a
   // louder quarter-second one-shot takes the tone's source.
   const std::vector<double> levels =
      play("OpenALInitDriver();\n"
           "datablock AudioDescription(Loop) { volume = 0.5; isLooping = true; };\n"
           "datablock AudioDescription(Louder) { volume = 0.6; };\n"
           "datablock AudioProfile(LoopTone) { filename = \"tone.wav\"; description = Loop; };\n"
           "datablock AudioProfile(LoopSilence) { filename = \"silence.wav\"; description = Loop; };\n"
           "datablock AudioProfile(Shot) { filename = \"tone.wav\"; description = Louder; };\n"
           "alxPlay(LoopTone);\n"
           "alxPlay(LoopSilence);\n"
           "schedule(300, 0, \"alxPlay\", Shot);\n"
           "schedule(1800, 0, \"quit\");\n",
           "sources = 2\n");
   const auto runs = loudRuns(levels, 100.0);
   ASSERT_EQ(runs.size(), 2U) << mOutput;
   // The one-shot is the first run's last quarter second; the tone comes
   // back no sooner than 500 ms after it began, silent in between.
   const size_t shotStart = runs[0].first + runs[0].second - 25;
   EXPECT_GE(runs[1].first, shotStart + 48);
   for (size_t i = runs[0].first + runs[0].second + 1; i + 1 < runs[1].first; ++i)
      EXPECT_EQ(levels[i], 0.0) << i;
}
