// Stream sources on the fake OpenAL: the first fill, refills that continue
// the file without a gap or a repeat, looping, a source that ran dry, files
// that are cut or claim more than they hold, the factory, and the video
// player's buffers (fed from a second thread while the main thread closes).
#include "audioTestSupport.h"

#include "audio/audioStreamSource.h"
#include "support/fakeOpenAL.h"
#include "support/soundFixtures.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
// 16-bit mono samples that count up, so any repeat or gap shows.
std::string countingSamples(U32 frames)
{
   // Two bytes a frame, low byte first as WAV stores them: frame 300 is 2100, or 0x0834, written
   // as 34 08.
   std::string bytes(frames * 2, '\0');
   for (U32 i = 0; i < frames; ++i)
   {
      // 7 is odd, so the first 65536 frames all have different 16-bit values. After that the
      // product repeats, and the added i >> 16 shifts the next run by one: frame 65536 gives 1
      // where frame 0 gave 0. A jump of exactly 65536 frames therefore still shows.
      const U16 value = U16(i * 7 + (i >> 16));
      bytes[i * 2] = char(value & 0xFF);
      bytes[i * 2 + 1] = char(value >> 8);
   }
   return bytes;
}

std::string countingWav(U32 frames)
{
   return riffWave(wavChunk("fmt ", wavFormatBody(1, 1, 22050, 16)) + wavChunk("data", countingSamples(frames)));
}

// Each test gets one fake OpenAL with one source. Streams are locals of the test body, so they are
// released while the fake still exists.
class StreamTest : public SoundFolderTest
{
protected:
   void SetUp() override
   {
      SoundFolderTest::SetUp();
      // The fake is a member and so already in place when SetUp runs; the source generated here
      // comes from it.
      OpenAL::api().alGenSources(1, &mSource);
   }

   // Despite its name this doesn't open anything: it only builds the stream, and the test calls
   // openStream itself. The source and the looping flag have to be set before that, because
   // opening already queues pieces on the source and a looping file may wrap within them.
   template <class T>
   Ref<T> open(const char* file, bool looping)
   {
      Ref<T> stream(new T(file));
      stream->source = mSource;
      stream->description.isLooping = looping;
      stream->description.isStreaming = true;
      return stream;
   }
   FakeOpenAL::Source& source() { return mOpenAL.sources[mSource]; }
   // The bytes of the source's queue, first buffer first.
   std::string queuedBytes()
   {
      std::string bytes;
      for (ALuint buffer : source().queue)
      {
         const std::vector<U8>& data = mOpenAL.buffers[buffer].bytes;
         bytes.append(data.begin(), data.end());
      }
      return bytes;
   }
   // Plays the first count buffers and hands the stream what is left.
   bool playAndRefill(AudioStreamSource& stream, ALint count)
   {
      // Only marks buffers as played; they stay on the queue until refillBuffers takes them off.
      mOpenAL.finishBuffers(mSource, count);
      return stream.refillBuffers();
   }

   FakeOpenAL mOpenAL;
   ALuint mSource = 0;
};
} // namespace

TEST_F(StreamTest, WavFillsSixteenPiecesAndRefillsWhatPlayed)
{
   // That is 40 full pieces and 200 bytes. The queue holds 16, so the checks see pieces 0 to 15,
   // then 3 to 18, 19 to 34, and last 35 to 40, where piece 40 is the short one.
   const U32 frames = 40 * StreamPieceBytes / 2 + 100;
   addFile("m.wav", countingWav(frames));
   const std::string samples = countingSamples(frames);
   Ref<WavStreamSource> stream = open<WavStreamSource>("m.wav", false);
   ASSERT_TRUE(stream->openStream());
   EXPECT_EQ(source().queue.size(), StreamBufferCount);
   EXPECT_EQ(queuedBytes(), samples.substr(0, StreamBufferCount * StreamPieceBytes));
   OpenAL::api().alSourcePlay(mSource);

   EXPECT_TRUE(playAndRefill(*stream, 3));
   EXPECT_EQ(queuedBytes(), samples.substr(3 * StreamPieceBytes, StreamBufferCount * StreamPieceBytes));

   // A stall longer than the queue: the played pieces go, new ones follow,
   // and only then does the source start again.
   EXPECT_TRUE(playAndRefill(*stream, 16));
   EXPECT_EQ(queuedBytes(), samples.substr(19 * StreamPieceBytes, StreamBufferCount * StreamPieceBytes));
   // OpenAL stops a source whose queue has run out, and playing it again starts at the first
   // buffer still queued. Had the played pieces not been removed first, they would be heard a
   // second time.
   EXPECT_EQ(source().state, AL_PLAYING);
   EXPECT_EQ(source().processed, 0);

   // To the end: the last piece is short, and once everything played the
   // refill reports false without starting the source again.
   EXPECT_TRUE(playAndRefill(*stream, 16));
   EXPECT_EQ(queuedBytes(), samples.substr(35 * StreamPieceBytes));
   // Counted before the end is reached, so a needless restart of the finished source would show as
   // one more call. The last queue has six buffers, pieces 35 to 40, and finishing them leaves
   // nothing to refill.
   const int plays = mOpenAL.callCount("alSourcePlay");
   EXPECT_FALSE(playAndRefill(*stream, 6));
   EXPECT_FALSE(stream->refillBuffers());
   EXPECT_EQ(mOpenAL.callCount("alSourcePlay"), plays);
}

TEST_F(StreamTest, LoopingWavQueuesItsStartRightAfterItsEnd)
{
   // The file is three pieces and 20 bytes long, so its end doesn't fall on a piece boundary and a
   // wrap that rounded to whole pieces would show.
   const U32 frames = 3 * StreamPieceBytes / 2 + 10;
   addFile("loop.wav", countingWav(frames));
   const std::string samples = countingSamples(frames);
   Ref<WavStreamSource> stream = open<WavStreamSource>("loop.wav", true);
   ASSERT_TRUE(stream->openStream());
   const std::string queued = queuedBytes();
   ASSERT_EQ(source().queue.size(), StreamBufferCount);
   // Compares lap by lap. Each lap must begin at the exact byte where the last one ended, without
   // padding; a partial lap at the end of the queue isn't compared.
   for (size_t offset = 0; offset + samples.size() <= queued.size(); offset += samples.size())
      EXPECT_EQ(queued.substr(offset, samples.size()), samples) << offset;
   OpenAL::api().alSourcePlay(mSource);
   // Playing the whole queue would end a file that doesn't loop; here the refill must report true
   // and fill all the buffers again.
   EXPECT_TRUE(playAndRefill(*stream, 16));
   EXPECT_EQ(source().queue.size(), StreamBufferCount);
}

TEST_F(StreamTest, CutWavQueuesOnlyWhatItHolds)
{
   // The data chunk claims far more than the file has.
   const std::string samples = countingSamples(5000);
   // Both the data chunk and the RIFF header claim 0xFFFFFFF0 bytes where 10000 follow. The size
   // is so near the 32-bit limit that adding it to an offset could wrap, so the reader has to go
   // by where the file really ends.
   addFile("cut.wav", riffWave(wavChunk("fmt ", wavFormatBody(1, 1, 22050, 16)) +
                                   wavChunk("data", samples, 0xFFFFFFF0U, false),
                               0xFFFFFFF0U));
   Ref<WavStreamSource> stream = open<WavStreamSource>("cut.wav", false);
   ASSERT_TRUE(stream->openStream());
   EXPECT_EQ(queuedBytes(), samples);
   OpenAL::api().alSourcePlay(mSource);
   // The 10000 bytes fit in one piece, so one finished buffer is the whole sound. Trusting the
   // claimed size would make the stream expect more.
   EXPECT_FALSE(playAndRefill(*stream, 1));

   // A longer format chunk plays too.
   std::string format = wavFormatBody(1, 1, 22050, 16) + std::string(2, '\0');
   // The format chunk is two bytes longer here, so the data chunk starts later. It is found only
   // by stepping over the size the chunk states, not at a fixed offset.
   addFile("long.wav", riffWave(wavChunk("fmt ", format) + wavChunk("data", samples)));
   Ref<WavStreamSource> longFormat = open<WavStreamSource>("long.wav", false);
   ASSERT_TRUE(longFormat->openStream());
   EXPECT_EQ(queuedBytes(), samples);
}

TEST_F(StreamTest, VorbisStreamsTheWholeDecodeAndLoops)
{
   VorbisTone tone;
   tone.seconds = 1.0;
   const std::string file = makeVorbis(tone);
   // A separate decode of the same file serves as the reference for the streamed bytes.
   const std::string decoded = decodeVorbisPlainly(file);
   addFile("m.ogg", file);
   Ref<VorbisStreamSource> stream = open<VorbisStreamSource>("m.ogg", true);
   ASSERT_TRUE(stream->openStream());
   const std::string queued = queuedBytes();
   // More than two laps must be queued, or the comparison of the second lap would run past the
   // end; substr throws when its start lies beyond the string.
   ASSERT_GT(queued.size(), decoded.size() * 2);
   EXPECT_EQ(queued.substr(0, decoded.size()), decoded);
   EXPECT_EQ(queued.substr(decoded.size(), decoded.size()), decoded);
   // The length is that of one pass, although the stream loops.
   EXPECT_NEAR(stream->getTotalSeconds(), 1.0f, 0.01f);
}

TEST_F(StreamTest, VorbisShorterThanAPiecePlaysOnce)
{
   VorbisTone tone;
   tone.channels = 1;
   tone.rate = 22050;
   // 0.2 seconds at 22050 Hz are about 4410 frames, or 8820 bytes of 16-bit mono, which fit in a
   // single buffer.
   tone.seconds = 0.2;
   const std::string file = makeVorbis(tone);
   addFile("short.ogg", file);
   Ref<VorbisStreamSource> stream = open<VorbisStreamSource>("short.ogg", false);
   ASSERT_TRUE(stream->openStream());
   EXPECT_EQ(source().queue.size(), 1U);
   EXPECT_EQ(queuedBytes(), decodeVorbisPlainly(file));
   OpenAL::api().alSourcePlay(mSource);
   // Nothing has been played yet, so this refill has no data to add but still reports true: a
   // buffer is waiting. Only when that one is finished does the refill return false, and the
   // source stays stopped.
   EXPECT_TRUE(stream->refillBuffers());
   EXPECT_FALSE(playAndRefill(*stream, 1));
   EXPECT_EQ(source().state, AL_STOPPED);
}

TEST_F(StreamTest, VorbisClaimingMoreThanItHoldsEndsAtItsData)
{
   VorbisTone tone;
   tone.channels = 1;
   tone.rate = 22050;
   tone.seconds = 0.5;
   // In Ogg Vorbis the last granule position gives the length in frames. This one claims 600
   // seconds for half a second of sound.
   tone.lastGranule = 22050 * 600;
   const std::string file = makeVorbis(tone);
   const std::string decoded = decodeVorbisPlainly(file);
   // An empty reference would make both comparisons below pass without checking anything.
   ASSERT_FALSE(decoded.empty());
   addFile("liar.ogg", file);
   Ref<VorbisStreamSource> stream = open<VorbisStreamSource>("liar.ogg", true);
   ASSERT_TRUE(stream->openStream());
   // Looping goes on from the start instead of waiting for the claimed end.
   const std::string queued = queuedBytes();
   ASSERT_EQ(source().queue.size(), StreamBufferCount);
   EXPECT_EQ(queued.substr(0, decoded.size()), decoded);
   EXPECT_EQ(queued.substr(decoded.size(), decoded.size()), decoded);
}

TEST_F(StreamTest, BadFilesDoNotOpen)
{
   // A valid WAV under an Ogg name, and a file with the RIFF and WAVE marks but no format chunk,
   // so each gets past the lookup and fails on its content.
   addFile("bad.ogg", makeWav(1, 16, 22050, 100));
   addFile("bad.wav", "RIFF....WAVEjunk");
   OutputCapture capture;
   EXPECT_FALSE(open<VorbisStreamSource>("bad.ogg", false)->openStream());
   EXPECT_FALSE(open<VorbisStreamSource>("none.ogg", false)->openStream());
   EXPECT_FALSE(open<WavStreamSource>("bad.wav", false)->openStream());
   EXPECT_FALSE(open<WavStreamSource>("none.wav", false)->openStream());
   // The messages are compared in order, so this list has to follow the order of the four calls
   // above.
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"Could not open 'bad.ogg' for streaming; not a Vorbis file",
                                       "VorbisStreamSource::openStream - Could not load 'none.ogg': no such file.",
                                       "WavStreamSource::openStream - Could not load 'bad.wav': it has no format chunk.",
                                       "WavStreamSource::openStream - Could not load 'none.wav': no such file."}));
   // A failed open must leave no buffers behind.
   EXPECT_TRUE(mOpenAL.buffers.empty());
}

TEST_F(StreamTest, FactoryPicksByName)
{
   // None of these files is added, so the choice rests on the name alone. Case doesn't matter, and
   // the dot does: .ogg gives a Vorbis stream, while ogg gives none.
   const struct
   {
      const char* name;
      const char* kind;
   } cases[] = {
      {"oggMixedStream", "mixed"}, {"OGGMIXEDSTREAM", "mixed"}, {"m.OGG", "vorbis"}, {"m.wav", "wav"},
      {"m.mp3", nullptr},          {".ogg", "vorbis"},          {"ogg", nullptr},   {"", nullptr},
   };
   for (const auto& c : cases)
   {
      Ref<AudioStreamSource> stream(createStreamSource(c.name));
      // A dynamic_cast of null gives null, so a name without a stream ends as a null kind, and
      // EXPECT_STREQ takes two nulls as equal.
      const char* kind = dynamic_cast<OggMixedStreamSource*>(stream.get())  ? "mixed"
                         : dynamic_cast<VorbisStreamSource*>(stream.get()) ? "vorbis"
                         : dynamic_cast<WavStreamSource*>(stream.get())    ? "wav"
                                                                           : nullptr;
      EXPECT_STREQ(kind, c.kind) << c.name;
   }
}

TEST_F(StreamTest, VideoBuffersAreTakenQueuedAndTimed)
{
   Ref<OggMixedStreamSource> stream = open<OggMixedStreamSource>("oggMixedStream", false);
   // Zero means that no buffer is free, which is also the answer before the stream is opened.
   EXPECT_EQ(stream->takeFreeBuffer(), 0U);
   ASSERT_TRUE(stream->openStream());
   // 4410 frames of 16-bit stereo at 4 bytes each: a tenth of a second at 44100 Hz.
   const std::string piece(4410 * 4, '\0');
   for (U32 i = 0; i < OggMixedStreamSource::BufferCount; ++i)
   {
      // The feeder's cycle is to take a buffer, fill it itself through OpenAL, and hand it back
      // with queueBuffer.
      const ALuint buffer = stream->takeFreeBuffer();
      ASSERT_NE(buffer, 0U);
      OpenAL::api().alBufferData(buffer, AL_FORMAT_STEREO16, piece.data(), ALsizei(piece.size()), 44100);
      EXPECT_TRUE(stream->queueBuffer(buffer));
   }
   EXPECT_EQ(stream->takeFreeBuffer(), 0U);
   OpenAL::api().alSourcePlay(mSource);
   EXPECT_TRUE(stream->isPlaying());
   // Three played buffers become free again, and a fourth request gets 0 because the others are
   // still waiting to play.
   mOpenAL.finishBuffers(mSource, 3);
   for (int i = 0; i < 3; ++i)
      EXPECT_NE(stream->takeFreeBuffer(), 0U);
   EXPECT_EQ(stream->takeFreeBuffer(), 0U);
   // Three buffers of a tenth of a second each.
   EXPECT_NEAR(stream->getPlayedSeconds(), 0.3f, 1e-5f);
   EXPECT_EQ(stream->getTotalSeconds(), 1.0f);

   // After closing, each call the feeder may still make has a harmless answer: no buffer, refused,
   // not playing. The buffers themselves are gone from OpenAL.
   stream->closeStream();
   EXPECT_EQ(stream->takeFreeBuffer(), 0U);
   EXPECT_FALSE(stream->queueBuffer(1));
   EXPECT_FALSE(stream->isPlaying());
   EXPECT_TRUE(mOpenAL.buffers.empty());
}

TEST_F(StreamTest, VideoStreamClosedWhileAnotherThreadFeedsIt)
{
   Ref<OggMixedStreamSource> stream = open<OggMixedStreamSource>("oggMixedStream", false);
   // Asserted before the thread starts; leaving the test with a running, unjoined std::thread
   // would end the whole program.
   ASSERT_TRUE(stream->openStream());
   std::atomic<bool> started(false);
   std::atomic<U32> queuedAfterClose(0);
   std::atomic<bool> closed(false);
   std::thread feeder([&] {
      for (int i = 0; i < 20000; ++i)
      {
         started = true;
         // Read before the buffer is taken. A buffer queued just before the close is allowed, and
         // reading the flag afterwards could count it by mistake; this way only rounds that began
         // after closeStream returned are counted.
         const bool wasClosed = closed;
         const ALuint buffer = stream->takeFreeBuffer();
         if (buffer && stream->queueBuffer(buffer) && wasClosed)
            ++queuedAfterClose;
         stream->isPlaying();
      }
   });
   // Waits for the feeder's first round, so that the close can fall among its calls and not before
   // the thread runs.
   while (!started)
      std::this_thread::yield();
   stream->closeStream();
   closed = true;
   // The lambda holds the locals by reference, so the thread must be finished before they go, and
   // before the count is final.
   feeder.join();
   EXPECT_EQ(queuedAfterClose, 0U);
   EXPECT_EQ(stream->takeFreeBuffer(), 0U);
}
