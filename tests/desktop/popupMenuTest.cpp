// Choosing menu items: what reaches "onSelectItem", greyed and unknown items,
// routing through submenus and past a menu's 99th insert, and the
// native-cursor flag while a pop-up is up.
#include "desktop/popupMenu.h"

#include "console/console.h"
#include "platform/displayConnection.h"
#include "support/consoleCapture.h"
#include "support/recordingGame.h"
#include "support/simTest.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
::testing::Environment* const gPopupMenuTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// SetUp defines one script callback for the whole PopupMenu class, which records the menu's name,
// the position and the text in $selected and returns $answer. The tests drive a menu from C++ and
// read the record back through selected().
class PopupMenuTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // Each menu's callback writes down where it was called and answers $answer.
      Con::evaluateText("function PopupMenu::onSelectItem(%this, %position, %text)"
                        "{ $selected = %this.getName() SPC %position SPC %text; return $answer; }");
      // An answer of "1" makes handleSelect return true. A test that wants a refusal writes "0"
      // itself.
      Con::writeVariable("answer", "1");
      Con::writeVariable("selected", "");
   }
   void TearDown() override
   {
      // The shower belongs to the class, not to one menu, and a test's lambda captures that test's
      // locals by reference. Left in place, it could be called after those locals are gone.
      PopupMenu::setPopupShower(nullptr);
      SimTest::TearDown();
   }

   static std::string selected() { return Con::readVariable("selected"); }
};
} // namespace

TEST_F(PopupMenuTest, ASelectionReachesOnSelectItemWithItsPositionAndText)
{
   PopupMenu* menu = make<PopupMenu>("Menu");
   const U32 first = U32(menu->insertItem(0, "Open", "Ctrl+O"));
   // An item with no text still takes up a position, so "Close" after it reports position 2.
   menu->insertItem(1, "", "");
   const U32 third = U32(menu->insertItem(2, "Close", ""));
   const U32 greyed = U32(menu->insertItem(3, "Greyed", ""));
   menu->enableItem(3, false);

   struct Case
   {
      U32 id;
      const char* text;
      const char* answer;
      bool result;
      const char* selected;
   };
   // Text passed in reaches the callback unchanged. With null, the text is the item's own, a tab
   // and its accelerator, so "Close" without one ends in a bare tab. The greyed item is refused
   // with null text but goes through when text is given.
   const Case cases[] = {
      {first, "given", "1", true, "Menu 0 given"},
      {first, nullptr, "1", true, "Menu 0 Open\tCtrl+O"},
      {third, nullptr, "0", false, "Menu 2 Close\t"},
      {greyed, nullptr, "1", false, ""},
      {greyed, "given", "1", true, "Menu 3 given"},
   };
   for (const Case& c : cases)
   {
      // Cleared for each row, so the empty result expected of the greyed item can't be confused
      // with the previous row's selection.
      Con::writeVariable("selected", "");
      Con::writeVariable("answer", c.answer);
      EXPECT_EQ(c.result, menu->handleSelect(c.id, c.text)) << c.id;
      EXPECT_EQ(c.selected, selected()) << c.id;
   }

   OutputCapture capture;
   EXPECT_FALSE(menu->handleSelect(first + 50, nullptr));
   ASSERT_EQ(1u, capture.lines().size());
   EXPECT_EQ("PopupMenu::handleSelect - Could not find menu item position for ID " + std::to_string(first + 50) +
                " ... this shouldn't happen!",
             capture.lines()[0].text);
}

TEST_F(PopupMenuTest, ASubmenusItemIsRoutedToItDepthFirst)
{
   PopupMenu* top = make<PopupMenu>("Top");
   PopupMenu* middle = make<PopupMenu>("Middle");
   PopupMenu* inner = make<PopupMenu>("Inner");
   top->insertItem(0, "TopItem", "");
   ASSERT_GE(middle->insertSubMenu(0, "Inner", "Inner"), 0);
   ASSERT_GE(top->insertSubMenu(1, "Middle", "Middle"), 0);
   // The item is added after both submenus are attached, so routing has to see what a submenu
   // holds at the time of the call.
   const U32 innerItem = U32(inner->insertItem(0, "Deep", ""));

   EXPECT_TRUE(top->canHandleId(innerItem));
   EXPECT_TRUE(top->handleSelect(innerItem, nullptr));
   // The callback runs on the menu that holds the item, with the position inside that menu, not on
   // the menu that was asked.
   EXPECT_EQ("Inner 0 Deep\t", selected());
}

TEST_F(PopupMenuTest, EveryIdOfAMenuWithManyInsertsRoutesToTheMenuHoldingIt)
{
   PopupMenu* many = make<PopupMenu>("Many");
   PopupMenu* next = make<PopupMenu>("Next");
   PopupMenu* owner = make<PopupMenu>("Owner");
   ASSERT_GE(owner->insertSubMenu(0, "Many", "Many"), 0);
   ASSERT_GE(owner->insertSubMenu(1, "Next", "Next"), 0);
   for (int i = 0; i < 150; ++i)
      many->insertItem(i, ("item" + std::to_string(i)).c_str(), "");
   // Inserted after the 150 items of "Many". If their ids ran over into those of "Next", this id
   // would repeat one of them and the set below would hold fewer than 151.
   const U32 nextItem = U32(next->insertItem(0, "other", ""));

   std::vector<U32> ids;
   for (const PopupMenu::Item& item : many->items())
      ids.push_back(item.id);
   ids.push_back(nextItem);
   EXPECT_EQ(ids.size(), std::set<U32>(ids.begin(), ids.end()).size()) << "ids are unique";
   for (size_t position = 0; position < 150; ++position)
   {
      EXPECT_FALSE(next->canHandleId(ids[position])) << position;
      ASSERT_TRUE(owner->handleSelect(ids[position], nullptr)) << position;
      EXPECT_EQ("Many " + std::to_string(position) + " item" + std::to_string(position) + "\t", selected());
   }
   EXPECT_TRUE(owner->handleSelect(nextItem, nullptr));
   EXPECT_EQ("Next 0 other\t", selected());
}

TEST_F(PopupMenuTest, TheNativeCursorIsShownWhileAPopupIsUp)
{
   RecordingGame game;
   PopupMenu* menu = make<PopupMenu>("Menu");
   const U32 chosen = U32(menu->insertItem(0, "Pick", ""));
   DisplayConnection& display = game.services().display();
   bool nativeWhileUp = false;
   S32 shownX = 0;
   S32 shownY = 0;
   // The shower stands in for drawing the menu and returns the id of the chosen item, which
   // showPopup passes on as a selection. The cursor flag has to be sampled in here, because it is
   // set back before showPopup returns.
   PopupMenu::setPopupShower([&](PopupMenu&, S32 x, S32 y) {
      nativeWhileUp = display.isNativeCursor();
      shownX = x;
      shownY = y;
      return chosen;
   });

   ASSERT_FALSE(display.isNativeCursor());
   menu->showPopup(10, 20);
   EXPECT_TRUE(nativeWhileUp);
   EXPECT_FALSE(display.isNativeCursor());
   EXPECT_EQ(10, shownX);
   EXPECT_EQ(20, shownY);
   EXPECT_EQ("Menu 0 Pick\t", selected());

   // Without anyone to draw it, a pop-up chooses nothing.
   PopupMenu::setPopupShower(nullptr);
   // Without this, the "Pick" selection from the first pop-up would still be in the variable.
   Con::writeVariable("selected", "");
   menu->showPopup(-1, -1);
   EXPECT_EQ("", selected());
   EXPECT_FALSE(display.isNativeCursor());
}
