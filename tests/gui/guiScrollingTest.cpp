// Scroll controls, cell grids, stacks and tick controls below the scripts: thumbs in their
// tracks for every size of child, bars without their pieces, input posted
// through a canvas without a window (held arrows and pages on the virtual
// clock, thumb drags, the wheel, keys), the grid's keys, clicks and drawing
// walk, and controls deleted inside the calls.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/iTickable.h"
#include "dgl/textureManager.h"
#include "game/demoGame.h"
#include "gui/containers/guiRolloutCtrl.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/containers/guiStackCtrl.h"
#include "gui/core/guiArrayCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiTickCtrl.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/controlPieces.h"
#include "gui/support/texturedSimTest.h"
#include "input/actionMap.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"
#include "support/inputEvents.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Kept outside the probe because the script creates the probe; SetUp empties it so entries do not
// carry over between tests.
std::vector<std::string> gWheelLog;
} // namespace

// A parent that writes down the wheel events that reach it.
class GuiWheelProbe : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiWheelProbe, GuiControl);

public:
   // Returning true reports the event as taken. The probe logs just what the scroll control inside
   // it passes on.
   bool onMouseWheelUp(const GuiEventInfo& event) override
   {
      gWheelLog.push_back("onMouseWheelUp");
      return true;
   }
   bool onMouseWheelDown(const GuiEventInfo& event) override
   {
      gWheelLog.push_back("onMouseWheelDown");
      return true;
   }
};
DEFINE_SCRIPT_CLASS(GuiWheelProbe);

// A grid that counts the cells it is asked to draw.
class GuiCountingGrid : public GuiArrayCtrl
{
   DECLARE_SCRIPT_CLASS(GuiCountingGrid, GuiArrayCtrl);

public:
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override
   {
      // Stored as row first, then column, so the set is ordered by rows; the test builds its
      // expected set in the same order.
      drawn.insert(std::make_pair(cell.y, cell.x));
      ++calls;
   }
   std::set<std::pair<S32, S32>> drawn;
   // The set swallows repeats, so this separate count is what shows a cell drawn twice.
   U32 calls = 0;
};
DEFINE_SCRIPT_CLASS(GuiCountingGrid);

// Counts the ticks and elapsed-time steps that reach it.
class GuiTickProbe : public GuiTickCtrl
{
   DECLARE_SCRIPT_CLASS(GuiTickProbe, GuiTickCtrl);

public:
   void processTick() override
   {
      // The count goes up inside tickEntry, so it records the ticks that the base class lets
      // through and not each call made to this method.
      tickEntry([&] { ++ticks; });
   }
   void advanceElapsed(F32 seconds) override
   {
      tickEntry([&] { ++steps; });
   }
   // Ticks are the fixed steps of time and steps the calls of advanceElapsed; 64 ms gives two
   // ticks but one step.
   U32 ticks = 0;
   U32 steps = 0;
};
DEFINE_SCRIPT_CLASS(GuiTickProbe);

namespace
{
::testing::Environment* const gGuiScrollingTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// A key press alone; no release follows it in these tests.
InputEvent key(U16 code)
{
   return inputEvent(InputDeviceType::Keyboard, InputObjectType::Key, code, InputAction::Make, 1.0f);
}

InputEvent scrollButton(U16 code, U8 action)
{
   return inputEvent(InputDeviceType::Mouse, InputObjectType::Button, code, action, action == InputAction::Make ? 1.0f : 0.0f);
}

// A positive value turns the wheel up and a negative one down.
InputEvent wheel(F32 value, U8 modifier = 0)
{
   return inputEvent(InputDeviceType::Mouse, InputObjectType::ZAxis, 0, InputAction::Move, value, modifier);
}

class ScrollingTest : public TexturedSimTest
{
protected:
   void SetUp() override
   {
      TexturedSimTest::SetUp();
      // Repeats and double clicks depend on this clock, so each test starts it afresh.
      Platform::resetVirtualTime();
      gWheelLog.clear();
      mGame = std::make_unique<DemoGame>();
      mGame->setRunning(true);
      ActionMap::createGlobal();
      // The pictures go in before the profiles that name them. Bars36Profile gets an array one
      // piece short of the 37 that BarsProfile has.
      install("gui/bars37", scrollBarPieceBands(37));
      install("gui/bars36", scrollBarPieceBands(36));
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new GuiControlProfile(BarsProfile) { modal = 1; bitmap = \"gui/bars37\"; };"
          "new GuiControlProfile(Bars36Profile) { modal = 1; bitmap = \"gui/bars36\"; };"
          "new GuiControlProfile(PlainProfile) { modal = 1; };"
          "new GuiControlProfile(FocusProfile) { modal = 1; canKeyFocus = 1; };");
      GuiCanvas* canvas = new GuiCanvas;
      // The name is what lets the scripts reach the canvas as Canvas in setContent.
      ASSERT_TRUE(canvas->addToSimulationWithName("Canvas"));
      mGame->services().setCanvas(canvas);
      mCanvas = canvas;
   }

   void TearDown() override
   {
      // A test may have deleted the canvas already, and the pointer then reads null. The canvas
      // goes before the game whose services refer to it.
      if (mCanvas.get())
         mCanvas->deleteSelf();
      mGame.reset();
      TexturedSimTest::TearDown();
   }

   static void install(const char* name, const std::vector<std::vector<Point2I>>& bands)
   {
      BitmapArrayPicture picture = makeBitmapArrayPicture(bands, ColorI(255, 0, 255));
      // release hands the bitmap over to the texture manager, so the picture no longer frees it on
      // leaving this method.
      TextureManager::installBitmap(name, picture.bitmap.release(), KeepBitmapTexture, false);
   }

   GuiCanvas* canvas() const { return mCanvas.getAs<GuiCanvas>(); }
   static void run(const std::string& script) { Con::evaluateText(script.c_str()); }

   template <class T = GuiControl>
   static T* find(const char* name)
   {
      // Null both for a name that is not there and for an object of another class; tests also use
      // it to see whether an object is gone.
      return dynamic_cast<T*>(Sim::lookupObject(name));
   }

   // The tree becomes the canvas's content (and wakes).
   void show(const std::string& script, const char* root)
   {
      run(script);
      run(std::string("Canvas.setContent(") + root + ");");
   }

   void post(const InputEvent& event)
   {
      // Posting merely queues the event. Processing it at once means that its effects can be
      // checked as soon as this returns.
      mGame->postInputEvent(event);
      mGame->processEvents();
   }

   void moveTo(S32 x, S32 y)
   {
      mGame->postMouseMotion(MouseMotionEvent{x, y, 0});
      mGame->processEvents();
   }

   void press() { post(scrollButton(KeyCode::MouseLeft, InputAction::Make)); }
   void release() { post(scrollButton(KeyCode::MouseLeft, InputAction::Break)); }
   // The virtual clock does not move during a click, so two calls in a row come at the same time
   // and can count as a double click unless a test advances the clock between them.
   void click(S32 x, S32 y)
   {
      moveTo(x, y);
      press();
      release();
   }

   // What a frame does before drawing: the pre-render walk, after the clock moved.
   void frameAfter(U32 ms)
   {
      // The clock moves before the walk, so a held arrow or page sees the new time within this
      // same frame.
      Platform::advanceVirtualTime(ms);
      canvas()->preRenderWalk();
   }

   std::unique_ptr<DemoGame> mGame;
   // A guarded pointer, as the simulation and not the fixture holds the canvas.
   SafeObjectPtr mCanvas;
};

// A scroll control at the canvas's corner with only the vertical bar: border
// 1, so the up arrow is (83, 1), the down arrow (83, h - 17) and the track
// between them; the child starts at the content's corner (offset 0).
std::string verticalScroll(const char* name, S32 height, S32 childHeight, const char* profile = "BarsProfile",
                           const char* childProfile = "GuiDefaultProfile")
{
   // The child's position 1 1 matches the border of 1, which makes the scroll offset start at 0.
   // The child is named after the control with Child added, so a test can find it by name.
   return std::string("new GuiScrollCtrl(") + name + ") { profile = " + profile + "; extent = \"100 " +
          std::to_string(height) + "\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";" +
          "  new GuiControl(" + name + "Child) { profile = " + childProfile + "; position = \"1 1\"; extent = \"50 " +
          std::to_string(childHeight) + "\"; }; };";
}

TEST_F(ScrollingTest, ThumbsKeepTheirSizeAndStayInsideTheirTracks)
{
   struct Case
   {
      const char* name;
      S32 height;
      S32 childHeight;
      bool constant;
      // May lie past the end; the scroll control limits it. For the 40-high case 400 becomes 400 -
      // 38 = 362.
      S32 scrollTo;
      // The track times the visible share: 166 * 198 / 396 = 83. The base size 8 is the lower
      // limit, but the track's own length still caps it, hence 6 in a 6-pixel track.
      S32 thumbSize;
      // The track's start plus the share of the free travel: at offset 99 it is 17 + (166 - 83) *
      // 99 / 198 = 58, rounded down.
      S32 thumbPos;
   };
   // Tracks run from 17 to height - 17; a 200-high control has 198 pixels
   // of content and a track of 166.
   const Case cases[] = {
      {"top", 200, 396, false, 0, 83, 17},
      {"middle", 200, 396, false, 99, 83, 58},
      {"bottom", 200, 396, false, 198, 83, 100},
      {"constant at the top", 200, 396, true, 0, 8, 17},
      {"constant at the bottom", 200, 396, true, 198, 8, 175},
      {"a long child gets the base thumb", 200, 100000, false, 50000, 8, 17 + 158 * 50000 / (100000 - 198)},
      {"track shorter than the base thumb", 40, 400, false, 400, 6, 17},
      {"ten million pixels at the bottom", 1000, 10000000, false, 10000000, 8, 17 + 966 - 8},
   };
   // The ten million case guards the arithmetic: 958 pixels of travel times an offset near
   // 9,999,002 is about 9.6 billion, more than 32 bits hold, so the product needs a wider type.
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      show(verticalScroll("S", test.height, test.childHeight), "S");
      GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
      // The thumb mode is set before scrolling, and both happen on a control already awake, so the
      // thumb has to be worked out anew each time.
      run(std::string("S.constantThumbHeight = ") + (test.constant ? "1" : "0") + "; S.setScrollPosition(0, " +
          std::to_string(test.scrollTo) + ");");
      EXPECT_EQ(16, scroll->getBarThickness());
      EXPECT_EQ(test.thumbSize, scroll->getVerticalThumbSize());
      EXPECT_EQ(test.thumbPos, scroll->getVerticalThumbPos());
      const RectI& track = scroll->getVerticalTrack();
      EXPECT_GE(scroll->getVerticalThumbPos(), track.point.y);
      EXPECT_LE(scroll->getVerticalThumbPos() + scroll->getVerticalThumbSize(), track.point.y + track.extent.y);
      // The next case uses the same name S, so this one has to go first.
      run("S.delete();");
   }
}

TEST_F(ScrollingTest, ArraysShortOfThePiecesWakeAndScrollOnPlainBars)
{
   // One profile has no bitmap at all and the other an array one piece short; both must give the
   // same plain bars, 16 pixels thick.
   for (const char* profile : {"PlainProfile", "Bars36Profile"})
   {
      SCOPED_TRACE(profile);
      show(verticalScroll("S", 200, 1000, profile), "S");
      GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
      ASSERT_NE(nullptr, scroll);
      EXPECT_TRUE(scroll->isAwake());
      EXPECT_EQ(16, scroll->getBarThickness());
      // A base thumb of 16 and a 166-pixel track.
      EXPECT_EQ(166, scroll->getVerticalTrack().extent.y);
      // 166 * 198 / 1000 is 32, above the base of 16, so the visible share decides here.
      EXPECT_EQ(std::max(16, 166 * 198 / 1000), scroll->getVerticalThumbSize());
      run("S.scrollToBottom();");
      EXPECT_EQ(1000 - 198, scroll->getScrollOffset().y);
      // At the bottom the thumb's end meets the track's end at 183.
      EXPECT_EQ(17 + 166, scroll->getVerticalThumbPos() + scroll->getVerticalThumbSize());
      // Drawing reads no piece that is not there.
      scroll->renderControl(Point2I(0, 0), RectI(0, 0, 100, 200));
      // The down arrow starts at (83, 183), so this press holds it, and the second drawing runs
      // through the pressed look as well.
      moveTo(90, 190);
      press();
      scroll->renderControl(Point2I(0, 0), RectI(0, 0, 100, 200));
      release();
      run("S.delete();");
   }
}

TEST_F(ScrollingTest, HeldArrowsAndPagesRepeatOnTheVirtualClock)
{
   show(verticalScroll("S", 200, 2000), "S");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
   struct Step
   {
      U32 advanceMs;
      S32 offset;
   };
   // The down arrow: one row (30) at once, the next after more than 520 ms,
   // then at each frame more than 20 ms after the last step.
   moveTo(90, 190);
   press();
   EXPECT_EQ(30, scroll->getScrollOffset().y);
   // Waiting exactly 520 ms is not enough; the one after is. Later delays count from the last
   // step: 5 and 16 ms add up to 21, more than 20, so that frame scrolls although neither wait
   // would do alone.
   for (const Step& step : {Step{520, 30}, Step{1, 60}, Step{20, 60}, Step{1, 90}, Step{5, 90}, Step{16, 120}})
   {
      frameAfter(step.advanceMs);
      EXPECT_EQ(step.offset, scroll->getScrollOffset().y) << "after " << step.advanceMs << " ms more";
   }
   // Dragged off the arrow the repeat pauses; back on it, it resumes.
   moveTo(40, 100);
   // 100 ms would be enough for a step, but the pointer is off the arrow, so the offset stays.
   frameAfter(100);
   EXPECT_EQ(120, scroll->getScrollOffset().y);
   moveTo(90, 190);
   // No time passes here. The 100 ms spent off the arrow already exceed the 20 ms delay, so the
   // first frame back on it scrolls at once.
   frameAfter(0);
   EXPECT_EQ(150, scroll->getScrollOffset().y);
   release();
   // After the release even a long wait brings no more steps.
   frameAfter(1000);
   EXPECT_EQ(150, scroll->getScrollOffset().y);

   // The track below the thumb: a page (198 - 30) at once, the next after
   // more than 700 ms, then every 200.
   moveTo(90, 150);
   // At offset 150 the 16-pixel thumb covers about y 29 to 45, so y 150 is track below it. At
   // offset 654 it has reached only about 71 to 87, so the pointer stays below the thumb for the
   // whole sequence.
   press();
   EXPECT_EQ(150 + 168, scroll->getScrollOffset().y);
   for (const Step& step : {Step{700, 318}, Step{1, 486}, Step{200, 486}, Step{1, 654}})
   {
      frameAfter(step.advanceMs);
      EXPECT_EQ(step.offset, scroll->getScrollOffset().y) << "after " << step.advanceMs << " ms more";
   }
   release();
}

TEST_F(ScrollingTest, ADraggedThumbFollowsTheMouseAndSnapsBackFarFromItsTrack)
{
   show(verticalScroll("S", 200, 2000), "S");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
   const S32 thumb = scroll->getVerticalThumbSize();
   // 166 * 198 / 2000 is 16; the numbers below build on this size.
   ASSERT_EQ(16, thumb);
   // Grabbed 3 pixels below the thumb's top (17).
   moveTo(90, 20);
   press();
   // Grabbing the thumb must not shift it: the 3 pixels between its top and the pointer are kept
   // for the whole drag.
   EXPECT_EQ(0, scroll->getScrollOffset().y);
   moveTo(90, 95);
   // The thumb's top goes to 95 - 3 = 92, which is 75 of its 150 pixels of travel, so the offset
   // is half of 1802, or 901.
   const S32 following = (2000 - 198) * (95 - 3 - 17) / (166 - thumb);
   EXPECT_EQ(following, scroll->getScrollOffset().y);
   // The track is x 83..98: 130 pixels beyond it is still near, 131 is not.
   moveTo(98 + 131, 95);
   // Too far to the side, the offset returns to where the drag began.
   EXPECT_EQ(0, scroll->getScrollOffset().y);
   // The drag itself has not ended: one pixel nearer, the content follows the mouse again without
   // a new press.
   moveTo(98 + 130, 95);
   EXPECT_EQ(following, scroll->getScrollOffset().y);
   release();

   // A thumb that fills its track (6 pixels, 40-high control) stays put.
   run("S.delete();");
   show(verticalScroll("F", 40, 400), "F");
   GuiScrollCtrl* filled = find<GuiScrollCtrl>("F");
   // Thumb and track are both 6 pixels, so the travel is 0, and turning a mouse position into an
   // offset would divide by zero.
   ASSERT_EQ(filled->getVerticalTrack().extent.y, filled->getVerticalThumbSize());
   moveTo(90, 19);
   press();
   moveTo(90, 22);
   moveTo(90, 60);
   EXPECT_EQ(0, filled->getScrollOffset().y);
   release();
}

TEST_F(ScrollingTest, TheWheelStepsPagesWithCtrlAndGivesTheEdgesToTheParent)
{
   show("new GuiWheelProbe(Parent) { extent = \"300 300\"; " + verticalScroll("S", 200, 2000) + " };", "Parent");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
   moveTo(40, 40);
   // Already at the top, the control cannot scroll up, so the event goes on to the parent.
   post(wheel(120.0f));
   EXPECT_EQ(std::vector<std::string>{"onMouseWheelUp"}, gWheelLog);
   gWheelLog.clear();
   post(wheel(-120.0f));
   EXPECT_EQ(30, scroll->getScrollOffset().y);
   // Either Ctrl key makes the step a page: 198 - 30 = 168 pixels, which keeps one row of the old
   // view visible.
   post(wheel(-120.0f, InputModifier::RightControl));
   EXPECT_EQ(30 + 168, scroll->getScrollOffset().y);
   post(wheel(120.0f, InputModifier::LeftControl));
   EXPECT_EQ(30, scroll->getScrollOffset().y);
   // Wheel events that did scroll are taken by the control and do not reach the parent.
   EXPECT_TRUE(gWheelLog.empty());
   run("S.scrollToBottom();");
   post(wheel(-120.0f));
   EXPECT_EQ(std::vector<std::string>{"onMouseWheelDown"}, gWheelLog);
}

TEST_F(ScrollingTest, CursorAndPageKeysScrollOnlyWhileTheControlWillRespond)
{
   struct Case
   {
      U16 key;
      S32 offset;
   };
   // The offsets build on each other, as the keys go to one control in turn: a page to 168, a row
   // to 198, a row back to 168, then a page back to 0. Right changes nothing vertically.
   const Case cases[] = {{KeyCode::PageDown, 168}, {KeyCode::Down, 198}, {KeyCode::Up, 168},
                         {KeyCode::PageUp, 0},     {KeyCode::Right, 0},   {KeyCode::Home, 0}};
   for (bool responds : {true, false})
   {
      SCOPED_TRACE(responds ? "willFirstRespond" : "not willFirstRespond");
      show(verticalScroll("S", 200, 2000, "BarsProfile", "FocusProfile"), "S");
      // The child has the key focus, not the scroll control, so the keys have to reach the scroll
      // control by way of the child.
      run(std::string("S.willFirstRespond = ") + (responds ? "1" : "0") + "; SChild.makeFirstResponder(1);");
      GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
      ASSERT_EQ(find("SChild"), canvas()->getFirstResponder());
      for (const Case& test : cases)
      {
         post(key(test.key));
         EXPECT_EQ(responds ? test.offset : 0, scroll->getScrollOffset().y) << "key " << test.key;
      }
      run("S.delete();");
   }
}

// A 5 x 30 grid of 80 x 30 cells in a 200 x 200 scroll control, focused.
class GridTest : public ScrollingTest
{
protected:
   void SetUp() override
   {
      ScrollingTest::SetUp();
      // The grid's extent of 400 x 900 is what makes 5 columns and 30 rows of 80 x 30 cells.
      // onSelect appends to $selected, so both the number of calls and their order can be checked.
      show("new GuiScrollCtrl(S) { profile = BarsProfile; extent = \"200 200\"; hScrollBar = \"alwaysOff\";"
           "  vScrollBar = \"alwaysOn\";"
           "  new GuiArrayCtrl(G) { profile = FocusProfile; position = \"1 1\"; extent = \"400 900\"; altCommand = \"$alt++;\"; }; };"
           "function G::onSelect(%this, %column, %row) { $selected = $selected @ %column @ \",\" @ %row @ \" \"; }"
           "function G::onRightMouseDown(%this, %column, %row, %point) { $right = %column @ \"|\" @ %row @ \"|\" @ %point; }"
           "$alt = 0;",
           "S");
      run("G.makeFirstResponder(1);");
      mGrid = find<GuiArrayCtrl>("G");
      ASSERT_NE(nullptr, mGrid);
      ASSERT_EQ(mGrid, canvas()->getFirstResponder());
   }

   static std::string takeSelected()
   {
      // Reads and then empties the variable, so each call returns just what was raised since the
      // one before.
      std::string selected = Con::readVariable("$selected");
      Con::writeVariable("$selected", "");
      return selected;
   }

   GuiArrayCtrl* mGrid = nullptr;
};

TEST_F(GridTest, KeysMoveTheSelectionInsideTheGridAndKeepItInView)
{
   struct Case
   {
      const char* name;
      Point2I from;
      U16 key;
      Point2I to;
      // A key that cannot move the selection further, such as Down on the last row, still raises
      // onSelect for the same cell.
      const char* raised;
   };
   const Point2I none(-1, -1);
   const Case cases[] = {
      {"End", none, KeyCode::End, Point2I(0, 29), "0,29 "},
      {"Home", Point2I(3, 12), KeyCode::Home, Point2I(0, 0), "0,0 "},
      {"Down without a selection", none, KeyCode::Down, Point2I(0, 0), "0,0 "},
      {"Right without a selection", none, KeyCode::Right, Point2I(0, 0), "0,0 "},
      {"Down on the last row", Point2I(2, 29), KeyCode::Down, Point2I(2, 29), "2,29 "},
      {"Left on column 0", Point2I(0, 4), KeyCode::Left, Point2I(0, 4), "0,4 "},
      {"Right on the last column", Point2I(4, 4), KeyCode::Right, Point2I(4, 4), "4,4 "},
      {"Page Down by 200 / 30 - 1", Point2I(1, 0), KeyCode::PageDown, Point2I(1, 5), "1,5 "},
      {"Page Down near the end", Point2I(1, 27), KeyCode::PageDown, Point2I(1, 29), "1,29 "},
      {"Page Up near the top", Point2I(1, 3), KeyCode::PageUp, Point2I(1, 0), "1,0 "},
   };
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      // Starting from (-1, -1) means no selection. Setting the start can raise onSelect itself, so
      // that entry is dropped before the key is posted.
      mGrid->selectCell(test.from.x, test.from.y);
      takeSelected();
      post(key(test.key));
      EXPECT_EQ(test.to, mGrid->getSelectedCell());
      EXPECT_EQ(test.raised, takeSelected());
      // The selected row lies inside the content area.
      const S32 top = test.to.y * 30 - scroll->getScrollOffset().y;
      // The row's top and bottom must both lie within the 198 pixels of content, so a row that
      // shows in part fails.
      EXPECT_GE(top, 0);
      EXPECT_LE(top + 30, scroll->getContentExtent().y);
   }

   // Outside the grid: no selection and nothing raised.
   EXPECT_FALSE(mGrid->selectCell(7, 0));
   EXPECT_EQ(Point2I(-1, -1), mGrid->getSelectedCell());
   EXPECT_EQ("", takeSelected());

   // A grid without rows takes the keys and selects nothing.
   mGrid->setGridSize(5, 0);
   post(key(KeyCode::Down));
   post(key(KeyCode::End));
   EXPECT_EQ(Point2I(-1, -1), mGrid->getSelectedCell());
   EXPECT_EQ("", takeSelected());
}

TEST_F(GridTest, DoubleClicksOnTheSelectedCellRunTheAltCommandAndRightPressesReport)
{
   // Cell (0, 0) covers canvas x 1..80 and y 1..30.
   click(40, 15);
   // No virtual time has passed, so this is a double click on the selected cell. Both clicks raise
   // onSelect, but altCommand runs once.
   click(40, 15);
   EXPECT_EQ(Point2I(0, 0), mGrid->getSelectedCell());
   EXPECT_EQ("0,0 0,0 ", takeSelected());
   EXPECT_STREQ("1", Con::readVariable("$alt"));

   // A double click whose second press lands on the next cell.
   Platform::advanceVirtualTime(1000);
   // The grid starts at (1, 1): this press is in column 77 / 80 = 0 and the next in column 81 / 80
   // = 1, both in row 44 / 30 = 1. They are 4 pixels apart but on different cells, so altCommand
   // must not run again.
   click(78, 45);
   click(82, 45);
   EXPECT_EQ(Point2I(1, 1), mGrid->getSelectedCell());
   EXPECT_STREQ("1", Con::readVariable("$alt"));

   moveTo(100, 80);
   post(scrollButton(KeyCode::MouseRight, InputAction::Make));
   post(scrollButton(KeyCode::MouseRight, InputAction::Break));
   // The column and row come from grid coordinates, 99 / 80 = 1 and 79 / 30 = 2, while the point
   // reported stays in canvas coordinates. The right press leaves the selection alone.
   EXPECT_STREQ("1|2|100 80", Con::readVariable("$right"));
   EXPECT_EQ(Point2I(1, 1), mGrid->getSelectedCell());
   EXPECT_EQ(Point2I(1, 2), mGrid->getMouseOverCell());
}

TEST_F(GridTest, CellsWithoutHeightTakeKeysAndMouseMovesWithoutHarm)
{
   // A cell size of 0 would be a divisor of zero when the page length is worked out and when a
   // mouse point is turned into a cell.
   mGrid->setCellSize(Point2I(0, 0));
   mGrid->setGridSize(5, 30);
   for (U16 code : {KeyCode::Down, KeyCode::PageDown, KeyCode::PageUp, KeyCode::End})
      post(key(code));
   EXPECT_EQ(Point2I(0, 29), mGrid->getSelectedCell());
   moveTo(50, 50);
   moveTo(60, 70);
   click(60, 70);
   // Nothing is compared from here on; what counts is that the moves, the click and the drawing
   // return.
   mGrid->renderControl(mGrid->toGlobalCoords(Point2I(0, 0)), RectI(0, 0, 200, 200));
}

TEST_F(GridTest, AGridDeletedByItsOnSelectLeavesTheEventQuietly)
{
   // The grid is deleted while its own key handling is still running, so the code after the
   // callback must not touch it.
   run("function G::onSelect(%this, %column, %row) { %this.delete(); }");
   post(key(KeyCode::Down));
   EXPECT_STREQ("0", Con::evaluateText("return isObject(G);"));
   // The canvas must let go of the deleted grid, or the next key would go to a dead control. The
   // frame and the click after this check the same for the walk and the mouse.
   EXPECT_EQ(nullptr, canvas()->getFirstResponder());
   frameAfter(16);
   click(40, 15);
}

TEST_F(ScrollingTest, TheGridDrawsExactlyTheCellsInViewAtTheEndOfAHugeList)
{
   show("new GuiScrollCtrl(S) { profile = BarsProfile; extent = \"400 600\"; hScrollBar = \"alwaysOff\";"
        "  vScrollBar = \"alwaysOn\"; new GuiCountingGrid(G) { profile = FocusProfile; }; };",
        "S");
   GuiCountingGrid* grid = find<GuiCountingGrid>("G");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("S");
   grid->setCellSize(Point2I(80, 20));
   grid->setGridSize(5, 100000);
   // The three offsets are the top, a place 7 pixels into row 61728 so that rows are cut at the
   // edges, and a value past the end of the 2,000,000 pixel list.
   for (S32 scrollTo : {0, 1234567, 2000000})
   {
      SCOPED_TRACE(scrollTo);
      scroll->moveContentTo(0, scrollTo);
      grid->drawn.clear();
      grid->calls = 0;
      const RectI update(0, 0, 400, 600);
      scroll->renderControl(Point2I(0, 0), update);

      // Every cell of the whole grid that the drawn region meets.
      const Point2I origin = grid->getPosition();
      // What can be seen of the grid is its rectangle cut to the content area. The fifth column is
      // cut by the bar but still counts as in view.
      RectI region(scroll->getContentPosition(), scroll->getContentExtent());
      ASSERT_TRUE(region.intersectWith(RectI(origin, grid->getExtent())));
      // Built by testing every cell against the region, independent of how the grid picks its
      // cells.
      std::set<std::pair<S32, S32>> expected;
      for (S32 row = 0; row < 100000; ++row)
         for (S32 column = 0; column < 5; ++column)
         {
            RectI cell(origin.x + column * 80, origin.y + row * 20, 80, 20);
            // intersectWith also cuts the cell down to the shared part; that does no harm, as cell
            // is made anew for each turn.
            if (cell.intersectWith(region))
               expected.insert(std::make_pair(row, column));
         }
      EXPECT_EQ(expected, grid->drawn);
      // Equal sets could still hide a cell drawn twice; equal counts rule that out.
      EXPECT_EQ(expected.size(), grid->calls);
   }
}

TEST_F(ScrollingTest, TickControlsTakeTicksOnlyWhileRegistered)
{
   // Time left over from earlier steps would shift the tick counts, so it is cleared first.
   ITickable::resetTickState();
   // Constructed but not added to the simulation, the control must get neither ticks nor elapsed
   // steps.
   std::unique_ptr<GuiTickProbe> building = std::make_unique<GuiTickProbe>();
   ITickable::stepAll(64);
   EXPECT_EQ(0u, building->ticks);
   EXPECT_EQ(0u, building->steps);
   EXPECT_FALSE(building->getProcessTicks());
   building.reset();

   GuiTickProbe* probe = make<GuiTickProbe>("Probe");
   ITickable::stepAll(64);
   EXPECT_EQ(2u, probe->ticks);
   EXPECT_EQ(1u, probe->steps);
   // This stops the fixed ticks alone; the elapsed-time steps go on, so steps rises to 2 while
   // ticks stays.
   run("Probe.setProcessTicks(false);");
   ITickable::stepAll(64);
   EXPECT_EQ(2u, probe->ticks);
   EXPECT_EQ(2u, probe->steps);
   run("Probe.setProcessTicks();");
   {
      // Deleted and waiting to be freed: no more steps.
      DeferredDestructionScope scope;
      probe->deleteSelf();
      ITickable::stepAll(64);
      EXPECT_EQ(2u, probe->ticks);
      EXPECT_EQ(2u, probe->steps);
   }
}

TEST_F(ScrollingTest, AClickOnTheHeaderTogglesTheRolloutOverThreeTicks)
{
   show("new GuiControl(Root) { extent = \"320 320\";"
        "  new GuiRolloutCtrl(R) { profile = PlainProfile; new GuiControl() { extent = \"50 30\"; }; }; };",
        "Root");
   GuiRolloutCtrl* rollout = find<GuiRolloutCtrl>("R");
   ASSERT_EQ(Point2I(200, 54), rollout->getExtent());
   ITickable::resetTickState();
   // Below the header nothing happens; on it the rollout closes.
   click(10, 30);
   // 96 ms is three ticks of 32, enough for a whole toggle, so an unwanted one would show in the
   // height.
   ITickable::stepAll(96);
   EXPECT_EQ(54, rollout->getExtent().y);
   click(10, 10);
   // The header takes the mouse on the press and must give it back on the release, or later clicks
   // would still go to it.
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
   std::vector<S32> heights;
   for (int tick = 0; tick < 3; ++tick)
   {
      ITickable::stepAll(32);
      heights.push_back(rollout->getExtent().y);
   }
   // Closing covers 54 - 20 = 34 pixels in two steps of 17. The third tick leaves the height at 20
   // and ends the movement, after which the rollout no longer counts as expanded.
   EXPECT_EQ((std::vector<S32>{37, 20, 20}), heights);
   EXPECT_FALSE(rollout->isExpanded());
   click(10, 10);
   ITickable::stepAll(96);
   EXPECT_TRUE(rollout->isExpanded());
   EXPECT_EQ(54, rollout->getExtent().y);

   // With ClickCollapse off, the same header click leaves the rollout open.
   run("R.ClickCollapse = 0;");
   click(10, 10);
   ITickable::stepAll(96);
   EXPECT_TRUE(rollout->isExpanded());
}

TEST_F(ScrollingTest, ASuspendedStackLeavesNewChildrenUntilUpdateStack)
{
   run("new GuiStackControl(St) { extent = \"50 50\"; Padding = 1; };");
   GuiStackControl* stack = find<GuiStackControl>("St");
   stack->suspendUpdates(true);
   // While updates are suspended, B keeps its own position and its width of 10, overlapping A.
   run("St.add(new GuiControl(A) { extent = \"10 10\"; });"
       "St.add(new GuiControl(B) { extent = \"10 20\"; });");
   EXPECT_EQ(Point2I(0, 0), find("B")->getPosition());
   EXPECT_EQ(Point2I(10, 20), find("B")->getExtent());
   stack->suspendUpdates(false);
   // Now the children take the stack's width of 50, and B goes to 10 + 1 = 11, below A and the
   // padding. The stack's height is 10 + 1 + 20 + 1 = 32, so the padding also follows the last
   // child.
   stack->updateStack();
   EXPECT_EQ(Point2I(0, 11), find("B")->getPosition());
   EXPECT_EQ(Point2I(50, 20), find("B")->getExtent());
   EXPECT_EQ(Point2I(50, 32), stack->getExtent());
}
} // namespace
