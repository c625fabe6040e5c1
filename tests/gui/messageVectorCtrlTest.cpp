// The chat display awake on a canvas without a window: rows of wrapped lines
// as a table of (width, indent, line) cases with widths measured in the
// pinned font; every row of a non-ASCII line is whole UTF-8; deleting and
// re-attaching; the height in rows; the address markers, their click and a
// press released elsewhere; following the bottom of a scroll container.
#include "console/console.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/game/guiMessageVectorCtrl.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Drives the chat display by console script and checks the layout it computes. SetUp makes the
// font profile and the vector Chat once per test, showDisplay builds a fresh Form around the
// control Display, and rowsOf turns the computed rows back into strings. The tests then change
// Chat and compare layouts(), rowHeight() and the extent, so a display must be attached to Chat
// before its rows are read.
class MessageVectorCtrlTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1; };"
          "new MessageVector(Chat);");
   }

   GuiMessageVectorCtrl* showDisplay(S32 width, S32 indent, const std::string& fields = "")
   {
      // The old Form goes first, so a test may call this repeatedly and the names Form and Display
      // mean the newest ones; a pointer from an earlier call is dead afterwards. The new display
      // is not yet attached. fields is pasted into the script as it is, so it needs its own
      // semicolons.
      run("if (isObject(Form)) Form.delete();"
          "new GuiControl(Form) { extent = \"640 480\"; new GuiMessageVectorCtrl(Display) { extent = \"" +
          std::to_string(width) + " 16\"; lineContinuedIndex = " + std::to_string(indent) + "; " + fields +
          " }; }; Canvas.setContent(Form);");
      return find<GuiMessageVectorCtrl>("Display");
   }

   // Looks Display up by name, so font() and ink() work only after showDisplay has run.
   GFont* font() { return find<GuiMessageVectorCtrl>("Display")->getProfile()->getFont(); }
   S32 ink(const char* text) { return S32(font()->inkWidth(text)); }

   // The rows of line i as the texts they cover.
   std::vector<std::string> rowsOf(GuiMessageVectorCtrl* display, U32 line)
   {
      // The text comes from Chat while the offsets come from the display, so the two agree only
      // while the display is attached to Chat.
      const std::string text = Con::evaluateText(("return Chat.getLineText(" + std::to_string(line) + ");").c_str());
      std::vector<std::string> rows;
      // A row's end is the index of its last byte, hence the + 1: start 0 and end 5 cover the six
      // bytes of "aaaaaa".
      for (const auto& row : display->layouts()[line].rows)
         rows.push_back(text.substr(size_t(row.start), size_t(row.end - row.start + 1)));
      return rows;
   }
};

bool isWholeUtf8(const std::string& text)
{
   for (size_t i = 0; i < text.size();)
   {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A
      // continuation byte such as 0xA9 matches no case and gives 0, which is how a row starting
      // inside a character is caught.
      const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
      // Checked before the loop below, so that text[i + k] stays in range when a row ends in the
      // middle of a character.
      if (length == 0 || i + length > text.size())
         return false;
      // Each following byte must have the top bits 10, as 0xA9 >> 6 == 2.
      for (size_t k = 1; k < length; ++k)
         if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
            return false;
      i += length;
   }
   return true;
}
} // namespace

TEST_F(MessageVectorCtrlTest, LinesWrapIntoRowsAsTheTableSays)
{
   // Only here to give ink() a font; the table below measures its widths before the loop shows its
   // first display.
   showDisplay(100, 0);
   struct Case
   {
      const char* name;
      S32 width;
      S32 indent;
      const char* line;
      std::vector<std::string> rows;
   };
   // Three letters of two bytes each. The last case has seven such letters in a control three
   // wide, so its rows hold 3, 3 and 1.
   const std::string e3 = "\xC3\xA9\xC3\xA9\xC3\xA9";
   // Widths are measured, not written as pixels. In the continued case the first row has room for
   // four letters and later rows for ink("aa"), so ten letters split 4, 2, 2, 2. With the indent
   // of 500 no room is left, and the other six stay in one row. The doubled backslash lets the
   // script, not C++, make the newline.
   const Case cases[] = {
      {"a long word split at the width", ink("aaaaaa"), 0, "aaaaaaaaaaaa", {"aaaaaa", "aaaaaa"}},
      {"one character is never split", 1, 0, "W", {"W"}},
      {"two characters split one by one", 1, 0, "WW", {"W", "W"}},
      {"blanks break", ink("aaa aa"), 0, "aaa aaa aaa", {"aaa ", "aaa ", "aaa"}},
      {"an embedded newline", 400, 0, "ab\\ncd", {"ab", "cd"}},
      {"a trailing newline", 400, 0, "ab\\n", {"ab"}},
      {"an empty line", 400, 0, "", {""}},
      {"continued rows have less room", ink("aaaa"), ink("aaaa") - ink("aa"), "aaaaaaaaaa",
       {"aaaa", "aa", "aa", "aa"}},
      {"an indent wider than the control never wraps", ink("aaaa"), 500, "aaaaaaaaaa", {"aaaa", "aaaaaa"}},
      {"a non-ASCII line", ink(e3.c_str()), 0, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       {e3, e3, "\xC3\xA9"}},
   };
   for (const Case& test : cases)
   {
      GuiMessageVectorCtrl* display = showDisplay(test.width, test.indent);
      run(std::string("Chat.clear(); Chat.pushBackLine(\"") + test.line + "\", 0);");
      ASSERT_EQ("1", eval("Display.attach(Chat)")) << test.name;
      // An assertion that stops the test, because rowsOf indexes layouts() without a check.
      ASSERT_EQ(1u, display->layouts().size()) << test.name;
      const std::vector<std::string> rows = rowsOf(display, 0);
      EXPECT_EQ(test.rows, rows) << test.name;
      for (const std::string& row : rows)
         EXPECT_TRUE(isWholeUtf8(row)) << test.name << ": " << row;
      // The height of 16 given in the script is replaced by the number of rows times the row
      // height.
      EXPECT_EQ(S32(rows.size()) * display->rowHeight(), display->getExtent().y) << test.name;
   }
}

TEST_F(MessageVectorCtrlTest, DeletingAndReattachingKeepTheLayoutInStep)
{
   showDisplay(100, 0);
   // ink() is evaluated before showDisplay deletes the first Form, so the font is still there to
   // measure with.
   GuiMessageVectorCtrl* display = showDisplay(ink("aaaa"), 0);
   run("Chat.clear(); Chat.pushBackLine(\"aaaaaaaa\", 0); Chat.pushBackLine(\"b\", 0);"
       "Chat.pushBackLine(\"cccccccc\", 0); Display.attach(Chat);");
   ASSERT_EQ(3u, display->layouts().size());
   EXPECT_EQ(2, display->layouts()[1].firstRow);
   EXPECT_EQ(3, display->layouts()[2].firstRow);
   EXPECT_EQ(5 * display->rowHeight(), display->getExtent().y);

   run("Chat.deleteLine(0);");
   ASSERT_EQ(2u, display->layouts().size());
   EXPECT_EQ(0, display->layouts()[0].firstRow);
   EXPECT_EQ(1, display->layouts()[1].firstRow);
   EXPECT_EQ(3 * display->rowHeight(), display->getExtent().y);

   // Copied as strings because detaching empties layouts().
   const std::vector<std::string> before = rowsOf(display, 1);
   run("Display.detach();");
   EXPECT_TRUE(display->layouts().empty());
   run("Display.attach(Chat);");
   EXPECT_EQ(before, rowsOf(display, 1));
   EXPECT_EQ(1, display->layouts()[1].firstRow);

   // A deleted vector leaves one empty row.
   run("Chat.delete();");
   EXPECT_FALSE(display->isAttached());
   EXPECT_EQ(display->rowHeight(), display->getExtent().y);
}

TEST_F(MessageVectorCtrlTest, AnAddressIsMarkedAndAClickOnItCallsBackWithItsText)
{
   // Slots 1 and 2 are left unset, so the 3 expected below shows that matchIndex is the slot
   // number and not a count of the patterns set.
   GuiMessageVectorCtrl* display = showDisplay(600, 10, "allowedMatches[0] = \"http\"; allowedMatches[3] = \"ftp\";");
   // The callback appends in brackets, so a second call would show as a second pair.
   run("$clicked = \"\";"
       "function Display::urlClickCallback(%this, %url) { $clicked = $clicked @ \"[\" @ %url @ \"]\"; }"
       "Chat.pushBackLine(\"see HTTP://Ex.com/a now ftp://b\", 0); Display.attach(Chat);");
   const auto& layout = display->layouts()[0];
   ASSERT_EQ(2u, layout.markers.size());
   EXPECT_EQ(0, layout.markers[0].matchIndex);
   // "see " fills 0 to 3 and the address has 15 characters, so it runs from 4 to 18 inclusive. The
   // pattern "http" matches regardless of case.
   EXPECT_EQ(4, layout.markers[0].start);
   EXPECT_EQ(18, layout.markers[0].end);
   EXPECT_EQ(3, layout.markers[1].matchIndex);
   // Plain text and addresses alternate: "see ", the first address, " now " and the second one. A
   // marker of -1 means plain text.
   ASSERT_EQ(4u, layout.rows[0].fragments.size());
   EXPECT_EQ(-1, layout.rows[0].fragments[0].marker);
   EXPECT_EQ(0, layout.rows[0].fragments[1].marker);

   // The width of the text up to "HTTP" puts the pointer inside the address.
   const S32 addressX = S32(font()->textWidth("see HTTP"));
   const S32 y = display->rowHeight() / 2;
   moveTo(addressX, y);
   press();
   release();
   EXPECT_EQ("[HTTP://Ex.com/a]", eval("$clicked"));
   // Pressed on the address, released on plain text: nothing.
   moveTo(addressX, y);
   press();
   moveTo(2, y);
   release();
   // A click on plain text: nothing.
   press();
   release();
   EXPECT_EQ("[HTTP://Ex.com/a]", eval("$clicked"));
}

TEST_F(MessageVectorCtrlTest, NewLinesFollowTheBottomOnlyWhenTheViewWasThere)
{
   // The display is attached before the thirty lines arrive, so the scroller has to follow them
   // one at a time.
   run("if (isObject(Form)) Form.delete();"
       "new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiScrollCtrl(Scroller) { extent = \"200 100\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
       "    new GuiMessageVectorCtrl(Display) { extent = \"180 16\"; }; }; };"
       "Canvas.setContent(Form); Display.attach(Chat);"
       "for ($i = 0; $i < 30; $i++) Chat.pushBackLine(\"line \" @ $i, 0);");
   GuiScrollCtrl* scroller = find<GuiScrollCtrl>("Scroller");
   GuiMessageVectorCtrl* display = find<GuiMessageVectorCtrl>("Display");
   const S32 bottom = display->getExtent().y - scroller->getContentExtent().y;
   // If the lines fitted the view, the bottom would be offset 0 and the next check would prove
   // nothing.
   ASSERT_GT(bottom, 0);
   EXPECT_EQ(bottom, scroller->getScrollOffset().y);

   run("Chat.pushBackLine(\"one more\", 0);");
   EXPECT_EQ(bottom + display->rowHeight(), scroller->getScrollOffset().y);

   // Away from the bottom, a new line must leave the offset alone.
   scroller->moveContentTo(0, 0);
   run("Chat.pushBackLine(\"while scrolled up\", 0);");
   EXPECT_EQ(0, scroller->getScrollOffset().y);
}
