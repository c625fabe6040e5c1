// The debugger's source view and the filter curve under the mouse on a canvas
// without a window: margin clicks asking for breakpoints, rows selected past
// the margin, double clicks on a variable raising "onSetWatch" (also far
// along a 10,000-character line), drag highlights, the pointer's variable
// handed to "DbgSetCursorWatch" every frame, searches that highlight their
// match, and filter knots dragged past the control's edges.
#include "console/console.h"
#include "core/resManager.h"
#include "gui/editor/dbgFileView.h"
#include "gui/editor/guiFilterCtrl.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
class SourceViewTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      canvas()->resize(Point2I(0, 0), Point2I(640, 480));
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1; };"
          "function note(%text) { $log = $log @ %text @ \";\"; }"
          "function View::onSetBreakPoint(%this, %line) { note(\"set\" SPC %line); }"
          "function View::onRemoveBreakPoint(%this, %line) { note(\"remove\" SPC %line); }"
          "function View::onSetWatch(%this, %name) { note(\"watch\" SPC %name); }"
          "new GuiControl(Screen) { extent = \"640 480\";"
          "   new DbgFileView(View) { position = \"0 0\"; extent = \"640 480\"; };"
          "};"
          "$log = \"\"; $noteCursorWatch = 0;");
      canvas()->setContent(find("Screen"));
   }

   DbgFileView* view() const { return find<DbgFileView>("View"); }

   // Writes the lines into the scratch folder and opens them.
   void openLines(const std::string& text)
   {
      const std::string path = mWritable.path() + "/source" + std::to_string(mFiles++) + ".cs";
      std::ofstream(path) << text;
      ResManager::addSearchPath(mWritable.path().c_str(), true);
      ASSERT_TRUE(view()->openFile(path.c_str()));
   }

   // The canvas point over the middle of character `index` of a row.
   Point2I charPoint(S32 row, S32 index) const
   {
      const DbgFileView::Line& line = view()->line(U32(row));
      const S32 x = DbgFileView::TextX + (view()->prefixWidth(line, index) + view()->prefixWidth(line, index + 1)) / 2;
      return view()->toGlobalCoords(Point2I(x, row * view()->getCellSize().y + view()->getCellSize().y / 2));
   }
   Point2I rowPoint(S32 row, S32 x) const
   {
      return view()->toGlobalCoords(Point2I(x, row * view()->getCellSize().y + view()->getCellSize().y / 2));
   }
   void clickAt(const Point2I& point)
   {
      moveTo(point.x, point.y);
      press();
      release();
   }
   // A frame's pre-render step for the view, then a double click.
   void doubleClickAt(const Point2I& point)
   {
      moveTo(point.x, point.y);
      view()->onPreRender();
      press();
      release();
      press();
      release();
   }

   S32 mFiles = 0;
};

const char* const Source = "function f(%x)\n"
                           "{\n"
                           "   $pref::Video::fullScreen = %x;\n"
                           "   echo(abcabc);\n"
                           "}\n"
                           "$PREF::VIDEO::FULLSCREEN;\n";
} // namespace

TEST_F(SourceViewTest, MarginClicksAskForBreakpointsAndOtherClicksSelect)
{
   openLines(Source);
   view()->setBreakPosition(3);
   view()->setBreakPosition(4);
   view()->setBreak(4);
   const struct
   {
      S32 row;
      S32 x;
      const char* log;
      S32 selected;
   } cases[] = {
      {2, 12, "set 3;", -1},
      {3, 12, "remove 4;", -1},
      {0, 12, "", -1},
      {2, 13, "", 2},
   };
   for (const auto& row : cases)
   {
      SCOPED_TRACE(row.row * 100 + row.x);
      view()->selectCell(-1, -1);
      clickAt(rowPoint(row.row, row.x));
      EXPECT_EQ(takeLog(), row.log);
      EXPECT_EQ(view()->getSelectedCell().y, row.selected);
   }
}

TEST_F(SourceViewTest, DoubleClickOnAVariableSetsAWatchOnItsWholeName)
{
   openLines(Source);
   const char* const name = "$pref::Video::fullScreen";
   // Anywhere on the name: its first, a middle and its last character.
   for (S32 index : {3, 10, 26})
   {
      SCOPED_TRACE(index);
      view()->selectCell(-1, -1);
      doubleClickAt(charPoint(2, index));
      EXPECT_EQ(takeLog(), std::string("watch ") + name + ";");
      EXPECT_EQ(view()->highlightStart(), 3);
      EXPECT_EQ(view()->highlightEnd(), 27);
   }
   // Not on a variable: no watch.
   view()->selectCell(-1, -1);
   doubleClickAt(charPoint(3, 8));
   EXPECT_EQ(takeLog(), "");

   // Far along a long line scrolled to column 600.
   const std::string filler(600, 'a');
   std::string longLine = filler + " %far_away + " + std::string(10000 - 613, 'b');
   openLines("x\n" + longLine + "\n");
   view()->resize(Point2I(-view()->prefixWidth(view()->line(1), 595), 0), view()->getExtent());
   const Point2I onFar = charPoint(1, 605);
   ASSERT_GE(onFar.x, 0);
   ASSERT_LT(onFar.x, 640);
   view()->selectCell(-1, -1);
   doubleClickAt(onFar);
   EXPECT_EQ(takeLog(), "watch %far_away;");
}

TEST_F(SourceViewTest, DragsHighlightFromTheAnchorToTheCharacterUnderThePointer)
{
   openLines(Source);
   const struct
   {
      S32 from;
      S32 to;
      S32 start;
      S32 end;
   } cases[] = {
      {5, 9, 5, 10},   // rightwards: the anchor to the character, inclusive
      {9, 5, 5, 10},   // leftwards: the character to the anchor, inclusive
      {7, 7, 7, 8},
   };
   for (const auto& drag : cases)
   {
      SCOPED_TRACE(drag.from * 100 + drag.to);
      moveTo(charPoint(3, drag.from).x, charPoint(3, drag.from).y);
      press();
      moveTo(charPoint(3, drag.to).x, charPoint(3, drag.to).y);
      release();
      EXPECT_EQ(view()->highlightStart(), drag.start);
      EXPECT_EQ(view()->highlightEnd(), drag.end);
   }
   // Past the end of the text: from the anchor to the line's end.
   moveTo(charPoint(3, 4).x, charPoint(3, 4).y);
   press();
   moveTo(600, charPoint(3, 4).y);
   release();
   EXPECT_EQ(view()->highlightStart(), 4);
   EXPECT_EQ(view()->highlightEnd(), S32(view()->line(3).text.size()));
}

TEST_F(SourceViewTest, CursorWatchGetsTheNameOnceAndEmptyEveryFrameWithoutOne)
{
   // Functions outlive a case when the cases share one process: the flag,
   // cleared by every set-up, keeps this one quiet in the others.
   run("function DbgSetCursorWatch(%name) { if ($noteCursorWatch) note(\"cursor\" SPC %name); }"
       "$noteCursorWatch = 1;");
   openLines(Source);
   const Point2I onName = charPoint(2, 10);
   // No current line: "" every frame, on a name or not.
   moveTo(onName.x, onName.y);
   view()->onPreRender();
   view()->onPreRender();
   EXPECT_EQ(takeLog(), "cursor ;cursor ;");
   view()->setCurrentLine(1, true);
   moveTo(charPoint(3, 8).x, charPoint(3, 8).y);
   view()->onPreRender();
   EXPECT_EQ(takeLog(), "cursor ;");
   // A name once, however many frames, whatever its letter case.
   moveTo(onName.x, onName.y);
   view()->onPreRender();
   view()->onPreRender();
   EXPECT_EQ(takeLog(), "cursor $pref::Video::fullScreen;");
   moveTo(charPoint(5, 4).x, charPoint(5, 4).y);
   view()->onPreRender();
   EXPECT_EQ(takeLog(), "");
   // Another name, then none.
   moveTo(charPoint(2, 31).x, onName.y);
   view()->onPreRender();
   EXPECT_EQ(takeLog(), "cursor %x;");
   moveTo(charPoint(3, 8).x, charPoint(3, 8).y);
   view()->onPreRender();
   EXPECT_EQ(takeLog(), "cursor ;");
}

TEST_F(SourceViewTest, SearchesHighlightEachMatchAndKeepLongTextsWhole)
{
   openLines(Source);
   EXPECT_TRUE(view()->findString("ABC"));
   EXPECT_EQ(view()->highlightStart(), 8);
   EXPECT_EQ(view()->highlightEnd(), 11);
   EXPECT_TRUE(view()->findString("abc"));
   EXPECT_EQ(view()->highlightStart(), 11);
   EXPECT_EQ(view()->highlightEnd(), 14);
   EXPECT_EQ(view()->getSelectedCell().y, 3);
   EXPECT_FALSE(view()->findString("abc"));
   EXPECT_EQ(view()->getSelectedCell().y, -1);

   const std::string text = std::string(299, 'q') + "X";
   openLines(std::string(299, 'q') + "-" + text + "\n" + text + "\n");
   EXPECT_TRUE(view()->findString(text.c_str()));
   EXPECT_EQ(view()->getSelectedCell().y, 0);
   EXPECT_EQ(view()->highlightStart(), 300);
   EXPECT_TRUE(view()->findString(text.c_str()));
   EXPECT_EQ(view()->getSelectedCell().y, 1);
   EXPECT_EQ(view()->highlightStart(), 0);
}

TEST_F(SourceViewTest, FilterKnotsFollowTheMouseWithinZeroAndOne)
{
   run("new GuiFilterCtrl(Filter) { position = \"100 100\"; extent = \"124 100\"; command = \"note(released);\"; };"
       "Screen.add(Filter);");
   GuiFilterCtrl* filter = find<GuiFilterCtrl>("Filter");
   // Seven knots 20 pixels apart: x picks the nearest knot.
   const struct
   {
      S32 x;
      S32 y;
      U32 knot;
      F32 value;
   } cases[] = {
      {100 + 41, 300, 2, 0.0f},
      {100 + 49, 20, 2, 1.0f},
      {100 + 51, 150, 3, 0.5f},
      {100, 175, 0, 0.25f},
   };
   for (const auto& drag : cases)
   {
      SCOPED_TRACE(drag.x);
      moveTo(drag.x, 150);
      press();
      moveTo(drag.x, drag.y);
      EXPECT_EQ(takeLog(), "");
      release();
      EXPECT_FLOAT_EQ(filter->knots()[drag.knot], drag.value);
      EXPECT_EQ(takeLog(), "released;");
   }
}

TEST_F(SourceViewTest, AWatchOrCommandScriptMayDeleteItsOwnControl)
{
   // The view goes in the middle of its double click, the filter in its
   // release; the clicks that follow, a key and a frame find nothing of them.
   openLines(Source);
   run("function View::onSetWatch(%this, %name) { note(\"watch\" SPC %name); %this.delete(); }");
   doubleClickAt(charPoint(2, 10));
   EXPECT_EQ(takeLog(), "watch $pref::Video::fullScreen;");
   EXPECT_EQ(view(), nullptr);

   run("new GuiFilterCtrl(Filter) { position = \"100 100\"; extent = \"124 100\";"
       "  command = \"note(released); Filter.delete();\"; };"
       "Screen.add(Filter);");
   moveTo(141, 150);
   press();
   moveTo(141, 120);
   release();
   EXPECT_EQ(takeLog(), "released;");
   EXPECT_EQ(find<GuiFilterCtrl>("Filter"), nullptr);

   for (const Point2I& point : {Point2I(20, 40), Point2I(141, 150)})
   {
      moveTo(point.x, point.y);
      press();
      release();
      press();
      release();
   }
   keyDown(KeyCode::Return);
   canvas()->preRenderWalk();
   EXPECT_EQ(takeLog(), "");
}
