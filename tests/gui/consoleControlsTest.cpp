// The console controls awake on a canvas without a window: the log view's
// height and scroll position over frames as a table (following the bottom,
// staying when scrolled up, a short log in a new view, "cls"), a view whose
// cell drawing prints without losing the line, the console edit's Tab
// completion (forward, backward, non-ASCII text before the word, a long
// text), its Page keys and the global map's keys it leaves alone, and the
// expression watch.
#include "console/console.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiConsole.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <string>

// A console view whose cell drawing prints a line first.
class GuiPrintingConsole : public GuiConsole
{
   // Registers the class with the script engine under its own name, which lets a test create it
   // with "new GuiPrintingConsole(View)".
   DECLARE_SCRIPT_CLASS(GuiPrintingConsole, GuiConsole);

public:
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override
   {
      // Printed before the base class draws the row, so the log grows in the middle of a drawing
      // pass. The row number goes into the text, and the test counts these lines by their prefix.
      Con::printNormal("printed while drawing row %d", cell.y);
      GuiConsole::drawCell(offset, cell, selected, mouseOver);
   }
};
DEFINE_SCRIPT_CLASS(GuiPrintingConsole);

namespace
{
class ConsoleControlsTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // EditProfile copies the default profile and adds canKeyFocus, which the edit controls need
      // to become first responder and get the posted keys.
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1; };"
          "new GuiControlProfile(EditProfile : GuiDefaultProfile) { canKeyFocus = 1; };");
   }

   // Runs only the walk before rendering, where the controls catch up with the log and their
   // expressions. No cell is drawn here; a test that needs drawing calls renderControl itself.
   void frame() { canvas()->preRenderWalk(); }

   static U32 logCount()
   {
      // The line pointer is dropped and only the count leaves the function, so nothing refers to
      // the log once it is unlocked.
      const ConsoleLogLine* lines = nullptr;
      U32 count = 0;
      Con::lockLogBuffer(lines, count);
      Con::unlockLogBuffer();
      return count;
   }

   static void printLines(S32 count)
   {
      for (S32 i = 0; i < count; ++i)
         Con::printNormal("console line %d of the test", i);
   }

   // A key pressed, with the character it types.
   void press(U16 code, U8 modifier = 0, UTF16 character = 0)
   {
      // Value-initialized, so fields not set below are zero. Only the key's press is posted, never
      // its release, so what the tests expect has to happen on the way down. This function also
      // hides the base class's mouse press of the same name.
      InputEvent event{};
      event.deviceType = InputDeviceType::Keyboard;
      event.objType = InputObjectType::Key;
      event.objInst = code;
      event.ascii = character;
      event.modifier = modifier;
      event.action = InputAction::Make;
      event.fValue = 1.0f;
      post(event);
   }
};
} // namespace

TEST_F(ConsoleControlsTest, TheViewGrowsWithTheLogAndFollowsTheBottomOnlyWhenItWasThere)
{
   run("new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiScrollCtrl(Scroller) { extent = \"300 100\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
       "    new GuiConsole(View); }; }; Canvas.setContent(Form);");
   GuiScrollCtrl* scroller = find<GuiScrollCtrl>("Scroller");
   GuiConsole* view = find<GuiConsole>("View");
   const S32 fontHeight = S32(view->getProfile()->getFont()->getHeight());
   // The scroll offset at which the last row touches the lower edge: a view 3200 high in a content
   // area 100 high gives 3100. It is a lambda because the view's height changes with every step.
   auto bottom = [&] { return view->getExtent().y - scroller->getContentExtent().y; };

   struct Step
   {
      const char* name;
      S32 print;
      bool scrollToTop;
      bool atBottom;
   };
   // The steps build on each other: the log and the scroll position carry over, so the last step
   // finds the view still at the top where the third one put it.
   const Step steps[] = {
      {"200 lines at the bottom", 200, false, true},
      {"more lines follow", 5, false, true},
      {"scrolled up it stays", 5, true, false},
      {"still scrolled up", 5, false, false},
   };
   Con::clearLogBuffer();
   frame();
   for (const Step& step : steps)
   {
      // Scrolled before the lines are printed, so the view is already away from the bottom when
      // the next frame sees the longer log.
      if (step.scrollToTop)
         scroller->moveContentTo(0, 0);
      printLines(step.print);
      frame();
      EXPECT_EQ(S32(logCount()) * fontHeight, view->getExtent().y) << step.name;
      EXPECT_EQ(step.atBottom ? bottom() : 0, scroller->getScrollOffset().y) << step.name;
   }

   // "cls" leaves fewer lines than rows: the view shrinks on the next frame.
   run("cls();");
   // Both the clearing and the new lines fall before one frame. The expected height is a plain 3
   // rows rather than logCount(), so it also shows that the old lines are gone.
   printLines(3);
   frame();
   EXPECT_EQ(3 * fontHeight, view->getExtent().y);
}

TEST_F(ConsoleControlsTest, AShortLogInANewViewGetsRowsOfTheFontHeightOnTheFirstFrame)
{
   // The log is filled before the view exists, so the view has to size itself from lines it never
   // saw arrive.
   Con::clearLogBuffer();
   printLines(10);
   run("new GuiControl(Form) { extent = \"640 480\"; new GuiConsole(View); }; Canvas.setContent(Form);");
   GuiConsole* view = find<GuiConsole>("View");
   frame();
   const S32 fontHeight = S32(view->getProfile()->getFont()->getHeight());
   EXPECT_EQ(fontHeight, view->getCellSize().y);
   EXPECT_EQ(S32(logCount()) * fontHeight, view->getExtent().y);
   EXPECT_GT(view->getCellSize().x, 6);
}

TEST_F(ConsoleControlsTest, LinesPrintedWhileCellsAreDrawnReachTheLog)
{
   Con::clearLogBuffer();
   printLines(4);
   run("new GuiControl(Form) { extent = \"640 480\"; new GuiPrintingConsole(View); }; Canvas.setContent(Form);");
   GuiConsole* view = find<GuiConsole>("View");
   // The frame must come first: it gives the grid its rows, and the drawing below then runs over
   // that fixed number of rows.
   frame();
   view->renderControl(view->toGlobalCoords(Point2I(0, 0)), RectI(0, 0, 640, 480));
   const ConsoleLogLine* lines = nullptr;
   U32 count = 0;
   U32 printed = 0;
   Con::lockLogBuffer(lines, count);
   // Counts lines that start with the prefix; rfind from position 0 can match only there. The text
   // is read while the log is still locked.
   for (U32 i = 0; i < count; ++i)
      printed += std::string(lines[i].text).rfind("printed while drawing row ", 0) == 0;
   Con::unlockLogBuffer();
   EXPECT_GE(printed, 4u);
   // One printed line for each row of the grid: fewer would mean lost lines, more would mean that
   // rows added during the pass were drawn in it too.
   EXPECT_EQ(U32(view->getGridSize().y), printed);
}

TEST_F(ConsoleControlsTest, TabCompletesFunctionsAndVariablesAroundTheCursor)
{
   run("$kvA1 = 1; $kvA2 = 2;"
       "new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiConsoleEditCtrl(Line) { extent = \"400 20\"; Profile = \"EditProfile\"; }; };"
       "Canvas.setContent(Form);");
   GuiConsoleEditCtrl* line = find<GuiConsoleEditCtrl>("Line");
   line->setFirstResponder();
   const U8 shift = InputModifier::LeftShift;

   line->setText("ec");
   press(KeyCode::Tab);
   EXPECT_STREQ("echo", line->getEditText());
   EXPECT_EQ(4, line->getCursorPos());

   // Two variables share this prefix, so repeated Tabs step from $kvA1 to $kvA2, and Tab with
   // Shift steps back.
   line->setText("$kvA");
   press(KeyCode::Tab);
   EXPECT_STREQ("$kvA1", line->getEditText());
   press(KeyCode::Tab);
   EXPECT_STREQ("$kvA2", line->getEditText());
   press(KeyCode::Tab, shift);
   EXPECT_STREQ("$kvA1", line->getEditText());

   // The first character takes two bytes in UTF-8 but counts as one cursor position: the completed
   // text is 9 bytes long and the cursor ends at 8.
   line->setText("\xC3\xA9; $kvA");
   press(KeyCode::Tab);
   EXPECT_STREQ("\xC3\xA9; $kvA1", line->getEditText());
   EXPECT_EQ(8, line->getCursorPos());

   // 1500 two-byte characters make 3000 bytes ahead of the word. The maximum length is raised
   // before the text is set so that all of it fits.
   std::string longText;
   for (int i = 0; i < 1500; ++i)
      longText += "\xC3\xA9";
   run("Line.maxLength = 4000;");
   line->setText((longText + "; $kvA").c_str());
   press(KeyCode::Tab);
   EXPECT_EQ(longText + "; $kvA1", line->getEditText());
}

TEST_F(ConsoleControlsTest, PageKeysGoToTheScrollControlAmongTheSiblings)
{
   // Scroller is not a direct sibling of Line but sits inside the sibling Box, so the search has
   // to look into the siblings' children. Tall is 1000 high in a 100 high scroller, which leaves
   // room to move. Lonely has no scroll control at all.
   run("new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiControl(Box) { extent = \"300 100\";"
       "    new GuiScrollCtrl(Scroller) { extent = \"300 100\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
       "      new GuiControl(Tall) { extent = \"280 1000\"; }; }; };"
       "  new GuiConsoleEditCtrl(Line) { position = \"0 200\"; extent = \"400 20\"; Profile = \"EditProfile\"; }; };"
       "new GuiControl(Lonely) { extent = \"640 480\";"
       "  new GuiConsoleEditCtrl(Alone) { extent = \"400 20\"; Profile = \"EditProfile\"; }; };"
       "Canvas.setContent(Form);");
   GuiScrollCtrl* scroller = find<GuiScrollCtrl>("Scroller");
   find<GuiConsoleEditCtrl>("Line")->setFirstResponder();
   press(KeyCode::PageDown);
   EXPECT_GT(scroller->getScrollOffset().y, 0);
   EXPECT_EQ("1", eval("Line.useSiblingScroller"));

   run("Canvas.setContent(Lonely);");
   find<GuiConsoleEditCtrl>("Alone")->setFirstResponder();
   // The flag starts at 1 and falls to 0 only once a Page key has found no scroll control; in the
   // first form it stayed at 1.
   EXPECT_EQ("1", eval("Alone.useSiblingScroller"));
   press(KeyCode::PageUp);
   EXPECT_EQ("0", eval("Alone.useSiblingScroller"));
}

TEST_F(ConsoleControlsTest, KeysTheGlobalMapBindsReachItOverTheCommandLine)
{
   run("$toggles = 0;"
       "GlobalActionMap.bindCmd(keyboard, \"tilde\", \"$toggles++;\", \"\");"
       "new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiConsoleEditCtrl(Line) { extent = \"400 20\"; Profile = \"EditProfile\"; }; };"
       "Canvas.setContent(Form);");
   auto* line = find<GuiConsoleEditCtrl>("Line");
   line->setFirstResponder();
   ASSERT_EQ(line, canvas()->getFirstResponder());
   // An unbound key first, to show that the edit has the focus and takes typed text: "x" is 23
   // letters after "a".
   press(U16(KeyCode::A + 23), 0, 'x');
   // "~" is shift and the tilde key on many keyboards: the binding without
   // modifiers takes it as well.
   press(KeyCode::Tilde, InputModifier::LeftShift, '~');
   // With the shifted press before it this makes two toggles, and neither "~" nor "`" may end up
   // in the text.
   press(KeyCode::Tilde, 0, '`');
   EXPECT_EQ("x", eval("Line.getText()"));
   EXPECT_EQ("2", eval("$toggles"));
}

TEST_F(ConsoleControlsTest, AnExpressionIsShownReEvaluatedEveryFrame)
{
   // The Counter expression changes $c each time it is evaluated, so $c counts the evaluations.
   run("$c = 0; new GuiControl(Form) { extent = \"640 480\";"
       "  new GuiConsoleTextCtrl(Sum) { expression = \"1 + 2\"; };"
       "  new GuiConsoleTextCtrl(Counter) { expression = \"$c++\"; }; };"
       "Canvas.setContent(Form);");
   frame();
   EXPECT_STREQ("3", find<GuiConsoleTextCtrl>("Sum")->getResult());
   // The control's value is the expression's source text; the computed result comes from
   // getResult().
   EXPECT_EQ("1 + 2", eval("Sum.getValue()"));
   frame();
   frame();
   // Three frames have run since $c was set to 0, so 3 means exactly one evaluation per frame and
   // none from putting the form on the canvas.
   EXPECT_EQ("3", eval("$c"));
   EXPECT_EQ("3", eval("$temp"));
}
