// The Ogg Vorbis reader on tones written by libvorbisenc: what OpenAL is
// handed equals a plain decoding of the file, files of other channel counts
// or of other formats are refused with their reasons, and a file whose last
// page claims a far longer sound loads what it really holds without
// allocating for the claim.
#include "audioTestSupport.h"

#include "audio/audioBuffer.h"
#include "audio/decodedSound.h"
#include "audio/vorbisReader.h"
#include "core/memStream.h"
#include "support/fakeOpenAL.h"
#include "support/soundFixtures.h"

#include <string>
#include <vector>

namespace
{
class VorbisReader : public SoundFolderTest
{
protected:
   // The buffer OpenAL got for the file, or null when it was refused.
   const FakeOpenAL::Buffer* load(const std::string& name, const std::string& file)
   {
      addFile(name, file);
      ResourceRef buffer = AudioBuffer::find(name.c_str());
      const U32 openALName = buffer.isValid() ? buffer.as<AudioBuffer>()->getALBuffer() : 0;
      return openALName ? &mOpenAL.buffers.at(openALName) : nullptr;
   }

   FakeOpenAL mOpenAL;
};
} // namespace

TEST_F(VorbisReader, HandsOverWhatAPlainDecodingGives)
{
   const struct
   {
      int channels;
      ALint bits;
   } cases[] = {{2, 16}, {1, 16}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.channels);
      VorbisTone tone;
      tone.channels = c.channels;
      const std::string file = makeVorbis(tone);
      const std::string expected = decodeVorbisPlainly(file);
      ASSERT_EQ(size_t(2 * 44100 * 2 * c.channels), expected.size());
      const FakeOpenAL::Buffer* loaded = load("snd/tone" + std::to_string(c.channels) + ".ogg", file);
      ASSERT_NE(nullptr, loaded);
      EXPECT_EQ(c.channels, loaded->channels);
      EXPECT_EQ(c.bits, loaded->bits);
      EXPECT_EQ(44100, loaded->frequency);
      EXPECT_EQ(std::vector<U8>(expected.begin(), expected.end()), loaded->bytes);
   }
}

TEST_F(VorbisReader, RefusesOtherFilesAndChannelCounts)
{
   VorbisTone sixChannels;
   sixChannels.channels = 6;
   sixChannels.seconds = 0.1;
   const std::string sixChannelFile = makeVorbis(sixChannels);
   ASSERT_FALSE(decodeVorbisPlainly(sixChannelFile).empty());

   const std::string whole = makeVorbis(VorbisTone());
   const struct
   {
      const char* name;
      std::string file;
      const char* refusal;
   } cases[] = {
      {"snd/wave.ogg", makeWav(1, 16, 22050, 100), "not a Vorbis file"},
      {"snd/six.ogg", sixChannelFile, "it has neither 1 nor 2 channels"},
      {"snd/short.ogg", whole.substr(0, 100), "not a Vorbis file"},
      {"snd/empty.ogg", "", "not a Vorbis file"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      OutputCapture capture;
      EXPECT_EQ(nullptr, load(c.name, c.file));
      EXPECT_EQ(std::vector<std::string>{std::string("AudioBuffer::getALBuffer - Could not load '") + c.name +
                                         "': " + c.refusal + "."},
                capture.texts());
   }
   EXPECT_EQ(0, mOpenAL.callCount("alBufferData"));
   EXPECT_TRUE(mOpenAL.buffers.empty());
}

TEST_F(VorbisReader, AFileClaimingAFarLongerSoundLoadsWhatItHolds)
{
   VorbisTone tone;
   tone.lastGranule = S64(1) << 40;
   std::string file = makeVorbis(tone);
   // The real 2 s, and the end of the last block that no granule trims.
   const std::string expected = decodeVorbisPlainly(file);
   ASSERT_GE(expected.size(), size_t(352800));
   ASSERT_LT(expected.size(), size_t(352800 + 8192));

   MemStream stream(U32(file.size()), &file[0], true, false);
   DecodedSound sound;
   ASSERT_TRUE(readVorbisSound(stream, sound));
   EXPECT_EQ(AL_FORMAT_STEREO16, sound.format);
   EXPECT_EQ(expected.size(), sound.size);
   EXPECT_LE(sound.capacity, 2 * sound.size);
   EXPECT_EQ(0, std::memcmp(expected.data(), sound.samples.get(), expected.size()));
}

TEST_F(VorbisReader, AChainedFileLoadsOnlyWhileItsLinksKeepTheChannelCount)
{
   // vorbisfile skips a first link as short as one page.
   VorbisTone first;
   VorbisTone sameChannels = first;
   sameChannels.serialNumber = first.serialNumber + 1;
   VorbisTone sixChannels = sameChannels;
   sixChannels.channels = 6;

   const std::string twoStereoLinks = makeVorbis(first) + makeVorbis(sameChannels);
   const std::string expected = decodeVorbisPlainly(twoStereoLinks);
   ASSERT_GT(expected.size(), decodeVorbisPlainly(makeVorbis(first)).size());
   const FakeOpenAL::Buffer* loaded = load("snd/twoLinks.ogg", twoStereoLinks);
   ASSERT_NE(nullptr, loaded);
   EXPECT_EQ(std::vector<U8>(expected.begin(), expected.end()), loaded->bytes);

   // vorbisfile decodes the six channels of the second link as they come.
   const std::string stereoThenSix = makeVorbis(first) + makeVorbis(sixChannels);
   ASSERT_GT(decodeVorbisPlainly(stereoThenSix).size(), expected.size());
   OutputCapture capture;
   EXPECT_EQ(nullptr, load("snd/stereoThenSix.ogg", stereoThenSix));
   EXPECT_EQ(std::vector<std::string>{"AudioBuffer::getALBuffer - Could not load 'snd/stereoThenSix.ogg': its "
                                      "chained links differ in channel count."},
             capture.texts());
}
