// The menu bar on a canvas without a window: presses, drags, keys and
// accelerators posted into the platform queue, with the callbacks and the
// open layers that follow; submenus and where drop-downs land near the
// canvas's edges; the hover report counted in ticks; check groups; scripts
// deleting the bar from its callbacks; and the form's menu bar.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/iTickable.h"
#include "gui/containers/guiPaneCtrl.h"
#include "gui/editor/guiMenuBar.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Input goes through the canvas, and the script callbacks append to $log, which takeLog() returns
// and empties. A test thus reads the order of callbacks as one string, such as "select 1 File;item
// 1 File 12 Quit;".
class MenuBarTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // The fixed size matters to the tests below: points such as 500, 400 must lie on the canvas,
      // and the edge test places the bar by the 480 pixel height.
      canvas()->resize(Point2I(0, 0), Point2I(640, 480));
      // File: Open, Hidden (hidden), Quit, Greyed (disabled); View: Small,
      // Zoom (a submenu of Half and Double).
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1; };"
          "function note(%text) { $log = $log @ %text @ \";\"; }"
          "function Bar::onMenuSelect(%this, %id, %text) { note(\"select\" SPC %id SPC %text); }"
          "function Bar::onMenuItemSelect(%this, %menuId, %menuText, %itemId, %itemText)"
          "{ note(\"item\" SPC %menuId SPC %menuText SPC %itemId SPC %itemText); }"
          "function Bar::onSubmenuSelect(%this, %id, %text) { note(\"submenu\" SPC %id SPC %text); }"
          "function Bar::onMouseInMenu(%this, %in) { note(\"inMenu\" SPC %in); }"
          "new GuiControl(Screen) { extent = \"640 480\";"
          "   new GuiMenuBar(Bar) { position = \"0 0\"; extent = \"640 20\"; };"
          "};"
          "Bar.addMenu(\"File\", 1);"
          "Bar.addMenuItem(\"File\", \"Open\", 10, \"ctrl o\");"
          "Bar.addMenuItem(\"File\", \"Hidden\", 11, \"ctrl h\");"
          "Bar.setMenuItemVisible(\"File\", \"Hidden\", false);"
          "Bar.addMenuItem(\"File\", \"Quit\", 12, \"ctrl q\");"
          "Bar.addMenuItem(\"File\", \"Greyed\", 13);"
          "Bar.setMenuItemEnable(\"File\", \"Greyed\", false);"
          "Bar.addMenu(\"View\", 2);"
          "Bar.addMenuItem(\"View\", \"Small\", 20);"
          "Bar.addMenuItem(\"View\", \"Zoom\", 24);"
          "Bar.setMenuItemSubmenuState(\"View\", \"Zoom\", true);"
          "Bar.addSubmenuItem(\"View\", \"Zoom\", \"Half\", 7);"
          "Bar.addSubmenuItem(\"View\", \"Zoom\", \"Double\", 8, \"ctrl d\");"
          "$log = \"\";");
      canvas()->setContent(find("Screen"));
      // The layout gives the menus their bounds, which menuCentre() reads, so it has to come
      // before the first click and again after menus are added or moved.
      layOut();
   }

   // The bar is looked up by name at each call, so after a script deletes it this gives null and
   // not a stale pointer.
   GuiMenuBar* bar() const { return find<GuiMenuBar>("Bar"); }
   void layOut() const
   {
      if (GuiMenuBar* menuBar = bar())
         menuBar->onPreRender();
   }

   // The middle of a menu on the bar, in canvas pixels.
   Point2I menuCentre(const char* name) const
   {
      const GuiMenuBar::Menu* menu = bar()->findMenu(name);
      return bar()->toGlobalCoords(menu->bounds.point) + Point2I(menu->bounds.extent.x / 2, menu->bounds.extent.y / 2);
   }
   // The middle of a row of an open list.
   static Point2I rowCentre(const GuiMenuTextListCtrl* list, S32 row)
   {
      // Rows are counted among those shown, from 0, so hidden items do not count. With cells 20
      // pixels high, row 1 has its middle at 20 + 10 = 30.
      return list->toGlobalCoords(Point2I(list->getCellSize().x / 2, row * list->getCellSize().y + list->getCellSize().y / 2));
   }
   // This name hides the base class's version with two numbers, which therefore has to be called
   // with its class name.
   void moveTo(const Point2I& point) { WindowlessCanvasTest::moveTo(point.x, point.y); }
   void clickAt(const Point2I& point)
   {
      // press() and release() take no point and act where the pointer is, so the move must come
      // first.
      moveTo(point);
      press();
      release();
   }
   void openFile() { clickAt(menuCentre("File")); }
   // A deleted bar counts as closed, which lets the loops below ask without a check of their own.
   bool isOpen() const { return bar() && bar()->openBackground() != nullptr; }
   // The layers on the canvas above the content.
   U32 dialogLayers() const { return canvas()->count() - 1; }
};

// One row of the sequence test: the steps run on the fixture, then the log must match exactly and
// the drop-down must be open or closed as openAfter says.
struct SequenceCase
{
   const char* name;
   std::function<void()> steps;
   const char* log;
   bool openAfter;
};
} // namespace

TEST_F(MenuBarTest, PressOpensTheDropDownOneLayerAboveTheBarWithTheListFocused)
{
   moveTo(menuCentre("File"));
   // The button is not released until the end of the test, so everything in between shows what the
   // press does by itself.
   press();
   EXPECT_EQ(takeLog(), "select 1 File;");
   ASSERT_TRUE(isOpen());
   EXPECT_EQ(dialogLayers(), 1u);
   EXPECT_EQ(bar()->openBackground()->getLayer(), 1);
   // The background fills the canvas, not just the area of the list, so a press beside the menu
   // meets it too.
   EXPECT_EQ(bar()->openBackground()->getExtent(), Point2I(640, 480));
   GuiMenuTextListCtrl* list = bar()->openList();
   EXPECT_TRUE(list->isCanvasFirstResponder());
   // Open, Quit and Greyed: the hidden item has no row, the greyed one is inactive.
   ASSERT_EQ(list->rowCount(), 3u);
   EXPECT_TRUE(list->row(1).active);
   EXPECT_FALSE(list->row(2).active);
   // The frame hangs from the menu's bottom-left corner, the list 3 pixels inside.
   const GuiControl* frame = list->getParent();
   const GuiMenuBar::Menu* file = bar()->findMenu("File");
   // The menu's height serves as the frame's y because the bar sits at the top of the canvas. For
   // a bar placed lower, its own offset would have to be added.
   EXPECT_EQ(frame->getPosition(), Point2I(file->bounds.point.x, file->bounds.extent.y));
   EXPECT_EQ(list->getPosition(), Point2I(3, 3));
   EXPECT_EQ(frame->getExtent(), list->getExtent() + Point2I(6, 6));
   release();
   EXPECT_TRUE(isOpen());
}

TEST_F(MenuBarTest, EventSequencesChooseAsTheMenusShow)
{
   // Each sequence starts on a closed bar; the log holds every callback.
   const SequenceCase cases[] = {
      {"release on a row: the second visible row is the third item",
       [this] {
          openFile();
          clickAt(rowCentre(bar()->openList(), 1));
       },
       "select 1 File;item 1 File 12 Quit;", false},
      {"a press outside chooses nothing",
       [this] {
          openFile();
          clickAt(Point2I(500, 400));
       },
       "select 1 File;", false},
      {"Escape chooses nothing",
       [this] {
          openFile();
          // A row is selected first, so that Escape has a choice to throw away.
          keyDown(KeyCode::Down);
          keyDown(KeyCode::Escape);
       },
       "select 1 File;", false},
      {"Return chooses the selected row",
       [this] {
          openFile();
          // Opening selects no row: the first Down takes Open and the second takes Quit.
          keyDown(KeyCode::Down);
          keyDown(KeyCode::Down);
          keyDown(KeyCode::Return);
       },
       "select 1 File;item 1 File 12 Quit;", false},
      {"press on the bar, drag to a row, release",
       [this] {
          // The press on the bar and the release on the row are one drag, with no click in
          // between.
          moveTo(menuCentre("File"));
          press();
          moveTo(rowCentre(bar()->openList(), 0));
          release();
       },
       "select 1 File;item 1 File 10 Open;", false},
      {"a disabled row chooses nothing",
       [this] {
          openFile();
          // The greyed row gives no callback, but the release on it still closes the drop-down.
          clickAt(rowCentre(bar()->openList(), 2));
       },
       "select 1 File;", false},
      {"sliding along the bar opens the other menu",
       [this] {
          openFile();
          // The button is already up after openFile(), so moving over another menu is enough to
          // switch to it.
          moveTo(menuCentre("View"));
       },
       "select 1 File;select 2 View;", true},
      {"a submenu entry reports the owning menu",
       [this] {
          clickAt(menuCentre("View"));
          moveTo(rowCentre(bar()->openList(), 1));
          // A failed assert leaves just this lambda, and the loop goes on to compare the log. The
          // check guards the list used in the next step, which exists once the pointer is over
          // Zoom.
          ASSERT_NE(bar()->openSubmenuList(), nullptr);
          clickAt(rowCentre(bar()->openSubmenuList(), 1));
       },
       "select 2 View;submenu 24 Zoom;item 2 View 8 Double;", false},
   };
   for (const SequenceCase& sequence : cases)
   {
      SCOPED_TRACE(sequence.name);
      sequence.steps();
      EXPECT_EQ(takeLog(), sequence.log);
      EXPECT_EQ(isOpen(), sequence.openAfter);
      EXPECT_EQ(dialogLayers(), sequence.openAfter ? 1u : 0u);
      // The next row expects a closed bar, so a drop-down left open is shut by a press outside.
      // The second takeLog() discards what that caused, and the pointer is moved off the bar so
      // that the next move enters it anew.
      if (isOpen())
         clickAt(Point2I(500, 400));
      takeLog();
      moveTo(Point2I(500, 400));
   }
}

TEST_F(MenuBarTest, DropDownsStayOnTheCanvasAtItsBottomAndRightEdges)
{
   // With its top at 465 and a height of 15, the bar ends at 480 and leaves no room for a
   // drop-down below it.
   bar()->resize(Point2I(0, 465), Point2I(640, 15));
   // The wide padding pushes View towards the right edge, where its submenu no longer fits on the
   // right. The layout has to be redone before menuCentre() reads the new bounds.
   bar()->assignFieldByName("Padding", "540");
   bar()->setLayoutDirty();
   layOut();
   // The drop-down covers the bar, so the press alone opens it.
   moveTo(menuCentre("View"));
   press();
   ASSERT_TRUE(isOpen());
   const GuiControl* frame = bar()->openList()->getParent();
   EXPECT_EQ(frame->getPosition().y + frame->getExtent().y, 480);

   const GuiMenuTextListCtrl* list = bar()->openList();
   moveTo(rowCentre(list, 1));
   ASSERT_NE(bar()->openSubmenuList(), nullptr);
   const GuiControl* submenuFrame = bar()->openSubmenuList()->getParent();
   const Point2I listCorner = list->toGlobalCoords(Point2I(0, 0));
   // Past the right edge the submenu moves to the list's left side.
   EXPECT_LT(submenuFrame->getPosition().x, listCorner.x);
   // When the list is as wide as its cells, this reduces to the list's left edge less the submenu
   // frame's width. With a corner at 560, a list of 70 and a frame of 80: 560 + 70 - 74 - 70 - 6 =
   // 480, so the frame ends where the list begins.
   EXPECT_EQ(submenuFrame->getPosition().x,
             listCorner.x + list->getExtent().x - (submenuFrame->getExtent().x - 6) - list->getCellSize().x - 6);
   // The submenu has a layer of its own above that of the drop-down.
   EXPECT_EQ(dialogLayers(), 2u);
}

TEST_F(MenuBarTest, AcceleratorsRegisterEveryItemButSubmenuEntries)
{
   // The letter keys follow one another from A, so the difference of the characters, 16 for q, is
   // the offset to the key. The accelerator gives both callbacks, as a choice with the mouse does.
   keyDown(KeyCode::A + ('q' - 'a'), InputModifier::LeftControl);
   EXPECT_EQ(takeLog(), "select 1 File;item 1 File 12 Quit;");
   // The hidden item's key selects its menu only.
   keyDown(KeyCode::A + ('h' - 'a'), InputModifier::LeftControl);
   EXPECT_EQ(takeLog(), "select 1 File;");
   keyDown(KeyCode::A + ('d' - 'a'), InputModifier::LeftControl);
   EXPECT_EQ(takeLog(), "");
   const GuiMenuBar::Menu* file = bar()->findMenu("File");
   // Indexes start at 1 and follow the order in which the items were added. Hidden takes number 2
   // although it has no row.
   EXPECT_EQ(file->items[0]->acceleratorIndex, 1);
   EXPECT_EQ(file->items[1]->acceleratorIndex, 2);
   EXPECT_EQ(file->items[2]->acceleratorIndex, 3);
}

TEST_F(MenuBarTest, HoverReportComesOnTheThirtyFirstTickOnlyWithTicksOn)
{
   const auto tick = [](S32 count) {
      for (S32 i = 0; i < count; ++i)
         ITickable::stepAll(ITickable::TickMs);
   };
   // Ticks off (the default): neither report.
   moveTo(menuCentre("File"));
   // Forty ticks are well past the delay, so the empty log is due to ticks being off and not to
   // too short a wait.
   tick(40);
   moveTo(Point2I(300, 300));
   EXPECT_EQ(takeLog(), "");

   bar()->setProcessTicks(true);
   moveTo(menuCentre("File"));
   tick(30);
   EXPECT_EQ(takeLog(), "");
   tick(1);
   EXPECT_EQ(takeLog(), "inMenu 1;");
   // Staying longer repeats nothing: the log then holds the leaving report alone.
   tick(10);
   moveTo(Point2I(300, 300));
   EXPECT_EQ(takeLog(), "inMenu 0;");

   // Leaving before the delay sends nothing.
   moveTo(menuCentre("View"));
   tick(20);
   moveTo(Point2I(300, 300));
   // The ticks before and after leaving add up to 40, more than the 31 needed, so a count that ran
   // on would show here. Without an earlier "inMenu 1" there is no "inMenu 0" either.
   tick(20);
   EXPECT_EQ(takeLog(), "");
}

TEST_F(MenuBarTest, CheckingAnItemClearsOnlyItsOwnGroup)
{
   run("Bar.setCheckmarkBitmapIndex(4);"
       "Bar.addMenu(\"Options\", 3);"
       "Bar.addMenuItem(\"Options\", \"Small\", 30, \"\", 1);"
       "Bar.addMenuItem(\"Options\", \"Large\", 31, \"\", 1);"
       "Bar.addMenuItem(\"Options\", \"Grid\", 32, \"\", 2);"
       "Bar.addMenuItem(\"Options\", \"Rulers\", 33);"
       "Bar.setMenuItemChecked(\"Options\", \"Small\", true);"
       "Bar.setMenuItemChecked(\"Options\", \"Grid\", true);"
       "Bar.setMenuItemChecked(\"Options\", \"Rulers\", true);"
       "Bar.setMenuItemChecked(\"Options\", \"31\", true);");
   const auto bitmaps = [](const GuiMenuBar::ItemList& items) {
      std::string text;
      for (const auto& item : items)
         text += std::to_string(item->bitmapIndex) + " ";
      return text;
   };
   const GuiMenuBar::Menu* options = bar()->findMenu("Options");
   // Small and Large share group 1, so checking Large, named by its id 31, sets Small back to -1.
   // Grid is in group 2 and Rulers was given no group, so both keep the check mark's index, 4.
   EXPECT_EQ(bitmaps(options->items), "-1 4 4 4 ");
   run("Bar.setMenuItemChecked(\"Options\", \"Grid\", false);");
   EXPECT_EQ(bitmaps(options->items), "-1 4 -1 4 ");

   // An item named by id names its submenu entry by id too.
   run("Bar.setSubmenuItemChecked(\"View\", \"24\", \"8\", true);");
   const GuiMenuBar::MenuItem* zoom = bar()->findMenu("View")->items[1].get();
   EXPECT_EQ(bitmaps(zoom->submenuItems), "-1 4 ");
   run("Bar.setSubmenuItemChecked(\"View\", \"Zoom\", \"half\", true);");
   // Names match whatever their case, as "half" finds Half. The two entries were given no group,
   // so checking one leaves the other checked.
   EXPECT_EQ(bitmaps(zoom->submenuItems), "4 4 ");
}

TEST_F(MenuBarTest, CallbacksMayDeleteTheBarAndSleepClosesTheDropDown)
{
   const struct
   {
      const char* deleter;
      const char* log;
   } deleters[] = {
      {"function Bar::onMenuItemSelect(%this) { note(\"gone\"); %this.delete(); }", "select 1 File;gone;"},
      {"function Bar::onMenuSelect(%this) { note(\"gone\"); %this.delete(); }", "gone;"},
   };
   for (const auto& row : deleters)
   {
      SCOPED_TRACE(row.deleter);
      run(row.deleter);
      openFile();
      // In the second row the bar is deleted while the drop-down is opening, so there may be no
      // list left to click.
      if (bar() && bar()->openList())
         clickAt(rowCentre(bar()->openList(), 0));
      // The key was an accelerator of the deleted bar. One "gone" in the log means that it no
      // longer reaches a callback.
      keyDown(KeyCode::A + ('q' - 'a'), InputModifier::LeftControl);
      EXPECT_EQ(takeLog(), row.log);
      EXPECT_EQ(bar(), nullptr);
      EXPECT_EQ(dialogLayers(), 0u);
      // This clicks where the bar used to be and then walks the canvas, so that anything still
      // holding the deleted bar would be used.
      clickAt(Point2I(20, 10));
      canvas()->preRenderWalk();
      // A new bar for the next row.
      run("new GuiMenuBar(Bar) { extent = \"640 20\"; }; Screen.add(Bar);"
          "Bar.addMenu(\"File\", 1); Bar.addMenuItem(\"File\", \"Open\", 10, \"ctrl q\");");
      canvas()->setContent(find("Screen"));
      layOut();
      takeLog();
   }

   // Asleep with the drop-down open: it closes choosing nothing.
   run("function Bar::onMenuSelect(%this, %id, %text) { note(\"select\" SPC %id SPC %text); }"
       "function Bar::onMenuItemSelect(%this) { note(\"item\"); }"
       "new GuiControl(Other) { extent = \"640 480\"; };");
   openFile();
   ASSERT_TRUE(isOpen());
   // Changing the content puts the bar to sleep without deleting it, so isOpen() below still asks
   // a living bar.
   canvas()->setContent(find("Other"));
   EXPECT_FALSE(isOpen());
   EXPECT_EQ(dialogLayers(), 0u);
   // Neither the click on the old place of the bar nor Return may add to the log, which still has
   // just the entry from opening.
   clickAt(Point2I(20, 10));
   keyDown(KeyCode::Return);
   canvas()->preRenderWalk();
   EXPECT_EQ(takeLog(), "select 1 File;");
}

TEST_F(MenuBarTest, FormWithAMenuHoldsARealMenuBar)
{
   run("new GuiFormCtrl(Form) { HasMenu = 1; extent = \"200 200\"; };");
   GuiFormCtrl* form = find<GuiFormCtrl>("Form");
   ASSERT_NE(form, nullptr);
   GuiMenuBar* menuBar = dynamic_cast<GuiMenuBar*>(Sim::findObjectById(form->getMenuId()));
   ASSERT_NE(menuBar, nullptr);
   // Ticks are on here, whereas a bar made by script has them off until asked.
   EXPECT_TRUE(menuBar->getProcessTicks());
   EXPECT_EQ(menuBar->getGroup(), form);
   EXPECT_EQ(menuBar->getExtent(), Point2I(16, 16));
   EXPECT_EQ(eval("Form.getMenuId().class"), "FormMenuBarClass");
}

TEST_F(MenuBarTest, AMenuBitmapTheArrayLacksIsLaidOutAsNoBitmap)
{
   const GuiMenuBar::Menu* file = bar()->findMenu("File");
   // This is a copy. The file pointer refers to the living menu, whose bounds each layout writes
   // again, so comparing through it alone would prove nothing.
   const RectI plain = file->bounds;
   // No bitmap array at all, an index past it, and one past a row's character.
   for (const char* index : {"0", "5", "254"})
   {
      SCOPED_TRACE(index);
      run(std::string("Bar.setMenuBitmapIndex(\"File\", ") + index + ", false, true);");
      layOut();
      // Equal bounds mean that no room is set aside for a picture that cannot be drawn.
      EXPECT_EQ(file->bounds, plain);
      EXPECT_FALSE(bar()->isUsableBitmap(std::atoi(index)));
   }
}
