// Shared audio buffers: which file a name finds (the ".ogg" standing in for a
// missing ".wav", an error for neither), one instance and one OpenAL buffer
// per file, nothing made without a context, and names of an older device
// never reused, on OpenAL Soft's null device.
#include "audioTestSupport.h"

#include "audio/audioBuffer.h"
#include "platform/openALAudioOutput.h"
#include "support/fakeOpenAL.h"
#include "support/openALSoftConfig.h"
#include "support/soundFixtures.h"

#include <string>
#include <vector>

namespace
{
// gtest builds a new fixture for each test, so the fake starts without buffers and with its call
// counts at zero.
class AudioBufferLookup : public SoundFolderTest
{
protected:
   FakeOpenAL mOpenAL;
};

const std::string& shortWav()
{
   // Built on the first call and kept for later tests. 220 mono samples of 16 bits make 440 bytes,
   // the buffer size that a test below expects.
   static const std::string file = makeWav(1, 16, 22050, 220);
   return file;
}

const std::string& shortVorbis()
{
   // The lambda runs once, so the tone is encoded a single time however many tests ask for it.
   static const std::string file = [] {
      VorbisTone tone;
      tone.channels = 1;
      tone.seconds = 0.05;
      return makeVorbis(tone);
   }();
   return file;
}
} // namespace

TEST_F(AudioBufferLookup, FindsTheFileOrTheOggInPlaceOfAMissingWav)
{
   addFile("snd/onlyOgg.ogg", shortVorbis());
   addFile("snd/both.wav", shortWav());
   addFile("snd/both.ogg", shortVorbis());
   addFile("snd/lower.wav", shortWav());
   addFile("snd/onlyWav.wav", shortWav());

   // A null found means that the request must fail with refusal as the reason. A ".wav" that
   // exists wins over the ".ogg" beside it. Letter case doesn't matter for the lookup, and
   // fileName() keeps the spelling of the request.
   const struct
   {
      const char* request;
      const char* found;
      // Why nothing was found.
      const char* refusal;
   } cases[] = {
      {"snd/onlyOgg.wav", "snd/onlyOgg.ogg", nullptr},
      {"snd/both.wav", "snd/both.wav", nullptr},
      {"snd/neither.wav", nullptr, "neither it nor 'snd/neither.ogg' exists"},
      {"snd/LOWER.WAV", "snd/LOWER.WAV", nullptr},
      {"snd/onlyOgg.ogg", "snd/onlyOgg.ogg", nullptr},
      // Only a ".wav" name has a stand-in.
      {"snd/onlyWav.ogg", nullptr, "no such file"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.request);
      // Made anew for each case, so a message can't leak into the next comparison.
      OutputCapture capture;
      ResourceRef buffer = AudioBuffer::find(c.request);
      if (!c.found)
      {
         EXPECT_FALSE(buffer.isValid());
         EXPECT_EQ(std::vector<std::string>{std::string("AudioBuffer::find - Could not load '") + c.request +
                                            "': " + c.refusal + "."},
                   capture.texts());
         continue;
      }
      EXPECT_TRUE(capture.texts().empty());
      ASSERT_TRUE(buffer.isValid());
      EXPECT_STREQ(c.found, buffer.as<AudioBuffer>()->fileName());
      EXPECT_NE(0U, buffer.as<AudioBuffer>()->getALBuffer());
   }
}

TEST_F(AudioBufferLookup, EveryRequestOfAFileSharesOneInstanceAndOneOpenALBuffer)
{
   addFile("snd/shared.ogg", shortVorbis());
   ResourceRef first = AudioBuffer::find("snd/shared.wav");
   ResourceRef second = AudioBuffer::find("snd/shared.wav");
   ResourceRef third = AudioBuffer::find("snd/SHARED.ogg");
   ASSERT_TRUE(first.isValid());
   EXPECT_EQ(first.instance(), second.instance());
   EXPECT_EQ(first.instance(), third.instance());

   const U32 name = first.as<AudioBuffer>()->getALBuffer();
   EXPECT_NE(0U, name);
   EXPECT_EQ(name, second.as<AudioBuffer>()->getALBuffer());
   EXPECT_EQ(name, third.as<AudioBuffer>()->getALBuffer());
   // The buffer is made by the first getALBuffer() and reused by the other two, so generating and
   // filling each happen once.
   EXPECT_EQ(1, mOpenAL.callCount("alGenBuffers"));
   EXPECT_EQ(1, mOpenAL.callCount("alBufferData"));
}

TEST_F(AudioBufferLookup, WithoutAContextNothingIsMade)
{
   addFile("snd/a.wav", shortWav());
   mOpenAL.setContextCurrent(false);
   // Finding the file needs no context; only getALBuffer() does. It returns 0 without one, and
   // this isn't remembered: the same instance makes its buffer once a context is current.
   ResourceRef buffer = AudioBuffer::find("snd/a.wav");
   ASSERT_TRUE(buffer.isValid());
   EXPECT_EQ(0U, buffer.as<AudioBuffer>()->getALBuffer());
   EXPECT_EQ(0, mOpenAL.callCount("alGenBuffers"));

   mOpenAL.setContextCurrent(true);
   EXPECT_NE(0U, buffer.as<AudioBuffer>()->getALBuffer());
}

TEST_F(AudioBufferLookup, ABufferDeletedBehindItsBackIsMadeAgain)
{
   addFile("snd/a.wav", shortWav());
   ResourceRef buffer = AudioBuffer::find("snd/a.wav");
   const U32 name = buffer.as<AudioBuffer>()->getALBuffer();
   // Takes the buffer out of the fake without telling the AudioBuffer. getALBuffer() must
   // therefore check the name it holds before handing it out again.
   mOpenAL.buffers.erase(name);
   const U32 again = buffer.as<AudioBuffer>()->getALBuffer();
   EXPECT_NE(0U, again);
   EXPECT_EQ(440, mOpenAL.buffers.at(again).size);

   // Its destructor deletes the buffer it holds.
   buffer.release(true);
   EXPECT_EQ(0U, mOpenAL.buffers.count(again));
}

namespace
{
// These tests load the OpenAL library itself, because the reuse of buffer numbers by a second
// device is what they are about.
class AudioBufferGenerations : public SoundFolderTest
{
protected:
   void TearDown() override
   {
      // The device is closed while the library is still loaded, since closing it needs OpenAL's
      // functions.
      mDevice.close();
      unloadOpenAL();
      SoundFolderTest::TearDown();
   }

   void openDevice()
   {
      ASSERT_TRUE(loadOpenAL());
      ASSERT_TRUE(mDevice.open());
   }

   ALint sizeOf(U32 name) const
   {
      // -1 stays in place if OpenAL writes nothing, so an invalid name can't pass for an empty
      // buffer.
      ALint size = -1;
      OpenAL::api().alGetBufferi(name, AL_SIZE, &size);
      return size;
   }

   // Declared before the device, so the null back end is configured before a test loads the
   // library and stays so until the device is destroyed.
   OpenALSoftConfig mConfig{OpenALSoftConfig::nullBackEnd()};
   OpenALAudioOutput mDevice;
};
} // namespace

TEST_F(AudioBufferGenerations, NamesOfAnOlderDeviceAreNeverUsedNorDeleted)
{
   // The lengths differ so that the size tells whose data a buffer holds: 44100 bytes for a, 10000
   // for c and 22050 for b.
   addFile("snd/a.wav", makeWav(1, 16, 22050, 22050));
   addFile("snd/c.wav", makeWav(1, 16, 22050, 5000));
   addFile("snd/b.wav", makeWav(1, 16, 22050, 11025));
   openDevice();
   ResourceRef a = AudioBuffer::find("snd/a.wav");
   ResourceRef c = AudioBuffer::find("snd/c.wav");
   const U32 oldA = a.as<AudioBuffer>()->getALBuffer();
   const U32 oldC = c.as<AudioBuffer>()->getALBuffer();
   ASSERT_NE(0U, oldA);
   ASSERT_NE(0U, oldC);

   mDevice.close();
   unloadOpenAL();
   openDevice();

   // The new device numbers its buffers from the start again.
   ResourceRef b = AudioBuffer::find("snd/b.wav");
   const U32 nameB = b.as<AudioBuffer>()->getALBuffer();
   // The test rests on this collision: b now has the number that a still remembers. Without it,
   // the checks below would pass for a buffer that reuses old names.
   ASSERT_EQ(oldA, nameB);

   // The old number is valid on the new device, but it is b's. a must see that its name belongs to
   // an earlier device and load its data into a new buffer.
   const U32 newA = a.as<AudioBuffer>()->getALBuffer();
   EXPECT_NE(0U, newA);
   EXPECT_NE(nameB, newA);
   EXPECT_EQ(44100, sizeOf(newA));

   // c still holds its old number, which may now be a's or b's.
   c.release(true);
   a.release(true);
   // b must survive both releases with its data. Deleting a name that doesn't exist would also
   // leave an error behind for alGetError().
   EXPECT_TRUE(OpenAL::api().alIsBuffer(nameB));
   EXPECT_EQ(22050, sizeOf(nameB));
   EXPECT_EQ(AL_NO_ERROR, OpenAL::api().alGetError());
}
