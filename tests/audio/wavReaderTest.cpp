// The WAV reader, through the shared buffer of each file and the fake OpenAL:
// the format, rate and bytes OpenAL is handed for files of every layout the
// chunk walk meets, and the files it must refuse with their reasons.
#include "audioTestSupport.h"

#include "audio/audioBuffer.h"
#include "audio/wavReader.h"
#include "core/memStream.h"
#include "support/fakeOpenAL.h"
#include "support/soundFixtures.h"

#include <string>

namespace
{
class WavReader : public SoundFolderTest
{
protected:
   // Lives from before SetUp until after TearDown, so buffers released while the resource manager
   // closes still reach the fake.
   FakeOpenAL mOpenAL;
};

// A stream that counts the reads asked of it.
class CountingStream : public MemStream
{
public:
   // The stream gets a pointer into the caller's string, so the string should outlive it.
   explicit CountingStream(std::string& bytes) : MemStream(U32(bytes.size()), &bytes[0], true, false) {}
   bool readRaw(U32 size, void* destination) override
   {
      // Counted before the read is tried, so reads that fail at the end of the stream count too.
      ++reads;
      return MemStream::readRaw(size, destination);
   }
   int reads = 0;
};

// The defaults match the 16-bit, 22050 Hz tones used below, so a case built on them differs from a
// plain file only in the layout it tests.
std::string monoFormat(U16 bits = 16, U32 rate = 22050)
{
   return wavChunk("fmt ", wavFormatBody(1, 1, rate, bits));
}
} // namespace

TEST_F(WavReader, HandsOpenALWhatTheFileHolds)
{
   // 2205 frames of 2 bytes are the 4410 bytes many cases expect; the full second below has 44100.
   const std::string tenth = toneSamples(2205, 1, 16, 22050);
   const std::string second = toneSamples(22050, 1, 16, 22050);
   const std::string formatWithExtra = wavChunk("fmt ", wavFormatBody(1, 1, 22050, 16) + std::string(2, '\0'));
   // The first 12 of the 16 bytes end before the block alignment and the bits per sample, so the
   // sample size can't be known.
   const std::string shortFormat = wavChunk("fmt ", wavFormatBody(1, 1, 22050, 16).substr(0, 12));
   const std::string list = wavChunk("LIST", std::string(26, 'i'));
   // Three bytes need a pad byte after them. A walk that forgot it would look for the next chunk
   // header one byte too early and miss the data.
   const std::string odd = wavChunk("junk", "abc");
   const std::string sampler = wavChunk("smpl", std::string(36, '\0'));

   // Shared by two cases: the data stands before the format chunk, or a chunk claiming 0xFFFFFFF0
   // bytes swallows the data chunk behind it.
   const char* noData = "it has no sample data after its format chunk";
   const struct
   {
      const char* name;
      std::string file;
      // Null for a file that loads.
      const char* refusal;
      // What OpenAL must be handed; these three stay 0 and unchecked for a refused file.
      ALenum format;
      ALint frequency;
      // Whole frames really in the file, whatever the data chunk claims: 441 stereo 16-bit frames
      // give 441 * 2 * 2 = 1764. The file cut at 44 + 1001 keeps 1001 bytes after its 44 bytes of
      // headers, and the half frame at the end is dropped, which leaves 1000. A claimed size of
      // 0xFFFFFFFF still gives the 44100 bytes present.
      ALint bytes;
   } cases[] = {
      {"mono 16-bit", makeWav(1, 16, 22050, 2205), nullptr, AL_FORMAT_MONO16, 22050, 4410},
      {"mono 8-bit", makeWav(1, 8, 11025, 1000), nullptr, AL_FORMAT_MONO8, 11025, 1000},
      {"stereo 16-bit", makeWav(2, 16, 44100, 441), nullptr, AL_FORMAT_STEREO16, 44100, 1764},
      {"stereo 8-bit", makeWav(2, 8, 8000, 100), nullptr, AL_FORMAT_STEREO8, 8000, 200},
      {"LIST between fmt and data", riffWave(monoFormat() + list + wavChunk("data", tenth)), nullptr,
       AL_FORMAT_MONO16, 22050, 4410},
      {"odd chunk with its pad byte", riffWave(monoFormat() + odd + wavChunk("data", tenth)), nullptr,
       AL_FORMAT_MONO16, 22050, 4410},
      {"data before fmt", riffWave(wavChunk("data", tenth) + monoFormat()), noData, 0, 0, 0},
      {"18-byte fmt", riffWave(formatWithExtra + wavChunk("data", tenth)), nullptr, AL_FORMAT_MONO16, 22050, 4410},
      {"12-byte fmt", riffWave(shortFormat + wavChunk("data", tenth)), "its format chunk is cut short", 0, 0, 0},
      {"36-byte smpl before data", riffWave(monoFormat() + sampler + wavChunk("data", tenth)), nullptr,
       AL_FORMAT_MONO16, 22050, 4410},
      {"24-bit", riffWave(wavChunk("fmt ", wavFormatBody(1, 2, 22050, 24)) + wavChunk("data", tenth)),
       "its samples are neither 8 nor 16 bits", 0, 0, 0},
      {"4 channels", riffWave(wavChunk("fmt ", wavFormatBody(1, 4, 22050, 16)) + wavChunk("data", tenth)),
       "it has neither 1 nor 2 channels", 0, 0, 0},
      {"format tag 3", riffWave(wavChunk("fmt ", wavFormatBody(3, 1, 22050, 16)) + wavChunk("data", tenth)),
       "its samples are not PCM", 0, 0, 0},
      {"rate 0", riffWave(wavChunk("fmt ", wavFormatBody(1, 1, 0, 16)) + wavChunk("data", tenth)),
       "its sample rate is 0", 0, 0, 0},
      {"a refused fmt after an accepted one",
       riffWave(monoFormat() + wavChunk("fmt ", wavFormatBody(3, 1, 22050, 16)) + wavChunk("data", tenth)),
       "its samples are not PCM", 0, 0, 0},
      {"no fmt", riffWave(wavChunk("data", tenth)), "it has no format chunk", 0, 0, 0},
      {"data size 0xFFFFFFFF", riffWave(monoFormat() + wavChunk("data", second, 0xFFFFFFFF), 0xFFFFFFFF), nullptr,
       AL_FORMAT_MONO16, 22050, 44100},
      {"odd data size in a 16-bit file", riffWave(monoFormat() + wavChunk("data", tenth + "x")), nullptr,
       AL_FORMAT_MONO16, 22050, 4410},
      {"cut in its data", riffWave(monoFormat() + wavChunk("data", tenth)).substr(0, 44 + 1001), nullptr,
       AL_FORMAT_MONO16, 22050, 1000},
      {"chunk claiming 0xFFFFFFF0 bytes",
       riffWave(monoFormat() + wavChunk("LIST", std::string(40, 'i'), 0xFFFFFFF0) + wavChunk("data", "abcd")), noData,
       0, 0, 0},
      {"no frame at all", riffWave(monoFormat() + wavChunk("data", "x")), "its sample data holds no whole frame", 0,
       0, 0},
      // The identifiers are not required, but without them and a sound it is
      // no WAV file at all.
      {"RIFF and WAVE misspelt", "RIFX" + riffWave(monoFormat() + wavChunk("data", tenth)).substr(4), nullptr,
       AL_FORMAT_MONO16, 22050, 4410},
      {"text", "These are the notes of the sound, not the sound.\n", "not a RIFF WAVE file", 0, 0, 0},
      {"empty file", "", "not a RIFF WAVE file", 0, 0, 0},
   };
   // Buffers are found by file name, so each case needs a name of its own to get its own file
   // read.
   int fileNumber = 0;
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      const std::string name = "snd/case" + std::to_string(++fileNumber) + ".wav";
      addFile(name, c.file);
      ResourceRef buffer = AudioBuffer::find(name.c_str());
      // Holds for the refused files too: finding the buffer doesn't judge the sound, getALBuffer
      // does.
      ASSERT_TRUE(buffer.isValid());
      // Cleared after the lookup, so the counts below belong to this case's getALBuffer alone.
      mOpenAL.clearCalls();
      OutputCapture capture;
      const U32 name32 = buffer.as<AudioBuffer>()->getALBuffer();
      if (c.refusal)
      {
         EXPECT_EQ(std::vector<std::string>{"AudioBuffer::getALBuffer - Could not load '" + name +
                                            "': " + c.refusal + "."},
                   capture.texts());
         // Uses at(), which throws when nothing was captured, since the EXPECT before it doesn't
         // stop the test.
         EXPECT_EQ(ConsoleLogError, capture.lines().at(0).level);
         EXPECT_EQ(0U, name32);
         EXPECT_EQ(0, mOpenAL.callCount("alBufferData"));
         // The one deletion shows that a refused file gives back the OpenAL name made for it, and
         // the check above that the name never received samples.
         EXPECT_EQ(1, mOpenAL.callCount("alDeleteBuffers"));
         continue;
      }
      EXPECT_TRUE(capture.texts().empty());
      ASSERT_NE(0U, name32);
      const FakeOpenAL::Buffer& loaded = mOpenAL.buffers.at(name32);
      // The fake keeps bits and channels apart, so both are worked out from the format:
      // AL_FORMAT_STEREO8 must arrive as 8 bits and 2 channels.
      EXPECT_EQ(c.format == AL_FORMAT_MONO8 || c.format == AL_FORMAT_STEREO8 ? 8 : 16, loaded.bits);
      EXPECT_EQ(c.format == AL_FORMAT_STEREO8 || c.format == AL_FORMAT_STEREO16 ? 2 : 1, loaded.channels);
      EXPECT_EQ(c.frequency, loaded.frequency);
      EXPECT_EQ(c.bytes, loaded.size);
   }
}

TEST_F(WavReader, HandsOverTheSamplesOfTheLastDataChunk)
{
   const std::string first = toneSamples(100, 1, 16, 22050);
   // The lengths differ so that the outcomes can't be confused: 200 bytes would be the first
   // chunk, 600 the last, 800 both joined.
   const std::string last = toneSamples(300, 1, 16, 22050);
   addFile("snd/two.wav", riffWave(monoFormat() + wavChunk("data", first) + wavChunk("data", last)));
   ResourceRef buffer = AudioBuffer::find("snd/two.wav");
   const U32 name = buffer.as<AudioBuffer>()->getALBuffer();
   ASSERT_NE(0U, name);
   EXPECT_EQ(std::vector<U8>(last.begin(), last.end()), mOpenAL.buffers.at(name).bytes);
}

TEST_F(WavReader, AChunkClaimingMoreThanTheStreamEndsTheWalkAtOnce)
{
   // Added to a 32-bit position, 0xFFFFFFF0 wraps round to 16 bytes back, so a walk that didn't
   // check it against the stream could circle over the same headers. The 100 zero bytes would read
   // as a row of empty chunks to a walk that carried on behind the LIST data.
   std::string file = riffWave(monoFormat() + wavChunk("LIST", std::string(40, 'i'), 0xFFFFFFF0)) +
                      std::string(100, '\0');
   CountingStream stream(file);
   int visits = 0;
   walkWavChunks(stream, [&](Stream&, const WavFormat&, U32) { ++visits; });
   // Neither the accepted format chunk nor the LIST chunk may call the visitor.
   EXPECT_EQ(0, visits);
   // An upper bound and not an exact count, so the walk may split its header reads differently,
   // but it can't step on through the rest of the file.
   EXPECT_LE(stream.reads, 16);
}
