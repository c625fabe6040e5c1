// Text lists, pop-up menus, list boxes and the directory controls awake on a
// canvas without a window: clicks and keys posted into the platform queue,
// cell sizes from the pinned font, the pop-up's placement above and below,
// its companions on layer 99 and their deletion, the list box's modifier
// clicks, and file lists over folders scripts can't read or long names.
#include "console/console.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiDirectoryFileListCtrl.h"
#include "gui/controls/guiListBoxCtrl.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/controls/guiTextListCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Each test builds a small control tree by script, posts mouse and key events at computed pixels
// and compares the notes that script callbacks leave in one global log. The fixture supplies the
// profiles, a 640 by 480 canvas, the click helper and the row height taken from the real font, so
// that positions follow the font. takeLog() empties the log as it reads it, which lets consecutive
// steps be checked separately. Most trees need NoteFunction run beforehand for their callbacks to
// log. The file list tests add a temporary working folder on top of the same fixture.
class ListControlsTest : public WindowlessCanvasTest
{
protected:
   // ListProfile inherits the font and adds key focus and mouse handling, which the key and click
   // tests need. The canvas size is part of the expected results: the pop-up tests compute the
   // room below a control from the height of 480.
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };"
          "new GuiControlProfile(ListProfile : GuiDefaultProfile) { canKeyFocus = 1; modal = 1; };"
          "$log = \"\";");
      canvas()->resize(Point2I(0, 0), Point2I(640, 480));
   }

   // The log scripts append to with note(), then emptied.
   static std::string takeLog()
   {
      // The text is copied before the log is emptied. Each note ends in a semicolon, so two notes
      // read as "select 101 row1;cmd;".
      const std::string log = eval("$log");
      run("$log = \"\";");
      return log;
   }

   // The pointer is moved first, since the button events carry no position here. The modifier is
   // put on both press and release, as if the key were held throughout.
   void click(S32 x, S32 y, U8 modifier = 0)
   {
      moveTo(x, y);
      post(mouseButtonEvent(InputAction::Make, modifier));
      post(mouseButtonEvent(InputAction::Break, modifier));
   }

   // A row is the font's height plus 2. The text list and list box tests compare this with the
   // control's own measure before they aim clicks with it.
   static S32 rowHeight() { return fontHeight() + 2; }
   static S32 fontHeight()
   {
      GuiControlProfile* profile = find<GuiControlProfile>("GuiDefaultProfile");
      // Tests may ask for the height before any control uses the profile, as the placement test
      // does, so the profile is given a user for as long as its font is read and is released again
      // afterwards.
      profile->addUser();
      const S32 height = S32(profile->getFont()->getHeight());
      profile->removeUser();
      return height;
   }
};

// The controls' command strings call onCommand() and onAltCommand(), and the callbacks in the
// trees call note(). Run this before any step whose log is checked.
const char* const NoteFunction = "function note(%text) { $log = $log @ %text @ \";\"; }"
                                  "function onCommand() { note(\"cmd\"); }"
                                  "function onAltCommand() { note(\"alt\"); }";
} // namespace

// ---------------------------------------------------------------------------
// Text list

// A 200 x 100 scroll control at (10, 10) with a list of five rows; the list
// starts at the content's corner (11, 11).
const char* const TextListTree =
   "new GuiControl(Form) { extent = \"640 480\";"
   "  new GuiScrollCtrl(Scroll) { profile = ListProfile; position = \"10 10\"; extent = \"200 100\";"
   "    hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
   "    new GuiTextListCtrl(TL) { profile = ListProfile; command = \"onCommand();\"; altCommand = \"onAltCommand();\"; };"
   "  };"
   "};"
   "function TL::onSelect(%this, %id, %text) { note(\"select \" @ %id @ \" \" @ %text); }"
   "function TL::onDeleteKey(%this, %id) { note(\"delete \" @ %id); }"
   "for ($i = 0; $i < 20; $i++) TL.addRow(100 + $i, \"row\" @ $i);"
   "Canvas.setContent(Form);";

TEST_F(ListControlsTest, ClicksSelectARowAndASecondClickRunsTheAltCommand)
{
   run(NoteFunction);
   run(TextListTree);
   GuiTextListCtrl* list = find<GuiTextListCtrl>("TL");
   ASSERT_TRUE(list && list->isAwake());
   const S32 row = rowHeight();
   EXPECT_EQ(row, list->getCellSize().y);
   // Aims at the middle of row 1: the list begins at y 11, one full row is skipped and half a row
   // added. With rows 18 pixels high that is 11 + 18 + 9 = 38. Row n has the id 100 + n, hence
   // 101.
   click(20, 11 + row + row / 2);
   EXPECT_EQ("select 101 row1;cmd;", takeLog());
   // The same row clicked again reports the selection and the command once more, and the
   // alternative command after them.
   click(20, 11 + row + row / 2);
   EXPECT_EQ("select 101 row1;cmd;alt;", takeLog());
   // No time is advanced before this click either, but it lands on another row, so the alternative
   // command stays out.
   click(20, 11 + 2 * row + row / 2);
   EXPECT_EQ("select 102 row2;cmd;", takeLog());
}

TEST_F(ListControlsTest, KeysMoveTheSelectionAndScrollTheContainerWithoutSelecting)
{
   run(NoteFunction);
   run(TextListTree);
   GuiTextListCtrl* list = find<GuiTextListCtrl>("TL");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("Scroll");
   // Keys go to the first responder, so the list must have the focus before the first key is
   // posted.
   list->makeFirstResponder(true);
   const S32 row = list->getCellSize().y;
   // The greatest offset puts the last of the twenty rows at the bottom of the visible area. With
   // rows of 18 and a visible height of 98 it is 360 - 98 = 262.
   const S32 maxOffset = 20 * row - scroll->getContentExtent().y;
   struct Step
   {
      U16 key;
      S32 selected;
      S32 offset;
      const char* log;
   };
   // The steps build on each other. From no selection, the first Down selects row 0 and scrolls by
   // one row as well; the next gives row 1 and two rows. End and Home jump to the two limits. The
   // empty logs show that moving by keys does not call onSelect or the command, while Delete
   // reports the id 100 and Return runs the alternative command.
   const Step steps[] = {
      {KeyCode::Down, 0, row, ""},
      {KeyCode::Down, 1, 2 * row, ""},
      {KeyCode::Up, 0, row, ""},
      {KeyCode::End, 19, maxOffset, ""},
      {KeyCode::Home, 0, 0, ""},
      {KeyCode::Delete, 0, 0, "delete 100;"},
      {KeyCode::Return, 0, 0, "alt;"},
   };
   for (const Step& step : steps)
   {
      SCOPED_TRACE(step.key);
      keyDown(step.key);
      keyUp(step.key);
      EXPECT_EQ(step.selected, list->selectedRow());
      // The expected offset is capped, so the table also holds for a font so tall that two rows
      // exceed the scrolling range.
      EXPECT_EQ(std::min(step.offset, maxOffset), scroll->getScrollOffset().y);
      EXPECT_EQ(step.log, takeLog());
   }
   // With no rows, End has nothing to select: the selection stays at -1, the offset at 0 and no
   // callback runs.
   run("TL.clear();");
   keyDown(KeyCode::End);
   EXPECT_EQ(-1, list->selectedRow());
   EXPECT_EQ(0, scroll->getScrollOffset().y);
   EXPECT_EQ("", takeLog());
}

TEST_F(ListControlsTest, CellsFitTheScrollContentOrTheWidestShownColumn)
{
   run(TextListTree);
   GuiTextListCtrl* list = find<GuiTextListCtrl>("TL");
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("Scroll");
   // By default the cell takes the width of the scroll control's content, whatever the rows
   // contain.
   EXPECT_EQ(scroll->getContentExtent().x, list->getCellSize().x);

   GuiControlProfile* profile = find<GuiControlProfile>("GuiDefaultProfile");
   profile->addUser();
   GFont* font = profile->getFont();
   // Both texts are measured up front, because they are the two parts of the tab-separated row
   // added below.
   const S32 wide = S32(font->textWidth("a much wider hidden column"));
   const S32 shown = S32(font->textWidth("shown"));
   profile->removeUser();
   // Turning off fitParentWidth makes the text decide the width. The offset -1 hides the second
   // column, so its much longer text must not count: the width is 8 plus the first column's text.
   run("TL.fitParentWidth = 0; TL.columns = \"0 -1\"; TL.clear(); TL.addRow(1, \"shown\ta much wider hidden column\");");
   EXPECT_EQ(8 + shown, list->getCellSize().x);
   // Now the second column starts at 60 and is shown, so the width is its offset plus its text
   // plus 8. The new row "x" is narrower and changes nothing yet.
   run("TL.columns = \"0 60\"; TL.addRow(2, \"x\");");
   EXPECT_EQ(8 + 60 + wide, list->getCellSize().x);
   // Removing the widest row measures the rest again.
   run("TL.removeRowById(1);");
   EXPECT_EQ(8 + S32(font->textWidth("x")), list->getCellSize().x);
   // An empty list keeps a small width, 9, instead of dropping to zero.
   run("TL.clear();");
   EXPECT_EQ(9, list->getCellSize().x);
}

// ---------------------------------------------------------------------------
// Pop-up menu

namespace
{
// A pop-up 100 x 20 at (x, y) with `count` entries "e0".."e<count-1>" (ids 0..).
std::string popUpTree(S32 x, S32 y, S32 count, bool reverse, const char* className = "GuiPopUpMenuCtrl")
{
   // An earlier Form is deleted first, so a test can call this repeatedly within a loop. Entry ids
   // equal their creation index, which lets tests tell an entry from the row it is shown on. A
   // count of 0 leaves the list empty for tests that add their own entries. Running it again also
   // restores the logging onSelect and onCancel callbacks.
   return std::string("if (isObject(Form)) Form.delete();"
                      "new GuiControl(Form) { extent = \"640 480\"; new ") +
          className + "(Pop) { profile = ListProfile; position = \"" + std::to_string(x) + " " + std::to_string(y) +
          "\"; extent = \"100 20\"; reverseTextList = " + (reverse ? "1" : "0") +
          "; command = \"onCommand();\"; }; };"
          "for ($i = 0; $i < " +
          std::to_string(count) +
          "; $i++) Pop.add(\"e\" @ $i, $i);"
          "function Pop::onSelect(%this, %id, %text) { note(\"select \" @ %id @ \" \" @ %text); }"
          "function Pop::onCancel(%this) { note(\"cancel\"); }"
          "Canvas.setContent(Form);";
}
} // namespace

TEST_F(ListControlsTest, TheListOpensBelowShortenedOrAboveTheControl)
{
   run(NoteFunction);
   const S32 row = rowHeight();
   // The scroll control's frame: 2 x (border 1 + margin 0).
   const S32 frame = 2;
   struct Case
   {
      const char* name;
      S32 y;
      S32 count;
      bool reverse;
      S32 scrollY;
      S32 height;
      S32 nearestEntry; // the entry on the row next to the control
   };
   // The control is 20 high, so a list below it starts at y + 20: at 100 it starts at 120. At 440
   // just 20 pixels remain below, so the list ends at the control's top instead. When neither side
   // is enough, the roomier one is used: at 200 there are 260 pixels below against 200 above, at
   // 300 there are 160 below against 300 above, so that list starts at 0 and is 300 high.
   const Case cases[] = {
      {"below", 100, 5, false, 120, 5 * row + frame, 0},
      {"below, shortened", 200, 40, false, 220, 480 - 220 - frame, 0},
      {"above", 440, 5, false, 440 - (5 * row + frame), 5 * row + frame, 4},
      {"above, reversed", 440, 5, true, 440 - (5 * row + frame), 5 * row + frame, 0},
      {"too long for either side: above, shortened", 300, 60, false, 0, 300, 59},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      run(popUpTree(10, test.y, test.count, test.reverse));
      // Opens the list from script, without the mouse, so no hover or press affects the result.
      run("Pop.forceOnAction();");
      GuiPopUpMenuCtrl* popup = find<GuiPopUpMenuCtrl>("Pop");
      ASSERT_TRUE(popup->isListOpen());
      GuiScrollCtrl* scroll = popup->openScroll();
      GuiPopupTextListCtrl* list = popup->openList();
      ASSERT_TRUE(scroll && list);
      EXPECT_EQ(Point2I(10, test.scrollY), scroll->getPosition());
      EXPECT_EQ(test.height, scroll->getExtent().y);
      // Without a choice to scroll to, the list starts at the top of the
      // content area: its first row shows whole, under the border.
      EXPECT_EQ(Point2I(0, 0), scroll->getScrollOffset());
      EXPECT_EQ(scroll->getContentPosition(), list->getPosition());
      EXPECT_EQ(99, popup->openBackground()->getLayer());
      const bool above = test.scrollY < test.y;
      // Above the control its neighbour is the last row, below it the first. Without reversal a
      // list of five opened upward has entry 4 next to the control; reversal puts entry 0 there.
      const S32 nearRow = above ? S32(list->rowCount()) - 1 : 0;
      EXPECT_EQ(test.nearestEntry, list->row(U32(nearRow)).id);
      // Closing without a choice reports the cancel first and then still runs the command. Reading
      // the log here also empties it for the next case.
      run("Pop.forceClose();");
      EXPECT_EQ("cancel;cmd;", takeLog());
   }
}

TEST_F(ListControlsTest, AReversedListReportsTheEntryShownOnTheChosenRow)
{
   run(NoteFunction);
   // At y 440 the list opens upward and is reversed, so its rows run from e4 at the top down to
   // e0.
   run(popUpTree(10, 440, 5, true));
   run("Pop.forceOnAction();");
   GuiPopUpMenuCtrl* popup = find<GuiPopUpMenuCtrl>("Pop");
   GuiScrollCtrl* scroll = popup->openScroll();
   // The scroll control's origin on the canvas plus the offset of its content area gives the
   // corner of the first row, past the border.
   const Point2I content = scroll->toGlobalCoords(Point2I(0, 0)) + scroll->getContentPosition();
   moveTo(content.x + 5, content.y + rowHeight() / 2);
   post(mouseButtonEvent(InputAction::Make, 0));
   post(mouseButtonEvent(InputAction::Break, 0));
   EXPECT_FALSE(popup->isListOpen());
   // The top row is row 0 but shows e4, so the report, the text and the selected id must name the
   // entry and not the row number.
   EXPECT_EQ("select 4 e4;cmd;", takeLog());
   EXPECT_EQ("e4", std::string(popup->getText()));
   EXPECT_EQ("4", eval("Pop.getSelected()"));
}

TEST_F(ListControlsTest, EscapeCancelsAndAPressOutsideReportsTheRowSelectedAtOpening)
{
   run(NoteFunction);
   struct Case
   {
      const char* name;
      S32 y;
      bool reverse;
      const char* outsideLog;
   };
   // The outcome of a press outside depends on how the list opened: downward or reversed it
   // reports the selected entry, upward without reversal it counts as a cancel. Entry 2 is the
   // middle one of five, so it sits on row 2 in either order.
   const Case cases[] = {
      {"opened downward", 100, false, "select 2 e2;cmd;"},
      {"opened upward, reversed", 440, true, "select 2 e2;cmd;"},
      {"opened upward", 440, false, "cancel;cmd;"},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      run(popUpTree(10, test.y, 5, test.reverse));
      // Setting the selection this way leaves no note, as the log below begins with the cancel.
      run("Pop.setSelected(2, 0); Pop.forceOnAction();");
      keyDown(KeyCode::Escape);
      EXPECT_EQ("cancel;cmd;", takeLog());
      // Escape resets the selected id to 0 but leaves the text "e2" in place, so the two no longer
      // agree. That is why the selection is set again before the second half.
      EXPECT_EQ("0", eval("Pop.getSelected()"));
      EXPECT_EQ("e2", eval("Pop.getText()"));

      run("Pop.setSelected(2, 0); Pop.forceOnAction();");
      // The point is far from the pop-up, which spans x 10 to 110, and from its list.
      click(600, 10);
      EXPECT_FALSE(find<GuiPopUpMenuCtrl>("Pop")->isListOpen());
      EXPECT_EQ(test.outsideLog, takeLog());
   }
}

TEST_F(ListControlsTest, ALongEntryWidensTheListAndMovesItLeftAtTheRightEdge)
{
   // The control's right edge is at 560 + 100 = 660, already past the canvas width of 640.
   run(popUpTree(560, 100, 3, false));
   run("Pop.add(\"an entry far wider than the control itself\", 9); Pop.forceOnAction();");
   GuiPopUpMenuCtrl* popup = find<GuiPopUpMenuCtrl>("Pop");
   GuiScrollCtrl* scroll = popup->openScroll();
   GuiControlProfile* profile = find<GuiControlProfile>("ListProfile");
   const S32 text = S32(profile->getFont()->textWidth("an entry far wider than the control itself"));
   // Margin 0 adds 2; the bar is 16 plus twice the border of 1.
   const S32 width = profile->mTextOffset.x + 16 + 2 + text + 2;
   EXPECT_EQ(width, scroll->getExtent().x);
   // The list moves left by what it is wider than the control, so both right edges coincide. A
   // width of 300 gives 560 - 200 = 360, and 360 + 300 is 660 again.
   EXPECT_EQ(560 - (width - 100), scroll->getPosition().x);
   run("Pop.forceClose();");
}

TEST_F(ListControlsTest, OpeningTwiceKeepsOneSetOfCompanionsAndClosingDeletesThem)
{
   run(NoteFunction);
   run(popUpTree(10, 100, 5, false));
   // The second call arrives while the list is open and must not add another set of companions.
   run("Pop.forceOnAction(); Pop.forceOnAction();");
   GuiPopUpMenuCtrl* popup = find<GuiPopUpMenuCtrl>("Pop");
   U32 onLayer99 = 0;
   for (U32 i = 0; i < canvas()->count(); ++i)
      if (static_cast<GuiControl*>(canvas()->at(i))->getLayer() == 99)
         ++onLayer99;
   EXPECT_EQ(1u, onLayer99);
   // The ids are saved as text because the pointers are of no use once the list has closed; a
   // script can still ask whether an id exists.
   const std::string ids = std::to_string(popup->openList()->getId()) + " " +
                           std::to_string(popup->openScroll()->getId()) + " " +
                           std::to_string(popup->openBackground()->getId());
   run("Pop.forceClose();");
   EXPECT_EQ("0 0 0", eval("isObject(getWord(\"" + ids + "\", 0)) SPC isObject(getWord(\"" + ids +
                           "\", 1)) SPC isObject(getWord(\"" + ids + "\", 2))"));
   // A callback that deletes the control still takes the companions with it.
   run("function Pop::onCancel(%this) { %this.delete(); } Pop.forceOnAction();");
   // The callback now deletes the pop-up while it is being closed by Escape. The list's id is
   // taken beforehand, as afterwards neither the control nor its list can be asked.
   const std::string list = std::to_string(find<GuiPopUpMenuCtrl>("Pop")->openList()->getId());
   keyDown(KeyCode::Escape);
   EXPECT_EQ("0 0", eval("isObject(Pop) SPC isObject(" + list + ")"));
   // Deleting the open control closes it first.
   run(popUpTree(10, 100, 5, false));
   // The tree had to be built anew because the last step deleted the pop-up. This time the
   // deletion comes from outside, with the list still open.
   run("Pop.forceOnAction();");
   const std::string background = std::to_string(find<GuiPopUpMenuCtrl>("Pop")->openBackground()->getId());
   run("Pop.delete();");
   EXPECT_EQ("0", eval("isObject(" + background + ")"));
}

TEST_F(ListControlsTest, ExListsReportHoveredCategoriesAndStayOpenOnThem)
{
   run(NoteFunction);
   run(popUpTree(10, 100, 0, false, "GuiPopUpMenuCtrlEx"));
   // The category takes row 0, so apple with id 1 is on row 1 and pear on row 2.
   run("Pop.addCategory(\"Fruit\"); Pop.add(\"apple\", 1); Pop.add(\"pear\", 2);"
       "function Pop::onHotTrackItem(%this, %id) { note(\"hot \" @ %id); }"
       "Pop.forceOnAction();");
   GuiPopUpMenuCtrl* popup = find<GuiPopUpMenuCtrl>("Pop");
   GuiScrollCtrl* scroll = popup->openScroll();
   const Point2I content = scroll->toGlobalCoords(Point2I(0, 0)) + scroll->getContentPosition();
   const S32 row = rowHeight();
   // Hovering apple reports its id 1, and moving up to the category reports -1, since a category
   // has no entry to choose.
   moveTo(content.x + 5, content.y + row + row / 2);
   moveTo(content.x + 5, content.y + row / 2);
   EXPECT_EQ("hot 1;hot -1;", takeLog());
   // Pressing the category chooses nothing and keeps the list open. It also leaves no note, as the
   // log read at the end starts with the next hover.
   post(mouseButtonEvent(InputAction::Make, 0));
   post(mouseButtonEvent(InputAction::Break, 0));
   EXPECT_TRUE(popup->isListOpen());
   moveTo(content.x + 5, content.y + row + row / 2);
   post(mouseButtonEvent(InputAction::Make, 0));
   post(mouseButtonEvent(InputAction::Break, 0));
   EXPECT_FALSE(popup->isListOpen());
   EXPECT_EQ("hot 1;select 1 apple;cmd;", takeLog());
}

// ---------------------------------------------------------------------------
// List box

namespace
{
// The box sits at the canvas corner, so item i begins at y = i * row and clicks need no offset.
const char* const ListBoxTree =
   "new GuiControl(Form) { extent = \"640 480\";"
   "  new GuiListBoxCtrl(LB) { profile = ListProfile; position = \"0 0\"; };"
   "};"
   "function LB::onSelect(%this, %index, %text) { note(\"select \" @ %index); }"
   "function LB::onUnSelect(%this, %index, %text) { note(\"unselect \" @ %index); }"
   "function LB::onDoubleClick(%this) { note(\"double\"); }"
   "for ($i = 0; $i < 8; $i++) LB.addItem(\"item\" @ $i);"
   "Canvas.setContent(Form);";
} // namespace

TEST_F(ListControlsTest, ListBoxClicksToggleWithCtrlAndSelectRangesWithShift)
{
   run(NoteFunction);
   run(ListBoxTree);
   GuiListBoxCtrl* box = find<GuiListBoxCtrl>("LB");
   const S32 row = box->itemSize().y;
   EXPECT_EQ(fontHeight() + 2, row);
   auto clickItem = [&](S32 index, U8 modifier) {
      // Apart in time, so that no two clicks make a double click.
      Platform::advanceVirtualTime(1000);
      click(20, index * row + row / 2, modifier);
   };
   // The plain click sets the anchor at 2, and the Shift click selects everything from there to 5.
   // Ctrl then takes out 3 alone.
   clickItem(2, 0);
   clickItem(5, InputModifier::LeftShift);
   EXPECT_EQ("2 3 4 5 ", eval("LB.getSelectedItems()"));
   clickItem(3, InputModifier::LeftControl);
   EXPECT_EQ("2 4 5 ", eval("LB.getSelectedItems()"));
   clickItem(2, 0);
   EXPECT_EQ("2 4 5 ", eval("LB.getSelectedItems()")) << "a plain click on the lowest keeps the others";
   // Item 6 lies outside the selection, so it replaces it. A single index comes back without the
   // trailing space that the longer results have.
   clickItem(6, 0);
   EXPECT_EQ("6", eval("LB.getSelectedItems()"));
   // The replaced items 2, 4 and 5 leave no unselect note, unlike item 3, and the plain click on
   // the already selected item 2 leaves no note at all.
   EXPECT_EQ("select 2;select 3;select 4;select 5;unselect 3;select 6;", takeLog());
   // The anchor's item goes: a Shift click adds only the clicked item.
   run("LB.deleteItem(6);");
   clickItem(1, InputModifier::LeftShift);
   EXPECT_EQ("1", eval("LB.getSelectedItems()"));
   takeLog();
   // The pause separates this pair from the click before it. Between the two clicks no time
   // passes, so the second one counts as a double click and does not report the selection again.
   Platform::advanceVirtualTime(1000);
   click(20, 4 * row + row / 2);
   click(20, 4 * row + row / 2);
   EXPECT_EQ("select 4;double;", takeLog());
}

// ---------------------------------------------------------------------------
// Directory controls

TEST_F(ListControlsTest, AWokenDirectoryTreeRemovesItself)
{
   run("new GuiControl(Form) { extent = \"640 480\"; }; Canvas.setContent(Form);"
       "new GuiDirectoryTreeCtrl(Tree);");
   // The id is kept because the object is expected to be gone after the next step. Form is already
   // the canvas's content, so adding the tree to it wakes the tree, and the refused wake must be
   // logged and end in its deletion.
   const std::string id = eval("Tree.getId()");
   OutputCapture capture;
   run("Form.add(Tree);");
   const std::vector<std::string> texts = capture.texts();
   EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "GuiControl::awaken: failed onWake for obj: Tree"));
   EXPECT_EQ("0", eval("isObject(" + id + ")"));
}

namespace
{
// The working folder is a scratch folder while the test runs.
class FileListTest : public ListControlsTest
{
protected:
   // The old working folder is remembered before the change, because TearDown() goes back to it.
   // Scripts can then name the folders relative to the scratch folder, as in setPath("many", ...).
   void SetUp() override
   {
      ListControlsTest::SetUp();
      mSaved = Platform::getWorkingDirectory();
      ASSERT_TRUE(Platform::setWorkingDirectory(mFolder.path().c_str()));
      run("new GuiDirectoryFileListCtrl(Files) { profile = ListProfile; };");
   }
   void TearDown() override
   {
      // Leaving the scratch folder comes first, so the process is no longer inside it when the
      // fixture's members are destroyed.
      Platform::setWorkingDirectory(mSaved.c_str());
      ListControlsTest::TearDown();
   }
   // Returns the full path for creating files in the folder, while the scripts use the bare name.
   std::string folder(const char* name)
   {
      const std::string path = mFolder.path() + "/" + name;
      mkdir(path.c_str(), 0755);
      return path;
   }

   ScratchFolder mFolder;
   std::string mSaved;
};
} // namespace

TEST_F(FileListTest, EverySelectedNameComesBackWhateverItsLength)
{
   const std::string many = folder("many");
   std::string expected;
   for (int i = 0; i < 40; ++i)
   {
      // Three digits, 93 letters and ".txt" make exactly 100 characters. Starting at 100 keeps all
      // numbers at three digits, so order by name and order by number are the same.
      const std::string name = std::to_string(100 + i) + std::string(93, 'n') + ".txt";
      std::ofstream(many + "/" + name).put('x');
      expected += (expected.empty() ? "" : " ") + name;
   }
   EXPECT_EQ("1", eval("Files.setPath(\"many\", \"*.txt\")"));
   // With a single argument the selection runs from that row to the end, here all forty.
   run("Files.setCurSelRange(0);");
   EXPECT_EQ(expected, eval("Files.getSelectedFiles()"));
   // Forty names of 100 characters and 39 spaces give 4039, which confirms that the expected text
   // is as long as the test means it to be.
   EXPECT_EQ(size_t(40 * 100 + 39), expected.size());
}

TEST_F(FileListTest, AFolderThatCantBeListedIsRefusedAndTheListKept)
{
   // Permissions do not stop root from reading a folder, so the refusal could not be provoked.
   if (geteuid() == 0)
      GTEST_SKIP() << "root reads every folder";
   std::ofstream(folder("open") + "/seen.txt").put('x');
   const std::string locked = folder("locked");
   std::ofstream(locked + "/hidden.txt").put('x');
   EXPECT_EQ("1", eval("Files.setPath(\"open\", \"*.txt\")"));
   chmod(locked.c_str(), 0);
   EXPECT_EQ("0", eval("Files.setPath(\"locked\", \"*.*\")"));
   // The permissions come back right after the call, before any check, so the scratch folder's
   // contents can be reached again when it is cleaned up.
   chmod(locked.c_str(), 0755);
   // The refused call passed "*.*", yet the filter is still "*.txt": path, filter and rows all
   // stay as the last successful call left them.
   EXPECT_EQ("1 seen.txt *.txt", eval("Files.getItemCount() SPC Files.getItemText(0) SPC Files.filter"));
   EXPECT_NE(std::string::npos, eval("Files.path").find("/open"));
}
