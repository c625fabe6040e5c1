// What scripts can't reach of the audio datablocks: a pointer field given two
// texts, a profile whose description was never registered, preloading on a
// client after a download, decoding at onAdd with a context, and the buffer
// a removed profile alone held.
#include "audioTestSupport.h"

#include "audio/audioBuffer.h"
#include "audio/audioDataBlockPtr.h"
#include "audio/audioProfile.h"
#include "console/consoleTypes.h"
#include "console/objects/downloadFlag.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/resManager.h"
#include "support/fakeOpenAL.h"
#include "support/soundFixtures.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
class AudioProfileTest : public SoundFolderTest
{
protected:
   void TearDown() override
   {
      // The flag is a global that one test raises. Lowering it here works even when an ASSERT
      // leaves that test early, so later tests don't start with it set.
      gFilesWereJustDownloaded = false;
      SoundFolderTest::TearDown();
   }

   // The fields are set before the profile is added, because adding may already decode the file
   // they name. A profile that is refused is still the caller's to free, so it is deleted here and
   // the test gets null. One that was accepted must not be deleted directly; tests remove it with
   // deleteSelf.
   AudioProfile* declareProfile(const char* name, const char* fileName, bool preload)
   {
      AudioProfile* profile = new AudioProfile;
      profile->assignName(name);
      profile->assignFieldValue(StringTable::intern("filename", false), nullptr, fileName);
      profile->assignFieldValue(StringTable::intern("preload", false), nullptr, preload ? "1" : "0");
      if (!profile->addToSimulation())
      {
         delete profile;
         return nullptr;
      }
      return profile;
   }
};
} // namespace

TEST_F(AudioProfileTest, APointerFieldTakesOneTextOnly)
{
   AudioDescription* description = make<AudioDescription>("Quiet", nullptr);
   AudioDataBlockPtr<AudioDescription> field;
   const char* one[] = {"Quiet"};
   Con::setTypedValue(TypeAudioDescriptionPtr, &field, 0, 1, one, nullptr, 0);
   ASSERT_EQ(description, field.get());

   // Capturing starts after the first assignment, so the list holds only what the refused one
   // prints.
   OutputCapture capture;
   // Two texts are refused as a whole: the field keeps the description it had and isn't cleared.
   const char* two[] = {"Quiet", "Loud"};
   Con::setTypedValue(TypeAudioDescriptionPtr, &field, 0, 2, two, nullptr, 0);
   EXPECT_EQ(std::vector<std::string>{"Cannot set multiple args to a single pointer."}, capture.texts());
   EXPECT_EQ(description, field.get());

   // The type says what it points to, and that it points to a datablock.
   ConsoleBaseType* type = ConsoleBaseType::typeById(TypeAudioDescriptionPtr);
   EXPECT_STREQ("AudioDescription", type->getTypeName());
   EXPECT_TRUE(type->isDatablockType());
   // The field is a wrapper object, but the type reports the size of one plain pointer.
   EXPECT_EQ(sizeof(void*), type->elementSize());

   // Deleting the datablock empties the field.
   description->deleteSelf();
   EXPECT_EQ(nullptr, field.get());
}

TEST_F(AudioProfileTest, ADescriptionThatIsNoRegisteredDatablockIsRefused)
{
   // Lives on the stack and is never added. The profile points at it, so the profile is deleted at
   // the end of the test, before this goes out of scope.
   AudioDescription unregistered;
   AudioProfile* profile = new AudioProfile;
   profile->setDescription(&unregistered);
   OutputCapture capture;
   EXPECT_FALSE(profile->addToSimulation());
   // Asserted, not just expected, because the next checks index the first line.
   ASSERT_EQ(1U, capture.lines().size());
   EXPECT_EQ("AudioProfile: data dataBlock not networkable (use datablock to create).", capture.lines()[0].text);
   EXPECT_EQ(ConsoleLogError, capture.lines()[0].level);
   EXPECT_FALSE(profile->isRegistered());
   // A refused profile must not linger in the group, since the test deletes it right after.
   EXPECT_EQ(0U, Sim::dataBlockGroup()->count());
   delete profile;
}

TEST_F(AudioProfileTest, PreloadingAfterADownloadInsistsOnTheFile)
{
   addFile("snd/here.wav", makeWav(1, 16, 22050, 100));
   // Both profiles are declared with preload off, so adding them decodes nothing and the direct
   // calls below are what is tested.
   AudioProfile* missing = declareProfile("Missing", "snd/gone.wav", false);
   AudioProfile* present = declareProfile("Present", "snd/here.wav", false);
   ASSERT_TRUE(missing && present);

   // Preset to a known text to show that preload leaves it alone, even when it returns false. That
   // happens in one case here: first argument false, a download just finished and the file
   // missing. Without the download, with true, or with the file present, it succeeds.
   char errorText[SimDataBlock::ErrorTextSize] = "untouched";
   EXPECT_TRUE(missing->preload(false, errorText));
   gFilesWereJustDownloaded = true;
   EXPECT_FALSE(missing->preload(false, errorText));
   EXPECT_TRUE(missing->preload(true, errorText));
   EXPECT_TRUE(present->preload(false, errorText));
   EXPECT_STREQ("untouched", errorText);
}

TEST_F(AudioProfileTest, PreloadDecodesWhenAddedWithAContextAndRemovalFreesTheBuffer)
{
   addFile("snd/click.wav", makeWav(1, 16, 22050, 100));
   {
      // The inner scope ends this fake before the one with a context is made. Idle outlives it but
      // holds no buffer, so Click is later the only holder.
      FakeOpenAL withoutContext(false);
      AudioProfile* idle = declareProfile("Idle", "snd/click.wav", true);
      ASSERT_NE(nullptr, idle);
      EXPECT_FALSE(idle->buffer().isValid());
      EXPECT_EQ(0, withoutContext.callCount("alGenBuffers"));
   }

   FakeOpenAL openAL;
   AudioProfile* click = declareProfile("Click", "snd/click.wav", true);
   ASSERT_NE(nullptr, click);
   ASSERT_TRUE(click->buffer().isValid());
   // One upload for one added profile: the decode happened while it was being added, before the
   // test asked for the buffer.
   EXPECT_EQ(1, openAL.callCount("alBufferData"));
   ASSERT_EQ(1U, openAL.buffers.size());

   // The resource entry outlasts the buffer made from it, so the same pointer can be read again
   // after the profile is gone. Only its instance goes back to null, and the OpenAL buffer goes
   // with it.
   ResourceObject* file = ResManager::lookupResource("snd/click.wav");
   ASSERT_NE(nullptr, file->instance);
   click->deleteSelf();
   EXPECT_EQ(nullptr, file->instance);
   EXPECT_TRUE(openAL.buffers.empty());
}

TEST_F(AudioProfileTest, AProfileNotPreloadedMakesNoBuffer)
{
   // Here the file exists and there is a context, so the preload field alone accounts for the
   // missing buffer.
   addFile("snd/click.wav", makeWav(1, 16, 22050, 100));
   FakeOpenAL openAL;
   AudioProfile* plain = declareProfile("Plain", "snd/click.wav", false);
   ASSERT_NE(nullptr, plain);
   EXPECT_FALSE(plain->buffer().isValid());
   EXPECT_EQ(nullptr, ResManager::lookupResource("snd/click.wav")->instance);
   EXPECT_TRUE(openAL.buffers.empty());
}
