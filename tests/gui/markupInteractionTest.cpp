// The markup control under the mouse and keys through a windowless canvas:
// link clicks and "onURL", drag selection and Ctrl+C of the text shown (no
// markup) onto a clipboard held by the test, clicks that clear and place the
// cursor, and the scroll container following tags, top and bottom.
#include "console/console.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/applicationServices.h"
#include "platform/clipboard.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Keeps the clipboard's text in a string owned by the test, reached through a pointer, so a test
// can read what Ctrl+C wrote after the object itself has been moved into the services. The string
// has to outlive this object's use.
class MemoryClipboard : public Clipboard
{
public:
   explicit MemoryClipboard(std::string* text) : mText(text) {}
   std::string readText() override { return *mText; }
   bool writeText(const char* text) override
   {
      *mText = text;
      return true;
   }

private:
   std::string* mText;
};

// Each test builds its form, takes canvas points from the laid-out runs and sends mouse and key
// input to them. Character indexes count positions in the whole markup, tags included, so tests
// find them with markup.find() or by counting.
class MarkupInteractionTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // This has to follow the base SetUp, since it goes through mGame.
      mGame->services().installClipboard(std::make_unique<MemoryClipboard>(&mClipboard));
      // onURL appends its target in brackets instead of overwriting, so $url shows how many calls
      // came and in what order.
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1; canKeyFocus = 1; };"
          "function Text::onURL(%this, %target) { $url = $url @ \"[\" @ %target @ \"]\"; }");
   }

   // Replaces the form with a new one holding the given markup. The old Form is deleted first, so
   // a pointer from an earlier call must not be used again. The pre-render walk lays out the
   // lines, which pointAt needs.
   GuiMLTextCtrl* show(const std::string& markup)
   {
      run("$url = \"\"; if (isObject(Form)) Form.delete();"
          "new GuiControl(Form) { extent = \"640 480\"; new GuiMLTextCtrl(Text) { extent = \"300 10\"; }; };"
          "Canvas.setContent(Form);");
      auto* text = find<GuiMLTextCtrl>("Text");
      text->setText(markup.c_str(), U32(markup.size()));
      canvas()->preRenderWalk();
      return text;
   }

   // The canvas point in the middle of character i of a line's runs.
   static Point2I pointAt(GuiMLTextCtrl* text, U32 index)
   {
      for (const auto& line : text->lines())
         for (const auto& atom : line.atoms)
            if (index >= atom.textStart && index < atom.textStart + atom.len)
            {
               GFont* font = atom.style->font->get();
               const UTF16* units = text->textBuffer().utf16Text();
               // Measures from the run's start to the character, then adds half the character's
               // own width. With a run at x 10, 16 pixels before the character and a width of 8,
               // the point is at 10 + 16 + 4 = 30.
               const S32 before = S32(font->textWidthWideN(units + atom.textStart, index - atom.textStart));
               const S32 width = S32(font->textWidthWideN(units + index, 1));
               return Point2I(atom.x + before + width / 2, atom.y + S32(atom.baseline) / 2);
            }
      // An index inside a tag belongs to no run and ends here, so callers must pass the index of a
      // character that is shown.
      return Point2I(-1, -1);
   }

   // Two different points make this a drag with the button held; equal points make it a plain
   // click.
   void click(const Point2I& down, const Point2I& up)
   {
      moveTo(down.x, down.y);
      press();
      moveTo(up.x, up.y);
      release();
   }

   std::string mClipboard;
};
} // namespace

TEST_F(MarkupInteractionTest, ALinkCallsOnUrlOnlyWhenPressedAndReleasedOnIt)
{
   const std::string markup = "<a:gamelink_1>go</a> <a:x>other</a>";
   GuiMLTextCtrl* text = show(markup);
   const U32 go = U32(markup.find("go"));
   const U32 other = U32(markup.find("other"));
   // Pressed on "g" and released on "o": different characters of one link still count as a click
   // on it.
   click(pointAt(text, go), pointAt(text, go + 1));
   EXPECT_EQ("[gamelink_1]", eval("$url"));
   click(pointAt(text, go), pointAt(text, other));
   EXPECT_EQ("[gamelink_1]", eval("$url")) << "released on another link";
   click(pointAt(text, other), pointAt(text, other + 3));
   EXPECT_EQ("[gamelink_1][x]", eval("$url"));
}

TEST_F(MarkupInteractionTest, AnOnUrlThatDeletesTheControlEndsTheClickQuietly)
{
   // Replaces the handler from SetUp. The control is deleted while the mouse release is still
   // being handled, so text must not be used after the click.
   run("function Text::onURL(%this, %target) { %this.delete(); }");
   GuiMLTextCtrl* text = show("<a:x>link</a>");
   const Point2I at = pointAt(text, 5);
   click(at, at);
   EXPECT_EQ("0", eval("isObject(Text)"));
}

TEST_F(MarkupInteractionTest, DraggingSelectsAndCtrlCCopiesTheSelection)
{
   GuiMLTextCtrl* text = show("abcde");
   // Two pixels left of a character's middle puts the cursor before that character, so dragging
   // from 1 to 4 covers characters 1, 2 and 3.
   moveTo(pointAt(text, 1).x - 2, pointAt(text, 1).y);
   press();
   moveTo(pointAt(text, 4).x - 2, pointAt(text, 4).y);
   ASSERT_TRUE(text->isSelectionActive());
   EXPECT_EQ(1u, text->selectionStart());
   // The end is inclusive: it names "d" at 3, not the cursor position 4.
   EXPECT_EQ(3u, text->selectionEnd());
   release();
   EXPECT_TRUE(text->isSelectionActive());
   keyDown(KeyCode::A + ('c' - 'a'), InputModifier::LeftControl);
   EXPECT_EQ("bcd", mClipboard);

   // Back to the start clears it.
   press();
   moveTo(pointAt(text, 3).x - 2, pointAt(text, 3).y);
   EXPECT_TRUE(text->isSelectionActive());
   moveTo(pointAt(text, 4).x - 2, pointAt(text, 4).y);
   EXPECT_FALSE(text->isSelectionActive());
   release();
}

TEST_F(MarkupInteractionTest, CtrlCCopiesTheTextShownWithoutTheMarkup)
{
   const std::string markup = "ab<color:ff0000>cd<spush><font:DejaVu Sans:18>ef<spop>gh";
   GuiMLTextCtrl* text = show(markup);
   // The drag runs from before "b" to before "h", across the color, font and style tags, so "h" is
   // left out and no tag text is copied.
   const U32 b = U32(markup.find('b'));
   const U32 h = U32(markup.rfind('h'));
   moveTo(pointAt(text, b).x - 2, pointAt(text, b).y);
   press();
   moveTo(pointAt(text, h).x - 2, pointAt(text, h).y);
   release();
   keyDown(KeyCode::A + ('c' - 'a'), InputModifier::LeftControl);
   EXPECT_EQ("bcdefg", mClipboard);

   struct Case
   {
      const char* markup;
      const char* shown;
   };
   // Both <br>, in either case, and a newline character give a line break, while <sbreak> adds
   // none. A "<" that opens no tag stays as text.
   const Case cases[] = {
      {"<a:gamelink_1>The countdown</a> | <a:about>About</a>", "The countdown | About"},
      {"one<br>two\nthree<BR>", "one\ntwo\nthree\n"},
      {"<tab:40,80>a\tb<just:right>c", "a\tbc"},
      {"<tag:1><shadow:1:1><shadowcolor:000000>x < y", "x < y"},
      {"<lmargin:20><rmargin:200>margins<sbreak>", "margins"},
      // A line the control's width wraps: no break of its own.
      {"the quick brown fox jumps over the lazy dog and runs on past the end of the line",
       "the quick brown fox jumps over the lazy dog and runs on past the end of the line"},
   };
   for (const Case& test : cases)
   {
      text = show(test.markup);
      ASSERT_FALSE(text->lines().empty());
      // shownText takes an inclusive last index, hence length() - 1.
      EXPECT_EQ(test.shown, text->shownText(0, text->textBuffer().length() - 1)) << test.markup;
   }
   // A part of the text: from inside one run to inside another.
   text = show("<color:ff0000>red<color:ffffff> <spush>and<spop>");
   // The first tag fills 0 to 13, so 15 is the "e" of "red"; "and" starts at 39, so 40 is its "n".
   EXPECT_EQ("ed an", text->shownText(15, 40));
}

TEST_F(MarkupInteractionTest, ShortClicksClearTheSelectionAndPlaceTheCursor)
{
   GuiMLTextCtrl* text = show("abcde<br>fgh");
   const Point2I start(pointAt(text, 0).x - 2, pointAt(text, 0).y);
   const Point2I far(pointAt(text, 3).x - 2, pointAt(text, 3).y);
   click(start, far);
   ASSERT_TRUE(text->isSelectionActive());
   // The drag selects characters 0 to 2 and leaves the cursor at 3, where the button was released.
   EXPECT_EQ(3, text->getCursorPosition());

   const Point2I near(pointAt(text, 2).x - 2, pointAt(text, 2).y);
   moveTo(near.x, near.y);
   press();
   release();
   EXPECT_FALSE(text->isSelectionActive());
   EXPECT_EQ(2, text->getCursorPosition());

   // The control is as tall as its lines: released below them, as the mouse
   // lock brings it back.
   click(near, Point2I(5, 300));
   // The length counts the markup too: 5 + 4 for <br> + 3 = 12.
   EXPECT_EQ(S32(text->textBuffer().length()), text->getCursorPosition()) << "below every line: the end";
}

TEST_F(MarkupInteractionTest, TheScrollContainerFollowsTagsTopAndBottom)
{
   run("if (isObject(Form)) Form.delete();"
       "new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiScrollCtrl(Scroll) { extent = \"200 100\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
       "    new GuiMLTextCtrl(Text) { extent = \"180 10\"; }; }; };"
       "Canvas.setContent(Form);");
   std::string markup;
   for (int i = 0; i < 40; ++i)
      markup += (i == 30 ? "<tag:7>" : "") + std::string("line ") + std::to_string(i) + "\n";
   auto* text = find<GuiMLTextCtrl>("Text");
   auto* scroll = find<GuiScrollCtrl>("Scroll");
   text->setText(markup.c_str(), U32(markup.size()));
   canvas()->preRenderWalk();
   ASSERT_EQ(1u, text->tags().size());
   const S32 tagY = text->tags()[0].y;
   // The view is 100 high, so a tag below 200 is out of sight at the top and scrollToTag has to
   // move the view.
   ASSERT_GT(tagY, 200);

   text->scrollToTag(7);
   // Together these two checks put the tag within the 100 pixels in view, without fixing where in
   // the view it lands.
   EXPECT_GE(scroll->getScrollOffset().y + 100, tagY);
   EXPECT_LE(scroll->getScrollOffset().y, tagY);
   text->scrollToTop();
   EXPECT_EQ(0, scroll->getScrollOffset().y);
   text->scrollToBottom();
   // The exact bottom would be about the text's height less the view's 100; the check leaves
   // another 100 of slack.
   EXPECT_GT(scroll->getScrollOffset().y, text->getExtent().y - 200);

   OutputCapture capture;
   // The view is at the bottom here, so an unknown tag that scrolled to the top would be noticed.
   const S32 before = scroll->getScrollOffset().y;
   run("Text.scrollToTag(8);");
   EXPECT_EQ(before, scroll->getScrollOffset().y);
   bool warned = false;
   for (const std::string& line : capture.texts())
      warned |= line == "GuiMLTextCtrl::scrollToTag - tag id 8 not found!";
   EXPECT_TRUE(warned);
}
