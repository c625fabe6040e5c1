// The markup editor through a windowless canvas: typed characters (which
// arrive although no text edit enables the input method), "maxChars" as a
// byte bound on typing and pasting, typing over a selection, Ctrl+X without
// one, tags that take effect at the next frame, a picture not found searched
// for again after each edit, and Up and Down keeping the column until another
// key forgets it.
#include "console/console.h"
#include "dgl/gFont.h"
#include "gui/controls/guiMLTextEditCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/applicationServices.h"
#include "platform/clipboard.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TextClipboard : public Clipboard
{
public:
   std::string text;
   std::string readText() override { return text; }
   bool writeText(const char* value) override
   {
      text = value;
      return true;
   }
};

class MarkupEditTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      auto clipboard = std::make_unique<TextClipboard>();
      mClipboard = clipboard.get();
      mGame->services().installClipboard(std::move(clipboard));
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1;"
          "  canKeyFocus = 1; };"
          "new GuiControl(Form) { extent = \"640 480\"; new GuiMLTextEditCtrl(Edit) { extent = \"300 100\"; }; };"
          "Canvas.setContent(Form);");
      mEdit = find<GuiMLTextEditCtrl>("Edit");
      // A click makes it the first responder.
      moveTo(5, 5);
      press();
      release();
   }

   void type(UTF16 character, U16 code = 0, U8 modifier = 0)
   {
      InputEvent event{};
      event.deviceType = InputDeviceType::Keyboard;
      event.objType = InputObjectType::Key;
      event.objInst = code;
      event.ascii = character;
      event.action = InputAction::Make;
      event.fValue = 1.0f;
      event.modifier = modifier;
      post(event);
   }
   void typeText(const std::string& text)
   {
      for (const char c : text)
         type(UTF16(c), c >= 'a' && c <= 'z' ? U16(KeyCode::A + (c - 'a')) : 0);
   }
   void ctrl(char letter) { type(0, U16(KeyCode::A + (letter - 'a')), InputModifier::LeftControl); }
   void setText(const std::string& text) { mEdit->setText(text.c_str(), U32(text.size())); }

   GuiMLTextEditCtrl* mEdit = nullptr;
   TextClipboard* mClipboard = nullptr;
};
} // namespace

TEST_F(MarkupEditTest, MaxCharsBoundsTypingAndPastingInBytes)
{
   run("Edit.maxChars = 10;");
   typeText("abcdefghijkl");
   EXPECT_STREQ("abcdefghi", mEdit->getText());

   setText("");
   mClipboard->text = "abcdefghijkl";
   ctrl('v');
   EXPECT_STREQ("abcdefghi", mEdit->getText());

   // Two-byte letters: four fit in the nine bytes, never half of one.
   setText("");
   mClipboard->text = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
   ctrl('v');
   EXPECT_STREQ("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", mEdit->getText());

   // A script's text past the bound (cut to 10) leaves no room at all.
   run("Edit.setText(\"abcdefghijklmno\");");
   EXPECT_STREQ("abcdefghij", mEdit->getText());
   typeText("z");
   EXPECT_STREQ("abcdefghij", mEdit->getText());
}

TEST_F(MarkupEditTest, TypingReplacesTheSelectionAndCtrlXNeedsOne)
{
   setText("abcde");
   canvas()->preRenderWalk();
   ctrl('x');
   EXPECT_STREQ("abcde", mEdit->getText());
   EXPECT_EQ("", mClipboard->text);

   // Select "bcd" with the mouse, then type over it.
   auto* line = &mEdit->lines().at(0);
   ASSERT_FALSE(line->atoms.empty());
   const S32 y = line->y + line->height / 2;
   const auto xOf = [&](U32 index) {
      const auto& atom = line->atoms[0];
      return atom.x + S32(atom.style->font->get()->textWidthWideN(mEdit->textBuffer().utf16Text(), index));
   };
   moveTo(xOf(1) + 1, y);
   press();
   moveTo(xOf(4) + 1, y);
   release();
   ASSERT_TRUE(mEdit->isSelectionActive());
   type('X', KeyCode::A + ('x' - 'a'));
   EXPECT_STREQ("aXe", mEdit->getText());
}

TEST_F(MarkupEditTest, EditingKeysAndTagsTakingEffectAtTheNextFrame)
{
   typeText("ab");
   type(0, KeyCode::Left);
   type(0, KeyCode::Backspace);
   EXPECT_STREQ("b", mEdit->getText());
   type(0, KeyCode::Delete);
   EXPECT_STREQ("", mEdit->getText());
   typeText("a");
   type(0, KeyCode::Tab);
   type(0, KeyCode::Return);
   EXPECT_STREQ("a\t\n", mEdit->getText());

   setText("one");
   canvas()->preRenderWalk();
   type(0, KeyCode::End);
   for (const char c : std::string("<br>two"))
      type(UTF16(c));
   EXPECT_TRUE(mEdit->isDirty());
   canvas()->preRenderWalk();
   EXPECT_EQ(2u, mEdit->lines().size());
   EXPECT_GE(mEdit->getExtent().y, 100) << "at least its parent's height";

   run("$escaped = 0; Edit.escapeCommand = \"$escaped = 1;\";");
   type(0, KeyCode::Escape);
   EXPECT_EQ("1", eval("$escaped"));
}

TEST_F(MarkupEditTest, EachEditSearchesAgainForAPictureNotFound)
{
   setText("<bitmap:art/none>");
   OutputCapture capture;
   canvas()->preRenderWalk();
   mEdit->reflow();
   EXPECT_EQ(1u, capture.lines().size());
   type(0, KeyCode::End);
   typeText("x");
   canvas()->preRenderWalk();
   type(0, KeyCode::Backspace);
   canvas()->preRenderWalk();
   mEdit->reflow();
   EXPECT_EQ(std::vector<std::string>(3, "Could not locate texture: art/none"), capture.texts());
}

TEST_F(MarkupEditTest, UpAndDownKeepTheColumnUntilAnotherKeyForgetsIt)
{
   // Lines of 10, 2 and 10 characters of one width each.
   setText("iiiiiiiiii\nii\niiiiiiiiii");
   canvas()->preRenderWalk();
   ASSERT_EQ(3u, mEdit->lines().size());
   run("Edit.setCursorPosition(8);");
   struct Step
   {
      U16 key;
      S32 cursor;
   };
   const Step steps[] = {
      {KeyCode::Down, 13},  // the short line's end
      {KeyCode::Down, 22},  // back to column 8
      {KeyCode::Up, 13},
      {KeyCode::Up, 8},
      {KeyCode::Up, 8},     // the first line: nothing more
      {KeyCode::Down, 13},
      {KeyCode::Left, 12},  // forgets the column
      {KeyCode::Down, 15},
   };
   for (const Step& step : steps)
   {
      type(0, step.key);
      EXPECT_EQ(step.cursor, mEdit->getCursorPosition()) << "after key " << step.key;
   }
}
