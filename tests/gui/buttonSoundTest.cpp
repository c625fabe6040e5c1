// The buttons' press and hover sounds through the audio layer, over OpenAL
// Soft's null back end: one press sound per mouse press and per Return or
// Space press, one hover sound per entry into an active button or slider
// that doesn't hold the mouse lock, none for a profile without sounds;
// without a sound device the same sequence runs silently.
#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/support/windowlessSoundTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class ButtonSoundTest : public WindowlessSoundTest
{
protected:
   ButtonSoundTest() : WindowlessSoundTest("PressSound") {}

   void SetUp() override
   {
      WindowlessSoundTest::SetUp();
      run("datablock AudioDescription(Blip) { volume = 1.0; };"
          "datablock AudioProfile(PressSound) { filename = \"snd/tone.wav\"; description = Blip; };"
          "datablock AudioProfile(HoverSound) { filename = \"snd/tone.wav\"; description = Blip; };"
          "new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(LoudProfile) { modal = 1; tab = 1; canKeyFocus = 1;"
          "  soundButtonDown = PressSound; soundButtonOver = HoverSound; };"
          "new GuiControlProfile(QuietProfile) { modal = 1; tab = 1; canKeyFocus = 1; };");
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
   // Two clicks, and Return and Space on the focused button.
   EXPECT_EQ("4", eval("$clicks"));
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
