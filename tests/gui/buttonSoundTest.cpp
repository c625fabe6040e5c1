// The buttons' press and hover sounds through the audio layer, over OpenAL
// Soft's null back end: one press sound per mouse press and per Return or
// Space press, one hover sound per entry into an active button or slider
// that doesn't hold the mouse lock, none for a profile without sounds;
// without a sound device the same sequence runs silently.
#include "audio/audioBuffer.h"
#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/objects/simDatablock.h"
#include "core/resManager.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/platformPaths.h"
#include "support/openALSoftConfig.h"
#include "support/soundFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class ButtonSoundTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // Sound files are found from the working folder.
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mWritable.path().c_str());
      SimDataBlock::deleteAll();
      registerAudioResourceTypes();
      mWritable.writeFile("snd/blip.wav", makeWav(1, 16, 22050, 2205));
      ResManager::addSearchPath(mWritable.path().c_str(), true);
      run("datablock AudioDescription(Blip) { volume = 1.0; };"
          "datablock AudioProfile(PressSound) { filename = \"snd/blip.wav\"; description = Blip; };"
          "datablock AudioProfile(HoverSound) { filename = \"snd/blip.wav\"; description = Blip; };"
          "new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(LoudProfile) { modal = 1; tab = 1; canKeyFocus = 1;"
          "  soundButtonDown = PressSound; soundButtonOver = HoverSound; };"
          "new GuiControlProfile(QuietProfile) { modal = 1; tab = 1; canKeyFocus = 1; };");
   }
   void TearDown() override
   {
      if (AudioLayer* layer = audioLayer())
         layer->shutdownAudio();
      WindowlessCanvasTest::TearDown();
      Platform::setWorkingDirectory(mPreviousDirectory.c_str());
   }

   // The audio layer of the application, with its device open.
   AudioLayer* openAudio()
   {
      auto services = std::make_unique<AudioLayerServices>(mGame->services());
      AudioLayer& layer = services->layer();
      mGame->services().installAudio(std::move(services));
      return layer.initAudio() ? &layer : nullptr;
   }

   // The sounds created since the last call: handles count up by one per
   // sound, so a probe sound made now tells how many came before it.
   U32 soundsSinceLastProbe(AudioLayer& layer)
   {
      const AudioProfile* probe = dynamic_cast<AudioProfile*>(Sim::lookupObject("PressSound"));
      const U32 handle = layer.createSoundFromProfile(probe, nullptr) & AudioHandle::Identity;
      const U32 count = mLastProbe ? handle - mLastProbe - 1 : 0;
      layer.stopSound(handle);
      mLastProbe = handle;
      return count;
   }

   // Presses and hovers a button of the profile: two entries, two mouse
   // presses (the second entry while holding the lock) and Return and Space.
   void playWith(const char* profile)
   {
      run(std::string("if (isObject(Form)) Form.delete();"
                      "new GuiControl(Form) { extent = \"320 320\";"
                      "  new GuiButtonCtrl(Ok) { position = \"10 10\"; extent = \"100 30\"; Profile = ") +
          profile + "; }; }; Canvas.setContent(Form);");
      moveTo(300, 300);
      moveTo(50, 20);
      press();
      moveTo(300, 300);
      moveTo(50, 20);
      release();
      moveTo(300, 300);
      moveTo(50, 20);
      press();
      release();
      find<GuiButtonCtrl>("Ok")->setFirstResponder();
      keyDown(KeyCode::Return);
      keyUp(KeyCode::Return);
      keyDown(KeyCode::Space);
      keyUp(KeyCode::Space);
   }

   OpenALSoftConfig mConfig{OpenALSoftConfig::nullBackEnd()};
   U32 mLastProbe = 0;
   std::string mPreviousDirectory;
};
} // namespace

TEST_F(ButtonSoundTest, PressesAndEntriesPlayTheProfilesSounds)
{
   AudioLayer* layer = openAudio();
   if (!layer)
      GTEST_SKIP() << "OpenAL Soft's null back end could not be opened";
   soundsSinceLastProbe(*layer);
   // Hover: the two entries not holding the lock (the one back while held
   // plays none); press: two mouse presses, Return and Space.
   playWith("LoudProfile");
   EXPECT_EQ(2U + 4U, soundsSinceLastProbe(*layer));
   playWith("QuietProfile");
   EXPECT_EQ(0U, soundsSinceLastProbe(*layer));
}

TEST_F(ButtonSoundTest, WithoutASoundDeviceTheButtonGoesOnSilently)
{
   ASSERT_TRUE(audioLayer() == nullptr || !audioLayer()->hasContext());
   run("$clicks = 0; function Ok::onClick(%this) { $clicks++; }");
   playWith("LoudProfile");
   EXPECT_EQ("2", eval("$clicks"));
}

TEST_F(ButtonSoundTest, ASliderPlaysTheOverSoundOnEntriesUnlessItHoldsTheMouseOrIsInactive)
{
   AudioLayer* layer = openAudio();
   if (!layer)
      GTEST_SKIP() << "OpenAL Soft's null back end could not be opened";
   run("new GuiControl(Form) { extent = \"320 320\";"
       "  new GuiSliderCtrl(Volume) { position = \"10 10\"; extent = \"120 30\"; Profile = LoudProfile; }; };"
       "Canvas.setContent(Form);");
   soundsSinceLastProbe(*layer);
   moveTo(300, 300);
   moveTo(50, 20);
   EXPECT_EQ(1U, soundsSinceLastProbe(*layer));

   // Held: leaving and coming back is silent.
   press();
   moveTo(300, 300);
   moveTo(50, 20);
   release();
   EXPECT_EQ(0U, soundsSinceLastProbe(*layer));

   run("Volume.setActive(0);");
   moveTo(300, 300);
   moveTo(50, 20);
   EXPECT_EQ(0U, soundsSinceLastProbe(*layer));
}
