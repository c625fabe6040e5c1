// Windows, frame sets, tab books, panes, forms and drag and drop under input
// posted through a canvas without a window: minimizing into slots, maximizing
// and restoring, drags and grab zones clamped to the parent, the title-bar
// buttons, Tab and Ctrl+Tab, the resize cursors, divider drags, tab clicks,
// header clicks and drags, the drag-and-drop callbacks, and controls deleted
// inside the calls.
#include "dgl/textureManager.h"
#include "gui/containers/guiArrayCtrls.h"
#include "gui/containers/guiFrameSetCtrl.h"
#include "gui/containers/guiPaneCtrl.h"
#include "gui/containers/guiTabBookCtrl.h"
#include "gui/containers/guiWindowCtrl.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/containerPieces.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/displayConnection.h"
#include "platform/keyCodes.h"
#include "platform/platformWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Writes the bounds as "x y width height", the order in which window() takes them, so one string
// comparison covers all four numbers and a failure prints them. The position is relative to the
// parent: T1 inside Tiny, itself at 300 0, reads "0 0 80 100".
std::string rect(GuiControl* control)
{
   const RectI bounds = control->getBounds();
   return std::to_string(bounds.point.x) + " " + std::to_string(bounds.point.y) + " " +
          std::to_string(bounds.extent.x) + " " + std::to_string(bounds.extent.y);
}

class ContainersInputTest : public WindowlessCanvasTest
{
protected:
   // The bitmaps are installed before the script creates the profiles that name them. The two
   // pictures differ by one piece: 23 pieces let a window wake, while 22 are one short, which
   // AWindowWithoutAllItsPiecesFailsToWake depends on.
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      install("gui/window23", windowPieceBands(23));
      install("gui/window22", windowPieceBands(22));
      // logged() trims after joining, so the first entry has no leading space and two calls read
      // "leave leave". PassiveProfile has modal = 0 so that the mouse passes through a control
      // using it.
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(WindowProfile) { modal = 1; bitmap = \"gui/window23\"; };"
          "new GuiControlProfile(CentredWindowProfile) { modal = 1; justify = \"center\"; textOffset = \"2 2\";"
          "  bitmap = \"gui/window23\"; };"
          "new GuiControlProfile(ShortWindowProfile) { modal = 1; bitmap = \"gui/window22\"; };"
          "new GuiControlProfile(PassiveProfile) { modal = 0; };"
          "new GuiControlProfile(FocusProfile) { modal = 1; tab = 1; canKeyFocus = 1; };"
          "$log = \"\";"
          "function logged(%what) { $log = trim($log SPC %what); }");
   }

   static void install(const char* name, const std::vector<std::vector<Point2I>>& bands)
   {
      BitmapArrayPicture picture = makeBitmapArrayPicture(bands, ColorI(255, 0, 255));
      // release() gives up the picture's ownership of the bitmap, so the pointer must go straight
      // to the texture manager; dropping it here would leak it.
      TextureManager::installBitmap(name, picture.bitmap.release(), KeepBitmapTexture, false);
   }

   // Reads and empties the script log in one go, so each expectation sees what was logged since
   // the last call. A bare call throws away what the set-up logged.
   static std::string takeLog()
   {
      const std::string log = eval("$log");
      run("$log = \"\";");
      return log;
   }

   // An 800 x 600 content holding the script's controls.
   void show(const std::string& children)
   {
      // The canvas gets its size before the content is set. Desk has the same 800 x 600 extent,
      // which the clamping numbers in the tests are worked out from, such as 800 - 200 = 600.
      canvas()->resize(Point2I(0, 0), Point2I(800, 600));
      run("new GuiControl(Desk) { extent = \"800 600\"; " + children + " };"
          "Canvas.setContent(Desk);");
   }

   void click(S32 x, S32 y)
   {
      // press() and release() take no position, so the cursor has to be moved first; they act
      // wherever the last move left it.
      moveTo(x, y);
      press();
      release();
   }

   // The way from start to end is a single motion event, so a control sees one drag step with the
   // whole offset. Between the press and the release nothing else happens, which keeps the
   // expected positions simple sums.
   void drag(S32 fromX, S32 fromY, S32 toX, S32 toY)
   {
      moveTo(fromX, fromY);
      press();
      moveTo(toX, toY);
      release();
   }

   // Clicks the middle of a window's button.
   void clickButton(GuiWindowCtrl* window, const RectI& button)
   {
      // The button's rectangle is relative to the window and the window's position to its parent,
      // so this sum is a canvas point while the parent lies at the canvas origin. Windows in other
      // parents need the parent's offset added, as T1 does. Adding 8 reaches the middle of a 16
      // pixel button.
      const Point2I at = window->getPosition() + button.point + Point2I(8, 8);
      click(at.x, at.y);
   }

   // Builds the script for one window. The fields text comes after the profile, position and
   // extent, so it can hold child controls or override the profile with a later assignment.
   static std::string window(const char* name, const char* bounds, const std::string& fields = "")
   {
      const std::string text(bounds);
      // Finds the second space, which parts the position from the extent: in "10 10 200 150" it is
      // at index 5, giving "10 10" and "200 150". The bounds must therefore be four numbers with
      // single spaces between them.
      const size_t split = text.find(' ', text.find(' ') + 1);
      return std::string("new GuiWindowCtrl(") + name + ") { profile = WindowProfile; position = \"" +
             text.substr(0, split) + "\"; extent = \"" + text.substr(split + 1) + "\"; " + fields + " };";
   }
};
} // namespace

TEST_F(ContainersInputTest, MinimizedWindowsTakeTheFirstFreeSlotAlongTheParentsBottom)
{
   show(window("W1", "10 10 200 150") + window("W2", "220 10 200 150") + window("W3", "430 10 200 150") +
        window("W4", "10 200 200 150"));
   GuiWindowCtrl* w[4] = {find<GuiWindowCtrl>("W1"), find<GuiWindowCtrl>("W2"), find<GuiWindowCtrl>("W3"),
                          find<GuiWindowCtrl>("W4")};
   // A minimized window is as high as its title bar, 20 here. With a row step of 20 + 2 and a
   // margin of 2 at the bottom, the first row starts at 600 - 22 - 2 = 576.
   const S32 title = w[0]->getTitleHeight();
   ASSERT_EQ(16 + 4, title);
   const S32 row0 = 600 - (title + 2) - 2;
   for (int i = 0; i < 3; ++i)
      clickButton(w[i], w[i]->minimizeButton());
   // Slots are 98 wide and start 100 apart after a margin of 2, so slot i lies at x = 2 + 100 * i.
   // The windows are minimized in order and take slots 0, 1 and 2.
   EXPECT_EQ("2 " + std::to_string(row0) + " 98 20", rect(w[0]));
   EXPECT_EQ("102 " + std::to_string(row0) + " 98 20", rect(w[1]));
   EXPECT_EQ("202 " + std::to_string(row0) + " 98 20", rect(w[2]));

   // Restoring the middle one frees its slot for the next.
   clickButton(w[1], w[1]->minimizeButton());
   // The minimize button of a minimized window restores it. Its rectangle is asked for again
   // before each click, because the button moves with the window's width.
   EXPECT_EQ("220 10 200 150", rect(w[1]));
   clickButton(w[3], w[3]->minimizeButton());
   // W4 lands in slot 1 at x 102 although slot 3 is free too: the search runs from the left and
   // stops at the first gap, here the one W2 left.
   EXPECT_EQ("102 " + std::to_string(row0) + " 98 20", rect(w[3]));
   // A minimized window is hit as a whole.
   EXPECT_EQ(w[3], w[3]->findHitControl(Point2I(50, 10)));
}

// Covers the two ways a parent can be too narrow. At 250 wide a row holds two slots, since a third
// would end at 202 + 98 = 300. At 90 wide not even the first slot fits, as it would end at 2 + 98
// = 100.
TEST_F(ContainersInputTest, NarrowParentsStackSlotsUpwardOrRefuseToMinimize)
{
   show("new GuiControl(Narrow) { extent = \"250 600\";" + window("N1", "0 0 100 100") +
        window("N2", "100 0 100 100") + window("N3", "0 200 100 100") + "};"
        "new GuiControl(Tiny) { position = \"300 0\"; extent = \"90 600\";" + window("T1", "0 0 80 100") + "};");
   GuiWindowCtrl* n[3] = {find<GuiWindowCtrl>("N1"), find<GuiWindowCtrl>("N2"), find<GuiWindowCtrl>("N3")};
   for (GuiWindowCtrl* each : n)
      clickButton(each, each->minimizeButton());
   EXPECT_EQ("2 576 98 20", rect(n[0]));
   EXPECT_EQ("102 576 98 20", rect(n[1]));
   // The third window starts a second row one step higher, at 576 - 22 = 554, and again from x =
   // 2.
   EXPECT_EQ("2 554 98 20", rect(n[2]));

   GuiWindowCtrl* tiny = find<GuiWindowCtrl>("T1");
   // clickButton would miss here, because T1's position is relative to Tiny. Tiny's own offset of
   // 300 0 is added by hand to get a canvas point.
   const Point2I at = Point2I(300, 0) + tiny->minimizeButton().point + Point2I(8, 8);
   click(at.x, at.y);
   // With no slot to go to the click leaves the window as it was, neither flagged as minimized nor
   // moved.
   EXPECT_FALSE(tiny->isMinimized());
   EXPECT_EQ("0 0 80 100", rect(tiny));
}

TEST_F(ContainersInputTest, MaximizingFillsTheParentAndEveryRestoreReturnsTheFirstBounds)
{
   show(window("W", "50 60 200 150"));
   GuiWindowCtrl* w = find<GuiWindowCtrl>("W");
   // The button's rectangle is fetched anew for every click, since it sits at the right edge: x
   // 166 in the 200 wide window, but 766 once the window is 800 wide.
   clickButton(w, w->maximizeButton());
   EXPECT_EQ("0 0 800 600", rect(w));
   clickButton(w, w->maximizeButton());
   EXPECT_EQ("50 60 200 150", rect(w));

   // Minimized from maximized, then restored: the bounds from before maximizing.
   clickButton(w, w->maximizeButton());
   clickButton(w, w->minimizeButton());
   // The two states exclude each other: minimizing a maximized window clears the maximized flag.
   // The bounds kept for restoring must not be overwritten with the maximized ones at this step,
   // or the restore below would give 0 0 800 600.
   EXPECT_TRUE(w->isMinimized());
   EXPECT_FALSE(w->isMaximized());
   clickButton(w, w->minimizeButton());
   EXPECT_EQ("50 60 200 150", rect(w));

   // A release away from the pressed button does nothing.
   const Point2I button = w->getPosition() + w->maximizeButton().point + Point2I(8, 8);
   // The press lands on the button, but the release is 60 pixels lower, well outside its 16
   // pixels, so the window must not maximize.
   drag(button.x, button.y, button.x, button.y + 60);
   EXPECT_EQ("50 60 200 150", rect(w));
}

TEST_F(ContainersInputTest, DragsAndGrabZonesStayInsideTheParent)
{
   show(window("Big", "0 0 900 100") + window("W", "100 200 200 150"));
   GuiWindowCtrl* big = find<GuiWindowCtrl>("Big");
   // Big is wider than its parent, 900 against 800, so there is no room to move along x and it
   // stays at 0. Along y the drag's 30 pixels apply in full.
   drag(10, 10, 60, 40);
   EXPECT_EQ("0 30 900 100", rect(big));
   // Grabbed 10 pixels below its top at y 30, the window would go to 5 - 10 = -5 and is held at 0.
   drag(10, 40, 300, 5);
   EXPECT_EQ("0 0 900 100", rect(big));

   GuiWindowCtrl* w = find<GuiWindowCtrl>("W");
   // The grab point is 50 5 inside the window, so the drag asks for 850 895. The far limits are
   // the parent's extent less the window's: 800 - 200 = 600 and 600 - 150 = 450.
   drag(150, 205, 900, 900);
   EXPECT_EQ("600 450 200 150", rect(w));
   // The bottom-right corner (zones of 10) grows to the parent, shrinks to minExtent.
   w->resize(Point2I(100, 200), Point2I(200, 150));
   // The point 295 345 is 5 pixels inside the right and bottom edges at 300 and 350, so both grab
   // zones apply. The size is limited to the parent's extent of 800 x 600, while the position
   // stays at 100 200.
   drag(295, 345, 2000, 2000);
   EXPECT_EQ("100 200 800 600", rect(w));
   w->resize(Point2I(100, 200), Point2I(200, 150));
   // Dragging past the top-left corner must not turn the size negative or move the window: it
   // stops at the minimum extent, which is read from the window instead of being written down
   // here.
   drag(295, 345, 0, 0);
   EXPECT_EQ("100 200 " + std::to_string(w->getMinExtent().x) + " " + std::to_string(w->getMinExtent().y), rect(w));
}

// The buttons are 18 pixels apart, counted from the side away from the title. From the right they
// are close 184, maximize 166 and minimize 148; from the left close 2, minimize 20 and maximize
// 38. So close is outermost on both sides and minimize and maximize trade places.
TEST_F(ContainersInputTest, ButtonsSitRightForLeftJustifiedProfilesAndLeftOtherwise)
{
   show(window("L", "0 0 200 150") + window("C", "0 200 200 150", "profile = CentredWindowProfile;"));
   GuiWindowCtrl* left = find<GuiWindowCtrl>("L");
   EXPECT_EQ(200 - 16, left->closeButton().point.x);
   EXPECT_EQ(200 - 16 - 18, left->maximizeButton().point.x);
   EXPECT_EQ(200 - 16 - 36, left->minimizeButton().point.x);
   GuiWindowCtrl* centred = find<GuiWindowCtrl>("C");
   EXPECT_EQ(2, centred->closeButton().point.x);
   EXPECT_EQ(2 + 18, centred->minimizeButton().point.x);
   EXPECT_EQ(2 + 36, centred->maximizeButton().point.x);
   EXPECT_EQ(2, centred->closeButton().point.y);
}

TEST_F(ContainersInputTest, TheCloseCommandRunsOnReleaseAndMayDeleteItsWindow)
{
   show(window("W", "0 0 200 150", "closeCommand = \"logged(close); W.delete();\";"));
   GuiWindowCtrl* w = find<GuiWindowCtrl>("W");
   // The window is at 0 0, so the button's point is already a canvas point. It is worked out
   // before the press because the window no longer exists after the release.
   const Point2I button = w->closeButton().point + Point2I(8, 8);
   moveTo(button.x, button.y);
   press();
   // The press alone must not run the command; it waits for a release on the same button.
   EXPECT_EQ("", takeLog());
   release();
   EXPECT_EQ("close", takeLog());
   // From here on w points at a deleted window and must not be used. The click and the frame walk
   // that follow go where the window was, so a reference the canvas had kept would be used there.
   EXPECT_EQ("0", eval("isObject(W)"));
   // The next events and frame run on.
   click(10, 10);
   canvas()->preRenderWalk();
}

TEST_F(ContainersInputTest, AWindowWithoutAllItsPiecesFailsToWake)
{
   // The short profile overrides the one window() writes. The wake fails while the content is
   // being set, and the window is deleted and taken out of Desk, not left there asleep.
   show(window("W", "0 0 200 150", "profile = ShortWindowProfile;"));
   EXPECT_EQ("0", eval("isObject(W)"));
   EXPECT_EQ("0", eval("Desk.getCount()"));
   // Added to an awake parent: gone inside addObject, which stops for it.
   run("Desk.add(new GuiWindowCtrl(Late) { profile = ShortWindowProfile; extent = \"200 150\"; });");
   EXPECT_EQ("0", eval("isObject(Late)"));
   EXPECT_EQ("0", eval("Desk.getCount()"));
   canvas()->preRenderWalk();
}

TEST_F(ContainersInputTest, TabWrapsInsideAWindowAndCtrlTabFrontsTheNextWindow)
{
   show(window("W1", "0 0 200 150", "new GuiButtonCtrl(A) { profile = FocusProfile; extent = \"20 20\"; position = \"5 30\"; };"
                                   "new GuiButtonCtrl(B) { profile = FocusProfile; extent = \"20 20\"; position = \"5 60\"; };") +
        window("W2", "300 0 200 150",
               "new GuiButtonCtrl(C) { profile = FocusProfile; extent = \"20 20\"; position = \"5 30\"; };"));
   GuiWindowCtrl* w1 = find<GuiWindowCtrl>("W1");
   GuiWindowCtrl* w2 = find<GuiWindowCtrl>("W2");
   // Tab moves the focus while the cursor is on; with it off the canvas leaves the key to the
   // action maps, as the canvas tests show.
   run("Canvas.cursorOn();");
   find("A")->setFirstResponder();
   keyDown(KeyCode::Tab);
   // The window has two tab stops, A and B. Tab goes A to B and then back to A, not on to C in the
   // other window, and Shift+Tab wraps the other way from A to B.
   EXPECT_EQ(find("B"), canvas()->getFirstResponder());
   keyDown(KeyCode::Tab);
   EXPECT_EQ(find("A"), canvas()->getFirstResponder());
   keyDown(KeyCode::Tab, InputModifier::LeftShift);
   EXPECT_EQ(find("B"), canvas()->getFirstResponder());

   // Tab indices count the windows with a remembered responder on wake.
   find("C")->setFirstResponder();
   // Taking the content off and putting it back makes both windows sleep and wake, which is when
   // the indices are given out. By then each window has had a responder, W1 from the Tab keys
   // above and W2 from C, so both are counted.
   run("Canvas.setContent(0); Canvas.setContent(Desk);");
   ASSERT_EQ(0, w1->getWindowTabIndex());
   ASSERT_EQ(1, w2->getWindowTabIndex());
   find("A")->setFirstResponder();
   keyDown(KeyCode::Tab, InputModifier::LeftControl);
   // The last child of Desk is the one in front. Ctrl+Tab goes from index 0 to 1 and then wraps
   // back to 0, and either Ctrl key does it.
   EXPECT_EQ(w2, find("Desk")->last());
   keyDown(KeyCode::Tab, InputModifier::RightControl);
   EXPECT_EQ(w1, find("Desk")->last());
}

TEST_F(ContainersInputTest, ResizeCursorsFollowTheGrabZones)
{
   show(window("W", "100 100 200 150") + window("Fixed", "400 100 200 150", "resizeHeight = false;"));
   struct Case
   {
      S32 x, y, shape;
   };
   // W spans 100 to 300 by 100 to 250, so 295 and 245 lie 5 pixels inside the right and bottom
   // zones. Fixed can't change its height: its corner offers the width alone and its bottom edge
   // nothing. The -1 cases follow cases with a shape, so they also check that an earlier shape is
   // taken back.
   const Case cases[] = {
      {295, 150, CursorShape::ResizeVert}, {200, 245, CursorShape::ResizeHorz}, {295, 245, CursorShape::ResizeNWSE},
      {200, 150, -1},                      {595, 245, CursorShape::ResizeVert}, {500, 245, -1},
   };
   for (const Case& each : cases)
   {
      moveTo(each.x, each.y);
      canvas()->preRenderWalk();
      GuiCursor* cursor = nullptr;
      bool showCursor = true;
      GuiEventInfo event;
      event.mousePoint = Point2I(each.x, each.y);
      // The hit control is asked for its cursor directly, and the shape is then read from the
      // static that records the one pushed, with -1 for none.
      canvas()->findHitControl(event.mousePoint)->pickCursor(cursor, showCursor, event);
      EXPECT_EQ(each.shape, GuiControl::sPushedCursorShape) << each.x << " " << each.y;
   }
}

TEST_F(ContainersInputTest, FrameSetDividersDragWithinMinimumExtentsAndMovableStates)
{
   show("new GuiFrameSetCtrl(F) { extent = \"200 100\"; columns = \"0 102\"; rows = \"0 52\";"
        "  new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl(); };");
   GuiFrameSetCtrl* set = find<GuiFrameSetCtrl>("F");
   run("F.frameMinExtent(0, 60, 10);");
   // Grabbed at x 99, 3 left of the column (102): the column follows to 153,
   // then stops at 4 + frame 0's minimum width.
   drag(99, 20, 150, 20);
   // The distance between the grab point and the column is kept: 102 - 99 = 3, so the end at x 150
   // gives 153.
   EXPECT_EQ(153, set->columnOffsets()[1]);
   drag(150, 20, 10, 20);
   // The same 3 pixels would put the column at 13, but frame 0 must stay 60 wide and the divider
   // takes 4, so it stops at 64.
   EXPECT_EQ(64, set->columnOffsets()[1]);
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());

   // Next to an immovable frame the drag ends and lets the mouse go.
   run("F.frameMovable(1, \"alwaysOff\");");
   // x 62 lies in the 4 pixels before the column at 64. The lock is checked after the move and
   // before the release, because the refused drag must let go by itself.
   moveTo(62, 20);
   press();
   moveTo(120, 20);
   EXPECT_EQ(64, set->columnOffsets()[1]);
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
   release();

   release();
   // F covers the same corner of Desk, so it is removed before the grid that takes the next drags
   // is added.
   run("F.delete();");

   // Three columns (0, 101, 202) and two rows (0, 52): a fixed frame beside
   // the crossing of column 1 and row 1 only along the rows (column 2, row 1)
   // leaves a column drag; one beside it in both directions refuses it.
   run("Desk.add(new GuiFrameSetCtrl(G) { extent = \"300 100\"; columns = \"0 0 0\"; rows = \"0 0\";"
       "  new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl();"
       "  new GuiControl(); });"
       "G.resize(0, 0, 300, 100); G.frameMovable(5, \"alwaysOff\");");
   GuiFrameSetCtrl* grid = find<GuiFrameSetCtrl>("G");
   // The drags below start from points worked out from these offsets, so the test stops here if
   // the layout differs.
   ASSERT_EQ(101, grid->columnOffsets()[1]);
   ASSERT_EQ(52, grid->rowOffsets()[1]);
   drag(98, 50, 120, 80);
   // The grab at 98 50 is 3 left of the column and 2 above the row, so it takes hold of both. The
   // column follows to 120 + 3 = 123, while the row keeps its 52 because of frame 5.
   EXPECT_EQ(123, grid->columnOffsets()[1]);
   EXPECT_EQ(52, grid->rowOffsets()[1]);
   // Frames are numbered along the rows, three to a row, so frame 4 is column 1 of row 1. It
   // touches both dividers of the crossing, and neither may move.
   run("G.frameMovable(5); G.frameMovable(4, \"alwaysOff\");");
   drag(120, 50, 140, 80);
   EXPECT_EQ(123, grid->columnOffsets()[1]);
   EXPECT_EQ(52, grid->rowOffsets()[1]);
}

TEST_F(ContainersInputTest, DividerCursorsShowOverColumnsRowsAndCrossings)
{
   show("new GuiFrameSetCtrl(F) { extent = \"200 100\"; columns = \"0 102\"; rows = \"0 52\";"
        "  new GuiControl(); new GuiControl(); new GuiControl(); new GuiControl(); };");
   GuiFrameSetCtrl* set = find<GuiFrameSetCtrl>("F");
   // The points lie 3 pixels before the column at 102, the row at 52, or both. The final point is
   // in the middle of a frame and expects no shape, right after a case that pushed one.
   const struct
   {
      S32 x, y, shape;
   } cases[] = {{99, 10, CursorShape::ResizeVert}, {50, 49, CursorShape::ResizeHorz}, {99, 49, CursorShape::ResizeAll},
                {50, 10, -1}};
   for (const auto& each : cases)
   {
      GuiCursor* cursor = nullptr;
      bool showCursor = true;
      GuiEventInfo event;
      event.mousePoint = Point2I(each.x, each.y);
      set->pickCursor(cursor, showCursor, event);
      EXPECT_EQ(each.shape, GuiControl::sPushedCursorShape) << each.x << " " << each.y;
   }
}

TEST_F(ContainersInputTest, TabsBalanceTheirRowsAndAClickSelectsAPage)
{
   run("function B::onTabSelected(%this, %caption) { logged(%caption); }");
   show("new GuiTabBookCtrl(B) { extent = \"400 300\"; MinTabWidth = 150;"
        "  new GuiTabPageCtrl(PA) { text = \"A\"; }; new GuiTabPageCtrl(PB) { text = \"B\"; };"
        "  new GuiTabPageCtrl(PC) { text = \"C\"; }; };");
   // Drops whatever was logged while the pages were added, so that the log below holds the click's
   // selection alone.
   takeLog();
   GuiTabBookCtrl* book = find<GuiTabBookCtrl>("B");
   ASSERT_EQ(3u, book->pageCount());
   // Two tabs of at least 150 fit into 400, but three would need 450. The full first row is
   // stretched to 400 / 2 = 200 each, while the lone tab in the last row keeps 150. Two rows of 24
   // make the strip 48 high.
   const RectI expected[] = {RectI(0, 0, 200, 24), RectI(200, 0, 200, 24), RectI(0, 24, 150, 24)};
   for (U32 i = 0; i < 3; ++i)
      EXPECT_EQ(expected[i], book->entryAt(i).tab) << i;
   EXPECT_EQ(RectI(0, 0, 400, 48), book->tabStripRect());
   click(250, 10);
   EXPECT_EQ("B", takeLog());
   EXPECT_EQ(find("PB"), book->activePage());
   // This point is inside the strip's second row but right of C's tab, which ends at 150, so no
   // page is selected.
   click(300, 30);
   EXPECT_EQ("", takeLog());
}

TEST_F(ContainersInputTest, APaneHeaderClickTogglesItAndAMovableFormDragsByItsHeader)
{
   show("new GuiPaneControl(P) { extent = \"200 150\"; new GuiControl(PC); };"
        "new GuiFormCtrl(F) { position = \"300 0\"; extent = \"200 150\"; Movable = true; new GuiControl(FC) {"
        "  position = \"0 20\"; extent = \"200 130\"; }; };");
   click(100, 10);
   // Collapsed, the pane keeps just its 20 pixel header. The second click brings back the height
   // of 150 it had before.
   EXPECT_EQ("200 20", eval("P.getExtent()"));
   click(100, 10);
   EXPECT_EQ("200 150", eval("P.getExtent()"));

   drag(350, 10, 400, 30);
   // The header drag moves the form by the cursor's 50 20. The next one grabs it 5 pixels below
   // its top and is held at 800 - 200 = 600 and 600 - 150 = 450.
   EXPECT_EQ("350 20", eval("F.getPosition()"));
   drag(350, 25, 2000, 2000);
   EXPECT_EQ("600 450", eval("F.getPosition()"));
   // A later press and drag in the body does not move it.
   drag(700, 550, 650, 500);
   EXPECT_EQ("600 450", eval("F.getPosition()"));
}

TEST_F(ContainersInputTest, DragAndDropTellsTheTargetsUnderThePayload)
{
   show("new GuiControl(T1) { position = \"0 0\"; extent = \"200 200\"; };"
        "new GuiControl(T2) { position = \"300 0\"; extent = \"200 200\"; };"
        "new GuiControl(DropOnly) { position = \"0 300\"; extent = \"200 200\"; };");
   // The targets define different sets of callbacks on purpose: T1 has no drop and T2 no exit, and
   // a missing one is skipped. The drop compares %p with Payload's id to show that the child is
   // handed over, not the control that carries it.
   run("function T1::onControlDragEnter(%this, %p, %c) { logged(\"enter T1\" SPC %c); }"
        "function T1::onControlDragExit(%this, %p, %c) { logged(\"exit T1\" SPC %c); }"
        "function T1::onControlDragged(%this, %p, %c) { logged(\"dragged T1\" SPC %c); }"
        "function T2::onControlDragEnter(%this, %p, %c) { logged(\"enter T2\"); }"
        "function T2::onControlDragged(%this, %p, %c) { logged(\"dragged T2\"); }"
        "function T2::onControlDropped(%this, %p, %c) { logged(\"dropped T2\" SPC (%p == Payload.getId())); }"
        "function DropOnly::onControlDropped(%this, %p, %c) { logged(\"dropped DropOnly\"); }");
   run("Desk.add(new GuiDragAndDropControl(D) { position = \"100 50\"; extent = \"40 20\";"
       "  new GuiControl(Payload) { profile = PassiveProfile; }; });");
   moveTo(110, 55);
   press();
   moveTo(130, 65);
   moveTo(330, 65);
   release();
   // The point passed is the centre of the dragged control. It is held 10 5 from its corner, so
   // the first move puts it at 120 60 with its centre at 140 70. The second gives 340 70, which
   // leaves T1, and T1's exit already reports the new point.
   EXPECT_EQ("enter T1 140 70 dragged T1 140 70 exit T1 340 70 enter T2 dragged T2 dropped T2 1", takeLog());

   // Only "onControlDropped" defined: one call, at the release; then the
   // control deletes itself.
   run("D.deleteOnMouseUp = true; D.position = \"100 350\";");
   moveTo(110, 355);
   press();
   moveTo(120, 365);
   // The centre, now 130 370, is over DropOnly, but it has neither an enter nor a drag callback,
   // so the moves are silent.
   EXPECT_EQ("", takeLog());
   release();
   EXPECT_EQ("dropped DropOnly", takeLog());
   EXPECT_EQ("0", eval("isObject(D)"));
   click(10, 10);
   canvas()->preRenderWalk();

   // Without a payload nothing is raised.
   run("Desk.add(new GuiDragAndDropControl(Empty) { position = \"100 50\"; extent = \"40 20\"; });");
   // This path crosses T1 and ends over T2, both of which logged calls for Payload above.
   drag(110, 55, 330, 65);
   EXPECT_EQ("", takeLog());
}

TEST_F(ContainersInputTest, StartDraggingTakesTheLockFromAPressedButton)
{
   show("new GuiButtonCtrl(Ok) { position = \"10 10\"; extent = \"100 30\"; useMouseEvents = 1; };"
        "new GuiDragAndDropControl(D) { position = \"200 200\"; extent = \"40 20\"; };");
   run("function Ok::onMouseLeave(%this) { logged(leave); }");
   moveTo(20, 20);
   press();
   // The button must really hold the lock here, or startDragging would have nothing to take over.
   ASSERT_EQ(find("Ok"), canvas()->getMouseLockHolder());
   takeLog();
   run("D.startDragging(5, 6);");
   // One from the drag taking the lock, one from the canvas as the lock
   // passes from the control under the cursor.
   EXPECT_EQ("leave leave", takeLog());
   EXPECT_EQ(find("D"), canvas()->getMouseLockHolder());
   moveTo(100, 100);
   // The arguments of startDragging are the offset of the cursor inside the control: 100 - 5 = 95
   // and 100 - 6 = 94. Where D stood before doesn't matter.
   EXPECT_EQ("95 94", eval("D.getPosition()"));
   release();
   EXPECT_EQ(nullptr, canvas()->getMouseLockHolder());
}

TEST_F(ContainersInputTest, TheDynamicArrayRefreshesOncePerAddWithoutReentry)
{
   show("new GuiDynamicCtrlArrayControl(D) { extent = \"200 10\"; };");
   auto* array = find<GuiDynamicCtrlArrayControl>("D");
   // Building the control may refresh it already, so the test counts from here. Resizing itself or
   // its children during a refresh must not start another, or four adds would count more than
   // four.
   const U32 before = array->refreshCount();
   run("D.add(new GuiControl()); D.add(new GuiControl()); D.add(new GuiControl()); D.add(new GuiControl());");
   EXPECT_EQ(before + 4, array->refreshCount());
   EXPECT_EQ("200 128", eval("D.getExtent()"));
}
