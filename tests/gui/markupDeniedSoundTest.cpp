// The markup editor's denied sound through the audio layer over OpenAL
// Soft's null back end: a key refused by "maxChars" plays it once, an
// accepted key and a partly fitting paste play none, and a text made longer
// than the bound by a script leaves no room and plays it.
#include "audio/audioBuffer.h"
#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/objects/simDatablock.h"
#include "core/resManager.h"
#include "gui/controls/guiMLTextEditCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/platformPaths.h"
#include "support/openALSoftConfig.h"
#include "support/soundFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class MarkupDeniedSoundTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mWritable.path().c_str());
      SimDataBlock::deleteAll();
      registerAudioResourceTypes();
      mWritable.writeFile("snd/no.wav", makeWav(1, 16, 22050, 2205));
      ResManager::addSearchPath(mWritable.path().c_str(), true);
      run("datablock AudioDescription(Blip) { volume = 1.0; };"
          "datablock AudioProfile(InputDeniedSound) { filename = \"snd/no.wav\"; description = Blip; };"
          "new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1;"
          "  canKeyFocus = 1; };"
          "new GuiControl(Form) { extent = \"640 480\";"
          "  new GuiMLTextEditCtrl(Edit) { extent = \"300 100\"; maxChars = 4; }; };"
          "Canvas.setContent(Form);");
      moveTo(5, 5);
      press();
      release();
   }
   void TearDown() override
   {
      if (AudioLayer* layer = audioLayer())
         layer->shutdownAudio();
      WindowlessCanvasTest::TearDown();
      Platform::setWorkingDirectory(mPreviousDirectory.c_str());
   }

   AudioLayer* openAudio()
   {
      auto services = std::make_unique<AudioLayerServices>(mGame->services());
      AudioLayer& layer = services->layer();
      mGame->services().installAudio(std::move(services));
      return layer.initAudio() ? &layer : nullptr;
   }

   // The sounds made since the last call: handles count up by one per sound.
   U32 soundsSinceLastProbe(AudioLayer& layer)
   {
      const auto* probe = dynamic_cast<AudioProfile*>(Sim::lookupObject("InputDeniedSound"));
      const U32 handle = layer.createSoundFromProfile(probe, nullptr) & AudioHandle::Identity;
      const U32 count = mLastProbe ? handle - mLastProbe - 1 : 0;
      layer.stopSound(handle);
      mLastProbe = handle;
      return count;
   }

   void type(char c)
   {
      InputEvent event{};
      event.deviceType = InputDeviceType::Keyboard;
      event.objType = InputObjectType::Key;
      event.objInst = U16(KeyCode::A + (c - 'a'));
      event.ascii = UTF16(c);
      event.action = InputAction::Make;
      event.fValue = 1.0f;
      post(event);
   }

   OpenALSoftConfig mConfig{OpenALSoftConfig::nullBackEnd()};
   U32 mLastProbe = 0;
   std::string mPreviousDirectory;
};
} // namespace

TEST_F(MarkupDeniedSoundTest, RefusedInputPlaysTheDeniedSound)
{
   AudioLayer* layer = openAudio();
   if (!layer)
      GTEST_SKIP() << "OpenAL Soft's null back end could not be opened";
   soundsSinceLastProbe(*layer);
   struct Step
   {
      char key;
      U32 sounds;
   };
   // Room for three characters under "maxChars" 4.
   for (const Step& step : {Step{'a', 0}, Step{'b', 0}, Step{'c', 0}, Step{'d', 1}, Step{'e', 1}})
   {
      type(step.key);
      EXPECT_EQ(step.sounds, soundsSinceLastProbe(*layer)) << step.key;
   }
   EXPECT_STREQ("abc", find<GuiMLTextEditCtrl>("Edit")->getText());

   run("Edit.setText(\"\"); Edit.maxChars = 10; Edit.setText(\"abcdefghijklmno\");");
   type('z');
   EXPECT_EQ(1u, soundsSinceLastProbe(*layer)) << "no room below 0";
   EXPECT_STREQ("abcdefghij", find<GuiMLTextEditCtrl>("Edit")->getText());
}
