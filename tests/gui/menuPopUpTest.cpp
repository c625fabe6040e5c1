// Script menus shown on a canvas without a window: the rows a menu builds,
// keys and the mouse walking items and submenus, greyed items and separators
// that choose nothing, Escape and presses outside, the choice reaching
// "onSelectItem", and scripts deleting the menu or the canvas, opening a
// second menu or quitting while one is up. The user's input is posted by
// scripted frame steps from inside the menu's loop.
#include "console/console.h"
#include "desktop/popupMenu.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiMenuPopUpCtrl.h"
#include "gui/support/scriptedFrames.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/displayConnection.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MenuPopUpTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // The application object whose frames run the scripted steps.
      mGame.reset();
      mGame = std::make_unique<DemoGame>(ScriptedFrames::services());
      mGame->setRunning(true);
      mGame->services().setCanvas(canvas());
      canvas()->resize(Point2I(0, 0), Point2I(640, 480));
      // Main: Open, a separator, Greyed (disabled), More (submenu Sub),
      // Checked; Sub: Inner, Other. Every choice is logged.
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };"
          "new GuiControl(Content);"
          "new PopupMenu(Main) { isPopup = 1; };"
          "new PopupMenu(Sub) { isPopup = 1; };"
          "Main.insertItem(0, \"Open\", \"Ctrl+O\");"
          "Main.insertItem(1, \"\");"
          "Main.insertItem(2, \"Greyed\");"
          "Main.enableItem(2, 0);"
          "Sub.insertItem(0, \"Inner\");"
          "Sub.insertItem(1, \"Other\");"
          "Main.insertSubMenu(3, \"More\", Sub);"
          "Main.insertItem(4, \"Checked\");"
          "Main.checkItem(4, 1);"
          "function PopupMenu::onSelectItem(%this, %position, %text)"
          "{ $log = $log @ %this.getName() SPC %position SPC %text @ \";\"; return 1; }"
          "$log = \"\";");
      canvas()->setContent(find("Content"));
   }

   void TearDown() override
   {
      EXPECT_TRUE(ScriptedFrames::finish()) << "scripted steps were left";
      WindowlessCanvasTest::TearDown();
   }

   GuiMenuPopUpCtrl* openMenu() const
   {
      if (!canvas())
         return nullptr;
      for (U32 i = 0; i < canvas()->count(); ++i)
         if (GuiMenuPopUpCtrl* menu = dynamic_cast<GuiMenuPopUpCtrl*>(canvas()->at(i)))
            return menu;
      return nullptr;
   }

   GuiMenuListCtrl* level(U32 index) const
   {
      GuiMenuPopUpCtrl* menu = openMenu();
      return menu ? menu->levelList(index) : nullptr;
   }

   // The canvas point in the middle of a row of an open level.
   Point2I rowCentre(U32 index, S32 row) const
   {
      GuiMenuListCtrl* list = level(index);
      const Point2I cell = list->getCellSize();
      return list->toGlobalCoords(Point2I(cell.x / 2, row * cell.y + cell.y / 2));
   }

   // Queues a step that posts the key.
   void key(U16 code)
   {
      ScriptedFrames::addAction([this, code] { keyDown(code); });
   }
   void clickRow(U32 index, S32 row)
   {
      ScriptedFrames::addAction([this, index, row] {
         const Point2I at = rowCentre(index, row);
         moveTo(at.x, at.y);
         press();
         release();
      });
   }
   void expect(std::function<void()> check) { ScriptedFrames::addAction(std::move(check)); }

   S32 currentRow(U32 index) const { return level(index) ? level(index)->getSelectedCell().y : -2; }
};
} // namespace

TEST_F(MenuPopUpTest, TheMenuShowsItsItemsAtTheGivenPointAndTheNativeCursorWhileOpen)
{
   expect([this] {
      GuiMenuListCtrl* list = level(0);
      ASSERT_NE(nullptr, list);
      EXPECT_EQ(nullptr, level(1));
      ASSERT_EQ(5u, list->rowCount());
      const MenuPopUpItem* open = list->itemAt(0);
      EXPECT_EQ("Open\tCtrl+O", open->text);
      EXPECT_TRUE(list->itemAt(1)->separator);
      EXPECT_FALSE(list->itemAt(2)->enabled);
      EXPECT_TRUE(list->itemAt(3)->hasSubMenu);
      ASSERT_EQ(2u, list->itemAt(3)->subItems.size());
      EXPECT_EQ("Other\t", list->itemAt(3)->subItems[1].text);
      EXPECT_TRUE(list->itemAt(3)->subItems[1].radio && list->itemAt(3)->subItems[1].checked);
      EXPECT_FALSE(list->itemAt(3)->subItems[0].checked);
      EXPECT_TRUE(list->itemAt(4)->checked);
      EXPECT_EQ(Point2I(120, 60), list->getParent()->getPosition());
      EXPECT_EQ(S32(list->rowCount()) * list->getCellSize().y, list->getExtent().y);
      EXPECT_TRUE(mGame->services().display().isNativeCursor());
      EXPECT_EQ(-1, currentRow(0));
   });
   key(KeyCode::Escape);
   run("Sub.checkRadioItem(0, 1, 1); Main.showPopup(120, 60);");
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_FALSE(mGame->services().display().isNativeCursor());
   EXPECT_EQ("", takeLog());
}

TEST_F(MenuPopUpTest, KeysWalkPastSeparatorsIntoSubmenusAndChoose)
{
   // Down from nothing takes Open, the next Down skips the separator to the
   // greyed item, whose Return chooses nothing; Right opens More's submenu
   // on its first row, Left closes it, Return opens it again.
   struct Step
   {
      U16 key;
      S32 rowOfLevel0;
      S32 rowOfLevel1;
   };
   const Step steps[] = {
      {KeyCode::Down, 0, -2},  {KeyCode::Down, 2, -2},   {KeyCode::Return, 2, -2}, {KeyCode::Down, 3, -2},
      {KeyCode::Right, 3, 0},  {KeyCode::Left, 3, -2},   {KeyCode::Return, 3, 0},  {KeyCode::Down, 3, 1},
      {KeyCode::Down, 3, 0},   {KeyCode::Escape, 3, -2}, {KeyCode::End, 4, -2},    {KeyCode::Down, 0, -2},
      {KeyCode::Up, 4, -2},    {KeyCode::Home, 0, -2},   {KeyCode::Up, 4, -2},     {KeyCode::Up, 3, -2},
      {KeyCode::Right, 3, 0},  {KeyCode::Down, 3, 1},
   };
   for (const Step& step : steps)
   {
      key(step.key);
      expect([this, step] {
         EXPECT_EQ(step.rowOfLevel0, currentRow(0)) << "key " << step.key;
         EXPECT_EQ(step.rowOfLevel1, currentRow(1)) << "key " << step.key;
      });
   }
   key(KeyCode::Return);
   run("Main.showPopup(10, 10);");
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_EQ("Sub 1 Other\t;", takeLog());
}

TEST_F(MenuPopUpTest, HoveringOpensASubmenuBesideItsItemAndAClickChooses)
{
   expect([this] {
      const Point2I more = rowCentre(0, 3);
      moveTo(more.x, more.y);
      ASSERT_NE(nullptr, level(1));
      GuiControl* main = level(0)->getParent();
      GuiControl* sub = level(1)->getParent();
      EXPECT_EQ(main->getPosition().x + main->getExtent().x, sub->getPosition().x);
      EXPECT_EQ(level(0)->toGlobalCoords(Point2I(0, 3 * level(0)->getCellSize().y)).y,
                level(1)->toGlobalCoords(Point2I(0, 0)).y);
      // Back over Open the submenu closes; over More again it opens.
      const Point2I open = rowCentre(0, 0);
      moveTo(open.x, open.y);
      EXPECT_EQ(nullptr, level(1));
      moveTo(more.x, more.y);
      EXPECT_NE(nullptr, level(1));
   });
   clickRow(1, 0);
   run("Main.showPopup(100, 100);");
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_EQ("Sub 0 Inner\t;", takeLog());
}

TEST_F(MenuPopUpTest, ASubmenuNearTheRightEdgeOpensOnTheLeftAndTheMenuStaysOnTheCanvas)
{
   expect([this] {
      GuiControl* main = level(0)->getParent();
      EXPECT_EQ(640, main->getPosition().x + main->getExtent().x);
      EXPECT_EQ(480, main->getPosition().y + main->getExtent().y);
      for (U16 code : {KeyCode::Home, KeyCode::Down, KeyCode::Down, KeyCode::Right})
         keyDown(code);
      ASSERT_NE(nullptr, level(1));
      GuiControl* sub = level(1)->getParent();
      EXPECT_EQ(main->getPosition().x, sub->getPosition().x + sub->getExtent().x);
   });
   key(KeyCode::Escape);
   key(KeyCode::Escape);
   run("Main.showPopup(630, 470);");
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_EQ("", takeLog());
}

TEST_F(MenuPopUpTest, GreyedItemsSeparatorsAndTheOpeningReleaseChooseNothing)
{
   // Opened at the pointer: the release of the press that opened it, over
   // the first row, is no choice; clicks on the separator and the greyed
   // item leave the menu open; Escape closes it.
   moveTo(200, 150);
   ScriptedFrames::addAction([this] { release(); });
   expect([this] {
      ASSERT_NE(nullptr, level(0));
      EXPECT_EQ(Point2I(200, 150), level(0)->getParent()->getPosition());
   });
   clickRow(0, 1);
   clickRow(0, 2);
   expect([this] { EXPECT_NE(nullptr, openMenu()); });
   key(KeyCode::Escape);
   run("Main.showPopup();");
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_EQ("", takeLog());
}

TEST_F(MenuPopUpTest, APressOutsideClosesWithNoChoiceAndTimersRunMeanwhile)
{
   run("function tick() { $ticked = 1; } $ticked = 0; schedule(5, 0, tick);");
   ScriptedFrames::add([] { return Con::readVariable("ticked")[0] == '1'; });
   ScriptedFrames::addAction([this] {
      moveTo(600, 400);
      press();
   });
   run("Main.showPopup(10, 10);");
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_EQ("", takeLog());
   // Later presses reach the screen below again.
   EXPECT_EQ(find("Content"), canvas()->getContent());
}

TEST_F(MenuPopUpTest, ScriptsThatDeleteTheMenuOrTheCanvasEndTheMenuQuietly)
{
   // From "onSelectItem": the menu goes after its callback.
   run("function Sub::onSelectItem(%this, %position, %text) { $log = \"chosen\"; Main.delete(); }");
   clickRow(0, 0);
   run("Sub.showPopup(10, 10);");
   EXPECT_EQ("chosen", takeLog());
   EXPECT_EQ("00", eval("isObject(Main) @ isObject(Sub)"));
   EXPECT_EQ(nullptr, openMenu());

   // While open: the pop-up goes, nothing is chosen.
   run("new PopupMenu(Lone) { isPopup = 1; }; Lone.insertItem(0, \"Only\");");
   ScriptedFrames::addAction([] { Con::evaluateText("Lone.delete();"); });
   run("Lone.showPopup(10, 10);");
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_EQ("", takeLog());

   run("new PopupMenu(Last) { isPopup = 1; }; Last.insertItem(0, \"Only\");");
   ScriptedFrames::addAction([] { Con::evaluateText("Canvas.delete();"); });
   run("Last.showPopup(10, 10);");
   EXPECT_EQ(nullptr, canvas());
   EXPECT_EQ("", takeLog());
   EXPECT_EQ("1", eval("isObject(Last)"));
}

TEST_F(MenuPopUpTest, ASecondMenuIsRefusedAndQuitEndsTheLoop)
{
   run("new PopupMenu(Second) { isPopup = 1; }; Second.insertItem(0, \"Two\");");
   ScriptedFrames::addAction([this] {
      OutputCapture capture;
      Con::evaluateText("Second.showPopup(10, 10);");
      ASSERT_EQ(1u, capture.lines().size());
      EXPECT_EQ(std::string("PopupMenu::showPopup - another menu is open; ") + find<SimObject>("Second")->idText() +
                   " is not shown.",
                capture.lines()[0].text);
      EXPECT_EQ(5u, level(0)->rowCount());
   });
   // The platform step after this one posts the exit request.
   ScriptedFrames::addAction([] { Con::evaluateText("quit();"); });
   run("Main.showPopup(10, 10);");
   EXPECT_FALSE(mGame->isRunning());
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_EQ("", takeLog());
}

TEST_F(MenuPopUpTest, WithoutACanvasNothingOpens)
{
   mGame->services().setCanvas(nullptr);
   run("Main.showPopup(10, 10);");
   EXPECT_EQ(nullptr, openMenu());
   EXPECT_EQ("", takeLog());
}
