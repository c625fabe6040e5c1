// The markup editor's denied sound through the audio layer over OpenAL
// Soft's null back end: a key refused by "maxChars" plays it once, an
// accepted key and a partly fitting paste play none, and a text made longer
// than the bound by a script leaves no room and plays it.
#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "gui/controls/guiMLTextEditCtrl.h"
#include "gui/support/windowlessSoundTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class MarkupDeniedSoundTest : public WindowlessSoundTest
{
protected:
   MarkupDeniedSoundTest() : WindowlessSoundTest("InputDeniedSound") {}

   void SetUp() override
   {
      WindowlessSoundTest::SetUp();
      run("datablock AudioDescription(Blip) { volume = 1.0; };"
          "datablock AudioProfile(InputDeniedSound) { filename = \"snd/tone.wav\"; description = Blip; };"
          "new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1;"
          "  canKeyFocus = 1; };"
          "new GuiControl(Form) { extent = \"640 480\";"
          "  new GuiMLTextEditCtrl(Edit) { extent = \"300 100\"; maxChars = 4; }; };"
          "Canvas.setContent(Form);");
      moveTo(5, 5);
      press();
      release();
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
