// The audio layer on the fake OpenAL with a clock of the test's own: handles
// and their flags, the gain table, which sounds start, stealing, culling and
// restarts in the update, parameters mirrored into sounds without a source,
// and buffer lengths.
#include "audioTestSupport.h"

#include "audio/audioLayer.h"
#include "audio/audioStreamSource.h"
#include "math/matrix4.h"
#include "support/fakeOpenAL.h"
#include "support/soundFixtures.h"

#include <cstring>

namespace
{
SoundDescription described(F32 volume, bool looping = false, bool streaming = false, S32 type = 0)
{
   // type is the channel whose volume scales the sound. The defaults give a one-shot on channel 0.
   SoundDescription description;
   description.volume = volume;
   description.isLooping = looping;
   description.isStreaming = streaming;
   description.type = type;
   return description;
}

Matrix4F placedAt(F32 x, F32 y, F32 z)
{
   Matrix4F transform;
   transform.setPosition(Point3F(x, y, z));
   return transform;
}

// The fake plays nothing and time stands still, so a test makes things happen itself: it sets
// source states and mNow, then calls updateAudio().
class AudioLayerTest : public SoundFolderTest
{
protected:
   void SetUp() override
   {
      SoundFolderTest::SetUp();
      addFile("snd/tone.wav", makeWav(1, 16, 22050, 2205));
      addFile("snd/music.wav", makeWav(2, 16, 44100, 44100 * 2));
      // The layer starts on the context that the fake already provides, so no device is opened.
      ASSERT_TRUE(mLayer.startOnCurrentContext());
   }
   void TearDown() override
   {
      // The layer is shut down while the fake and the sound folder still exist.
      mLayer.shutdownAudio();
      SoundFolderTest::TearDown();
   }

   U32 create(const SoundDescription& description, const char* file = "snd/tone.wav",
              const Matrix4F* transform = nullptr)
   {
      // Gives 0 when the layer refuses the sound. play() passes that 0 on to playSoundHandle(), so
      // a refused sound also plays as 0.
      return mLayer.createSoundSource(&description, file, transform, nullptr);
   }
   U32 play(const SoundDescription& description, const char* file = "snd/tone.wav")
   {
      return mLayer.playSoundHandle(create(description, file));
   }
   // Every source busy with a one-shot of the volume.
   void fillSources(F32 volume)
   {
      // Afterwards a test frees chosen rows with stopSound(), and the next sounds made take those
      // rows in order.
      for (U32 i = 0; i < mLayer.sourceCount(); ++i)
         ASSERT_NE(play(described(volume)), 0U);
   }
   // Gives the fake's own record of the source, through which a test can end a sound by setting
   // its state or read what reached OpenAL.
   FakeOpenAL::Source& sourceOfRow(U32 row) { return mOpenAL.sources[mLayer.rows()[row].source]; }

   FakeOpenAL mOpenAL;
   U32 mNow = 10000;
   // The clock reads mNow at each call, so assigning to mNow moves the layer's time. The layer is
   // declared last and is therefore destroyed before the fake and the clock value it uses.
   AudioLayer mLayer{nullptr, [this] { return mNow; }};
};
} // namespace

TEST_F(AudioLayerTest, StartsWithSixteenSourcesAndFullChannels)
{
   EXPECT_EQ(mLayer.sourceCount(), 16U);
   for (U32 channel = 0; channel < AudioChannelCount; ++channel)
      EXPECT_EQ(mLayer.channelVolume(channel), 1.0f);
   EXPECT_EQ(mOpenAL.distanceModel, AL_INVERSE_DISTANCE);
}

TEST_F(AudioLayerTest, HandlesCountFromOneWithTheirFlags)
{
   // Puts the counter at its end: the next handle must be 1, because 0 means that no sound was
   // made.
   mLayer.setHandleCounter(0x0fffffff);
   EXPECT_EQ(create(described(1.0f)), 1U);
   const U32 looping = create(described(1.0f, true));
   EXPECT_EQ(looping, AudioHandle::Looping | 2U);
   // The looping flag is the top bit, so scripts see such a handle as a negative number. The
   // streaming flag is worth 1073741824, the bit below it.
   EXPECT_LT(S32(looping), 0);
   const U32 streaming = create(described(1.0f, false, true), "snd/music.wav");
   EXPECT_EQ(streaming, AudioHandle::Streaming | 3U);
   EXPECT_GE(streaming, 1073741824U);

   // The script form of a looping handle, read back as S32, names the sound;
   // so does a handle that differs only in the looping and culled bits.
   EXPECT_EQ(mLayer.playSoundHandle(U32(S32(looping))), looping);
   EXPECT_TRUE(mLayer.isSoundPlaying(2U | AudioHandle::Culled));
   EXPECT_TRUE(AudioHandle::sameSound(looping, 2U));
   // Unlike the looping bit, the streaming bit is part of a sound's identity.
   EXPECT_FALSE(AudioHandle::sameSound(streaming, 3U));
}

TEST_F(AudioLayerTest, GainTableRoundTrips)
{
   // The 128 steps must come back exactly, so gains that pass through the table repeatedly don't
   // drift.
   for (U32 index = 0; index < 128; ++index)
   {
      const F32 linear = F32(index) / 128.0f;
      EXPECT_EQ(gainToLinear(linearToGain(linear)), linear) << index;
   }
   EXPECT_EQ(gainToLinear(0.5f), 0.9140625f);
   EXPECT_EQ(linearToGain(0.9140625f), 0.5f);
   // 0.5 belongs to step 117 (117 / 128 = 0.9140625). 0.45 falls to step 116, whose gain is 0.43,
   // so a gain between two entries doesn't come back as it was.
   EXPECT_EQ(gainToLinear(0.45f), 0.90625f);
   EXPECT_EQ(linearToGain(0.90625f), 0.43f);
   EXPECT_EQ(linearToGain(0.5f), 0.123f);
   // Values outside 0 to 1 are clamped in both directions.
   EXPECT_EQ(linearToGain(-1.0f), 0.0f);
   EXPECT_EQ(linearToGain(2.0f), 1.0f);
   EXPECT_EQ(gainToLinear(1.5f), 1.0f);
}

TEST_F(AudioLayerTest, CreatesWhatIsLoudEnough)
{
   // What counts is volume times channel volume: 0.1 x 0.25 = 0.025 is below 0.05 and is refused.
   // Types 32 and -1 name no channel. One-shots and streams that are too quiet get no handle,
   // while a looping sound gets one and waits, as it may become audible later.
   const struct
   {
      bool looping;
      bool streaming;
      F32 volume;
      F32 channelVolume;
      S32 type;
      bool made;
      bool holdsSource;
   } cases[] = {
      {false, false, 0.025f, 1.0f, 0, false, false},
      {false, false, 0.0501f, 1.0f, 0, true, true},
      // The F32 nearest 0.05 lies above the double 0.05.
      {false, false, 0.05f, 1.0f, 0, true, true},
      {false, false, 0.1f, 0.25f, 0, false, false},
      {false, false, 1.0f, 1.0f, 32, false, false},
      {false, false, 1.0f, 1.0f, -1, false, false},
      {false, false, 1.0f, 0.0f, 3, false, false},
      // A looping sound on a silent channel waits without a source.
      {true, false, 1.0f, 0.0f, 3, true, false},
      {true, false, 0.02f, 1.0f, 0, true, false},
      {true, false, 0.5f, 1.0f, 0, true, true},
      {false, true, 0.5f, 1.0f, 0, true, true},
      {false, true, 0.02f, 1.0f, 0, false, false},
   };
   for (const auto& c : cases)
   {
      // Frees the rows, so that the sound of this case, if it gets a source, is found in row 0.
      mLayer.stopAllSounds();
      mLayer.setChannelVolume(3, 1.0f);
      mLayer.setChannelVolume(0, 1.0f);
      // The rows with an invalid type set channel 0 to full volume, so that the type alone is the
      // cause of the refusal.
      mLayer.setChannelVolume(c.type == 3 ? 3 : 0, c.channelVolume);
      const U32 handle = create(described(c.volume, c.looping, c.streaming, c.type),
                                c.streaming ? "snd/music.wav" : "snd/tone.wav");
      SCOPED_TRACE(testing::Message() << c.volume << " looping " << c.looping << " streaming " << c.streaming);
      EXPECT_EQ(handle != 0, c.made);
      if (!handle)
         continue;
      // A new handle must not carry the two bits that the layer sets for its own use.
      EXPECT_EQ(handle & (AudioHandle::Culled | AudioHandle::StreamOwned), 0U);
      EXPECT_EQ((handle & AudioHandle::Looping) != 0, c.looping);
      EXPECT_EQ((handle & AudioHandle::Streaming) != 0, c.streaming);
      EXPECT_EQ(mLayer.rows()[0].handle != 0, c.holdsSource);
      EXPECT_EQ(mLayer.loopingCount(), c.looping ? 1U : 0U);
      EXPECT_EQ(mLayer.waitingLoopingCount(), c.looping && !c.holdsSource ? 1U : 0U);
      EXPECT_EQ(mLayer.streamCount(), c.streaming ? 1U : 0U);
   }
   // A file that doesn't exist and a null description both give handle 0.
   EXPECT_EQ(create(described(1.0f), "snd/missing.wav"), 0U);
   EXPECT_EQ(create(described(1.0f), ""), 0U);
   EXPECT_EQ(mLayer.createSoundSource(nullptr, "snd/tone.wav", nullptr, nullptr), 0U);
}

TEST_F(AudioLayerTest, DistanceScalesThreeDimensionalSounds)
{
   SoundDescription description = described(1.0f);
   description.is3D = true;
   description.referenceDistance = 1.0f;
   description.maxDistance = 100.0f;
   const struct
   {
      F32 x;
      bool made;
   } cases[] = {{96.0f, false}, {94.0f, true}, {100.0f, false}, {0.0f, true}, {0.005f, true}};
   // The results fit a straight fall to nothing at 100: about 0.06 of the volume is left at 94 and
   // 0.04 at 96, on either side of the limit of 0.05. The points at and next to the listener check
   // that a distance near zero still gives a sound.
   for (const auto& c : cases)
   {
      const Matrix4F transform = placedAt(c.x, 0, 0);
      EXPECT_EQ(create(description, "snd/tone.wav", &transform) != 0, c.made) << c.x;
   }
   // The listener moved onto the point: full volume.
   mOpenAL.listener.vectors[AL_POSITION] = {96.0f, 0, 0, 0, 0, 0};
   const Matrix4F far = placedAt(96.0f, 0, 0);
   EXPECT_NE(create(description, "snd/tone.wav", &far), 0U);
}

TEST_F(AudioLayerTest, LouderSoundsStealFromTheQuietest)
{
   fillSources(0.5f);
   // With every source busy, a new sound needs a quieter one to replace. 0.4 finds none among the
   // 0.5s and is refused.
   EXPECT_EQ(play(described(0.4f)), 0U);
   // Ties: the first source goes.
   const U32 firstHandle = mLayer.rows()[0].handle;
   const U32 loud = play(described(0.6f));
   ASSERT_NE(loud, 0U);
   // Visible masks off the layer's own bits, so the stored handle can be compared with the one
   // that was handed out.
   EXPECT_EQ(mLayer.rows()[0].handle & AudioHandle::Visible, loud);
   EXPECT_FALSE(mLayer.isSoundPlaying(firstHandle));

   // A playing looping victim is culled with its time; a never-played one waits.
   mLayer.stopAllSounds();
   fillSources(0.5f);
   // Rows 5 and 6 get two equally quiet looping sounds, the first one played and the second only
   // created.
   mLayer.stopSound(mLayer.rows()[5].handle);
   const U32 looping = play(described(0.3f, true));
   mLayer.stopSound(mLayer.rows()[6].handle);
   const U32 created = create(described(0.3f, true));
   mNow = 12345;
   // Takes row 5, the first of the two at 0.3. Its sound was playing, so it is culled and stamped
   // with the current time, from which the wait for its restart is counted.
   ASSERT_NE(play(described(0.9f)), 0U);
   EXPECT_EQ(mLayer.culledLoopingCount(), 1U);
   EXPECT_EQ(mLayer.findLooping(looping)->cullTime, 12345U);
   EXPECT_NE(mLayer.findLooping(looping)->handle & AudioHandle::Culled, 0U);
   // Takes row 6. Its sound never played, so it goes back to waiting and not to the culled ones.
   ASSERT_NE(play(described(0.9f)), 0U);
   EXPECT_EQ(mLayer.waitingLoopingCount(), 1U);
   EXPECT_NE(mLayer.findLooping(created), nullptr);
}

TEST_F(AudioLayerTest, StolenStreamsCloseAndTheVideoStreamIsNeverTaken)
{
   fillSources(0.9f);
   mLayer.stopSound(mLayer.rows()[0].handle);
   // At 0.06 the video's stream is the quietest sound and just loud enough to be made. By loudness
   // alone it would be the first to lose its source.
   const U32 video = play(described(0.01f + 0.05f, false, true), "oggMixedStream");
   ASSERT_NE(video, 0U);
   mLayer.stopSound(mLayer.rows()[1].handle);
   const U32 music = play(described(0.2f, false, true), "snd/music.wav");
   ASSERT_NE(music, 0U);
   const ALuint musicSource = mLayer.rows()[1].source;
   EXPECT_GT(mOpenAL.sources[musicSource].queue.size(), 0U);

   // The music at 0.2 has to go, although the video in row 0 is quieter.
   ASSERT_NE(play(described(1.0f)), 0U);
   EXPECT_EQ(mLayer.culledStreamCount(), 1U);
   EXPECT_EQ(mLayer.rows()[0].handle & AudioHandle::Visible, video);
   // The stream's buffers are gone with it.
   EXPECT_EQ(mOpenAL.buffers.size(), 1U + OggMixedStreamSource::BufferCount);
   // Only the video's stream is quieter than 0.9: no source to take.
   EXPECT_EQ(play(described(0.9f)), 0U);
}

TEST_F(AudioLayerTest, UpdateReleasesFinishedSoundsAndCullsStoppedLoops)
{
   const U32 oneShot = play(described(1.0f));
   const U32 looping = play(described(1.0f, true));
   const U32 stream = play(described(1.0f, false, true), "snd/music.wav");
   const U32 unplayed = create(described(1.0f));
   // Stands in for OpenAL reaching the end of these sounds. The update learns of it only through
   // the source state.
   sourceOfRow(0).state = AL_STOPPED;
   sourceOfRow(1).state = AL_STOPPED;
   mOpenAL.finishBuffers(mLayer.rows()[2].source, 1000);
   mLayer.updateAudio();
   // The update also releases a one-shot that was created but never played. Its handle is dead
   // from then on, so create and play belong in the same tick.
   EXPECT_EQ(mLayer.rows()[3].handle, 0U);
   EXPECT_EQ(mLayer.playSoundHandle(unplayed), 0U);
   EXPECT_FALSE(mLayer.isSoundPlaying(oneShot));
   // The looping sound lost its source and, never culled before, takes the
   // first free one again at once.
   EXPECT_EQ(mLayer.culledLoopingCount(), 0U);
   EXPECT_EQ(mLayer.rows()[0].handle & AudioHandle::Visible, looping);
   EXPECT_TRUE(mLayer.isSoundPlaying(looping));
   // The stream keeps its source: the whole file played out.
   EXPECT_EQ(mLayer.rows()[2].handle & AudioHandle::Visible, stream);
}

TEST_F(AudioLayerTest, CulledLoopsRestartAfterHalfASecondLoudestFirst)
{
   fillSources(0.5f);
   mLayer.stopSound(mLayer.rows()[0].handle);
   mLayer.stopSound(mLayer.rows()[1].handle);
   // The loops take rows 0 and 1. The two sounds at 1.0 then push them out, the quieter first,
   // both at time 20000.
   const U32 quiet = play(described(0.3f, true));
   const U32 louder = play(described(0.4f, true));
   mNow = 20000;
   ASSERT_NE(play(described(1.0f)), 0U);
   ASSERT_NE(play(described(1.0f)), 0U);
   EXPECT_EQ(mLayer.culledLoopingCount(), 2U);

   // Two sources come free: none restarts before 500 ms.
   sourceOfRow(2).state = AL_STOPPED;
   // 499 ms after the culling, so a free source alone must not bring a loop back.
   mNow = 20499;
   mLayer.updateAudio();
   EXPECT_FALSE(mLayer.isSoundPlaying(louder));
   EXPECT_FALSE(mLayer.isSoundPlaying(quiet));
   // At 500 ms the louder one takes the free source, and the quieter one
   // can't push out a sound of 0.5.
   mNow = 20500;
   mLayer.updateAudio();
   EXPECT_TRUE(mLayer.isSoundPlaying(louder));
   EXPECT_FALSE(mLayer.isSoundPlaying(quiet));
   EXPECT_EQ(mLayer.culledLoopingCount(), 1U);

   // One quieter than 0.1 stays culled even with a free source.
   mLayer.setSourceFloat(quiet, AL_GAIN_LINEAR, 0.1f);
   // The source in row 3 comes free, but at 0.1 the loop isn't loud enough to restart. Raised to
   // 0.2, it does so in the next update, as its 500 ms are long over.
   sourceOfRow(3).state = AL_STOPPED;
   mLayer.updateAudio();
   EXPECT_FALSE(mLayer.isSoundPlaying(quiet));
   mLayer.setSourceFloat(quiet, AL_GAIN_LINEAR, 0.2f);
   mLayer.updateAudio();
   EXPECT_TRUE(mLayer.isSoundPlaying(quiet));
}

TEST_F(AudioLayerTest, CulledStreamRestartsOnTheSourceItSteals)
{
   fillSources(0.5f);
   mLayer.stopSound(mLayer.rows()[0].handle);
   const U32 stream = play(described(0.4f, false, true), "snd/music.wav");
   mNow = 30000;
   // A louder sound takes the stream's source.
   ASSERT_NE(play(described(0.9f)), 0U);
   EXPECT_EQ(mLayer.culledStreamCount(), 1U);
   // A culled stream can't be started by hand. It comes back only through updateAudio().
   EXPECT_EQ(mLayer.playSoundHandle(stream), 0U);
   // Louder now, half a second later it pushes out a sound of 0.5 and plays.
   mLayer.setSourceFloat(stream, AL_GAIN_LINEAR, 0.8f);
   mNow = 30500;
   mLayer.updateAudio();
   EXPECT_EQ(mLayer.culledStreamCount(), 0U);
   EXPECT_EQ(mLayer.streamCount(), 1U);
   EXPECT_TRUE(mLayer.isSoundPlaying(stream));
   // The culled bit must be gone once the stream plays again, or it would still be treated as one
   // without a source.
   EXPECT_EQ(mLayer.findStreamSource(stream)->handle & AudioHandle::Culled, 0U);
}

TEST_F(AudioLayerTest, StreamThatDoesNotOpenIsRefused)
{
   // A WAV under an ".ogg" name passes the check of the extension and fails when it is opened. The
   // other two fail for a missing file and for an extension that has no stream.
   addFile("snd/bad.ogg", makeWav(1, 16, 22050, 2205));
   OutputCapture capture;
   EXPECT_EQ(create(described(1.0f, false, true), "snd/bad.ogg"), 0U);
   EXPECT_EQ(create(described(1.0f, false, true), "snd/none.wav"), 0U);
   EXPECT_EQ(create(described(1.0f, false, true), "snd/m.mp3"), 0U);
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"Could not open 'snd/bad.ogg' for streaming; not a Vorbis file",
                                       "WavStreamSource::openStream - Could not load 'snd/none.wav': no such file.",
                                       "createStreamSource - Could not load 'snd/m.mp3': only .wav and .ogg files "
                                       "stream."}));
   EXPECT_EQ(mLayer.streamCount(), 0U);
   // A refused stream must give back the source it was meant to use.
   for (const AudioLayer::Row& row : mLayer.rows())
      EXPECT_EQ(row.handle, 0U);
}

TEST_F(AudioLayerTest, ParametersMirrorIntoSoundsWithoutASource)
{
   // The silent channel makes the looping sound wait without a source, so the values set below can
   // be kept only by the layer itself.
   mLayer.setChannelVolume(0, 0.0f);
   const U32 looping = create(described(1.0f, true));
   ASSERT_NE(looping, 0U);
   ASSERT_EQ(mLayer.rows()[0].handle, 0U);
   mLayer.setSourceFloat(looping, AL_GAIN, 0.45f);
   mLayer.setSourceFloat(looping, AL_PITCH, 1.5f);
   mLayer.setSourceFloat(looping, AL_REFERENCE_DISTANCE, 3.0f);
   mLayer.setSourceFloat(looping, AL_CONE_OUTER_GAIN, 0.25f);
   mLayer.setSourceFloat(looping, AL_MAX_DISTANCE, 50.0f);
   mLayer.setSourceFloat(looping, AL_ROLLOFF_FACTOR, 7.0f);
   mLayer.setSourceVector(looping, AL_POSITION, Point3F(1, 2, 3));
   mLayer.setSourceVector(looping, AL_DIRECTION, Point3F(0, 0, -1));
   mLayer.setSourceInt(looping, AL_CONE_INNER_ANGLE, 90);
   mLayer.setSourceInt(looping, AL_CONE_OUTER_ANGLE, 180);

   // A gain of 0.45 comes back as 0.43, since it is kept as the linear step 0.90625. The rolloff
   // factor isn't mirrored, so the -9 put into value before the call stays.
   const struct
   {
      ALenum parameter;
      F32 expected;
   } floats[] = {{AL_GAIN, 0.43f},         {AL_GAIN_LINEAR, 0.90625f},    {AL_PITCH, 1.5f},
                 {AL_REFERENCE_DISTANCE, 3.0f}, {AL_CONE_OUTER_GAIN, 0.25f}, {AL_MAX_DISTANCE, 50.0f},
                 {AL_ROLLOFF_FACTOR, -9.0f}};
   for (const auto& f : floats)
   {
      F32 value = -9.0f;
      mLayer.getSourceFloat(looping, f.parameter, value);
      EXPECT_EQ(value, f.expected) << std::hex << f.parameter;
   }
   Point3F vector(9, 9, 9);
   mLayer.getSourceVector(looping, AL_POSITION, vector);
   EXPECT_EQ(vector, Point3F(1, 2, 3));
   mLayer.getSourceVector(looping, AL_DIRECTION, vector);
   EXPECT_EQ(vector, Point3F(0, 0, -1));
   S32 integer = -9;
   mLayer.getSourceInt(looping, AL_CONE_INNER_ANGLE, integer);
   EXPECT_EQ(integer, 90);
   mLayer.getSourceInt(looping, AL_CONE_OUTER_ANGLE, integer);
   EXPECT_EQ(integer, 180);
   // Looping was never set as a parameter; it comes from the description.
   mLayer.getSourceInt(looping, AL_LOOPING, integer);
   EXPECT_EQ(integer, 1);

   // A restart applies what was mirrored.
   mLayer.setChannelVolume(0, 1.0f);
   mLayer.playSoundHandle(looping);
   FakeOpenAL::Source& source = sourceOfRow(0);
   EXPECT_EQ(source.floats[AL_PITCH], 1.5f);
   EXPECT_EQ(source.floats[AL_CONE_OUTER_GAIN], 0.25f);
   EXPECT_EQ(source.floats[AL_MAX_DISTANCE], 50.0f);
   // The mirrored 0.90625 is scaled by the channel volume 1 and turned back into a gain.
   EXPECT_EQ(source.floats[AL_GAIN], 0.43f);

   // Unknown handles leave every output as it was.
   F32 untouched = -5.0f;
   // The three handles look like a one-shot, a looping sound and a stream, so each kind of lookup
   // gets to miss.
   mLayer.getSourceFloat(12345, AL_GAIN, untouched);
   Point3F untouchedVector(7, 7, 7);
   mLayer.getSourceVector(AudioHandle::Looping | 999, AL_POSITION, untouchedVector);
   S32 untouchedInt = -5;
   mLayer.getSourceInt(AudioHandle::Streaming | 999, AL_LOOPING, untouchedInt);
   EXPECT_EQ(untouched, -5.0f);
   EXPECT_EQ(untouchedVector, Point3F(7, 7, 7));
   EXPECT_EQ(untouchedInt, -5);
}

TEST_F(AudioLayerTest, GainsGoThroughTheTable)
{
   const U32 handle = play(described(1.0f));
   mLayer.setSourceFloat(handle, AL_GAIN, 0.5f);
   F32 gain = 0.0f;
   mLayer.getSourceFloat(handle, AL_GAIN, gain);
   EXPECT_EQ(gain, 0.5f);
   mLayer.setChannelVolume(0, 0.5f);
   // A channel change reaches sounds that already play. The volumes are multiplied as linear
   // values, 0.5 x 0.9140625, and only the product goes through the table.
   EXPECT_EQ(sourceOfRow(0).floats[AL_GAIN], linearToGain(0.5f * 0.9140625f));
   mLayer.setChannelVolume(0, 0.0f);
   EXPECT_EQ(sourceOfRow(0).floats[AL_GAIN], 0.0f);

   mLayer.setListenerFloat(AL_GAIN_LINEAR, 0.5f);
   // OpenAL receives the table's gain for 0.5, while the getter turns it back into the linear
   // value.
   EXPECT_EQ(mOpenAL.listener.floats[AL_GAIN], 0.123f);
   F32 linear = 0.0f;
   mLayer.getListenerFloat(AL_GAIN_LINEAR, linear);
   EXPECT_EQ(linear, 0.5f);
}

TEST_F(AudioLayerTest, BufferLengthInMilliseconds)
{
   ALuint buffer = 0;
   OpenAL::api().alGenBuffers(1, &buffer);
   mOpenAL.setKeepsSampleBytes(false);
   const std::string megabyte(1 << 20, '\0');
   OpenAL::api().alBufferData(buffer, AL_FORMAT_STEREO16, megabyte.data(), ALsizei(megabyte.size()), 44100);
   // 1048576 bytes at 4 bytes per stereo frame are 262144 frames. At 44100 per second they last
   // 5944.3 ms, and the fraction is dropped.
   EXPECT_EQ(mLayer.bufferLengthMs(buffer), 5944U);
   EXPECT_EQ(mLayer.bufferLengthMs(0xFFFFFFFF), 0U);

   OutputCapture capture;
   ALuint empty = 0;
   OpenAL::api().alGenBuffers(1, &empty);
   // The buffer exists but was never filled, so there is no length to work out: the result is 0,
   // with a message.
   EXPECT_EQ(mLayer.bufferLengthMs(empty), 0U);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"alxGetWaveLen: invalid buffer"});
}

TEST_F(AudioLayerTest, NothingWithoutAContext)
{
   // The layer was started in SetUp and loses its context only now. Even a looping sound, which
   // could otherwise wait without a source, is refused.
   mOpenAL.setContextCurrent(false);
   EXPECT_EQ(create(described(1.0f)), 0U);
   EXPECT_EQ(create(described(1.0f, true)), 0U);
   mLayer.updateAudio();
   EXPECT_FALSE(mLayer.isSoundPlaying(1));
   // -1 stands for no such stream, which keeps it apart from a stream that has played 0 seconds.
   EXPECT_EQ(mLayer.streamPlayedSeconds(AudioHandle::Streaming | 1), -1.0f);
}
