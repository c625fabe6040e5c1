// The text edit's denied sound through the audio layer, over OpenAL Soft's
// null back end: one sound per refused key (digits-only filter, no room), none
// for accepted keys, the "InputDeniedSound" profile taken by default.
#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/support/windowlessSoundTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class TextEditSoundTest : public WindowlessSoundTest
{
protected:
   // The probe uses the same profile as the denied sound. The base class keeps the pointer, which
   // a string literal satisfies for the whole run.
   TextEditSoundTest() : WindowlessSoundTest("InputDeniedSound") {}

   void SetUp() override
   {
      // The base has to go first: it clears old datablocks, which would otherwise take the ones
      // declared below with them, and writes the tone file they name.
      WindowlessSoundTest::SetUp();
      run("datablock AudioDescription(Blip) { volume = 1.0; };"
          "datablock AudioProfile(InputDeniedSound) { filename = \"snd/tone.wav\"; description = Blip; };"
          "new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
          "  canKeyFocus = 1; };"
          "new GuiControlProfile(DigitsProfile : GuiDefaultProfile) { numbersOnly = 1; };");
   }
   void type(const char* text)
   {
      // Turns each byte into one character event, so the text has to be ASCII. Only presses are
      // posted, with key code 0, so the edit has nothing but the character to go by.
      for (const char* at = text; *at; ++at)
      {
         InputEvent event{};
         event.deviceType = InputDeviceType::Keyboard;
         event.objType = InputObjectType::Key;
         event.objInst = 0;
         event.ascii = UTF16(*at);
         event.action = InputAction::Make;
         event.fValue = 1.0f;
         post(event);
      }
   }

   void showEdit(const std::string& fields)
   {
      // Replaces the previous case's form, so the names Form and Edit are free again and the new
      // edit gets the focus.
      run("if (isObject(Form)) Form.delete();"
          "new GuiControl(Form) { extent = \"640 480\"; new GuiTextEditCtrl(Edit) { extent = \"200 24\"; " +
          fields + " }; }; Canvas.setContent(Form); Edit.makeFirstResponder(true);");
   }

};
} // namespace

TEST_F(TextEditSoundTest, RefusedKeysPlayTheDeniedSoundOnce)
{
   AudioLayer* layer = openAudio();
   if (!layer)
      GTEST_SKIP() << "OpenAL Soft's null back end could not be opened";
   // The first probe returns 0 and sets the starting point. Without it the first case would report
   // 0 sounds whatever happened.
   soundsSinceLastProbe(*layer);
   struct Case
   {
      const char* fields;
      const char* typed;
      const char* text;
      U32 sounds;
   };
   // Of "1a-2" the filter refuses 'a' and '-', which makes two sounds. An empty deniedSound turns
   // the sound off although "abc" is still cut to "ab".
   const Case cases[] = {
      {"maxLength = 3;", "abcd", "abc", 1},
      {"Profile = \"DigitsProfile\";", "1a-2", "12", 2},
      {"", "hello", "hello", 0},
      {"maxLength = 2; deniedSound = \"\";", "abc", "ab", 0},
   };
   for (const Case& test : cases)
   {
      showEdit(test.fields);
      type(test.typed);
      EXPECT_EQ(test.text, eval("Edit.getText()")) << test.fields;
      // Each probe is also the starting point of the next count, so a case sees its own sounds and
      // none from earlier ones.
      EXPECT_EQ(test.sounds, soundsSinceLastProbe(*layer)) << test.fields;
   }
}
