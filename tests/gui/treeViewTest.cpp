// The tree view through the canvas without a window: row texts and class
// icons, mouse selection with Ctrl, Shift and Alt, expand buttons, double
// clicks and the right button, key navigation, Alt+arrow restructuring and
// drag and drop between sets, and objects deleted while the tree dispatches.
// The tree sits in a scroll control; its profile has a generated 13-piece
// bitmap array of 16 x 20 pieces and the pinned test font.
#include "console/console.h"
#include "console/objects/simSet.h"
#include "dgl/gFont.h"
#include "gui/controls/guiTreeViewCtrl.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/controlPieces.h"
#include "gui/support/windowlessCanvas.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{
// Has to match the itemHeight that showTree sets, since the click points and the expected extents
// are computed from it.
const S32 rowHeight = 20;
const S32 pieceWidth = 16;

// Object names are interned without letter case: an earlier test may have
// spelt one differently, so names are compared in lower case.
std::string lower(std::string text)
{
   // The cast matters for bytes above 127: std::tolower is undefined for negative values other
   // than EOF.
   for (char& c : text)
      c = char(std::tolower(static_cast<unsigned char>(c)));
   return text;
}

void installPicture(const char* name, const std::vector<std::vector<Point2I>>& bands)
{
   BitmapArrayPicture picture = makeBitmapArrayPicture(bands, ColorI(255, 0, 255));
   // release() gives the bitmap up, so the picture no longer frees it when it goes out of scope.
   TextureManager::installBitmap(name, picture.bitmap.release(), KeepBitmapTexture, false);
}

// Builds trees from script, describes their rows as one string and turns rows into canvas points.
// The tests click and press keys through the canvas and compare the strings before and after.
class TreeViewTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // The pictures are installed before the profiles that name them, so the names "gui/bars37"
      // and "gui/tree13" find a bitmap without a file.
      installPicture("gui/bars37", scrollBarPieceBands(37));
      installPicture("gui/tree13", {std::vector<Point2I>(13, Point2I(pieceWidth, rowHeight))});
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(BarsProfile) { modal = 1; bitmap = \"gui/bars37\"; };"
          "new GuiControlProfile(GuiTreeViewProfile) { modal = 1; canKeyFocus = 1; bitmap = \"gui/tree13\";"
          "  fontType = \"DejaVu Sans\"; fontSize = 14; };"
          "$log = \"\";"
          "function logged(%what) { $log = trim($log SPC %what); }");
      // Script functions outlive a test: every callback starts quiet.
      for (const char* callback : {"onSelect", "onAddSelection", "onRemoveSelection", "onKeyDown",
                                   "onRightMouseDown", "onInstantGroupSelected"})
         run(std::string("function T::") + callback + "(%this, %a, %b, %c) {}");
   }

   // The log of script callbacks so far, emptied.
   static std::string takeLog()
   {
      const std::string log = eval("$log");
      run("$log = \"\";");
      return log;
   }

   // A tree T with the given fields in scroll control Scroll, on the canvas.
   void showTree(const std::string& fields = "")
   {
      // The caller's fields follow the defaults, so they can add to them or replace them.
      run("new GuiControl(Form) { extent = \"640 480\";"
          "  new GuiScrollCtrl(Scroll) { profile = BarsProfile; extent = \"400 300\";"
          "    new GuiTreeViewCtrl(T) { profile = GuiTreeViewProfile; itemHeight = 20; " +
          fields + " }; }; };"
                   "Canvas.setContent(Form);");
   }

   // The editable inspector tree of G { S { a, b }, c }, all expanded: rows
   // G, S, a, b, c.
   void showInspectorTree(const std::string& fields = "")
   {
      run("new SimGroup(G) { new SimGroup(S) { new ScriptObject(a); new ScriptObject(b); };"
          "  new ScriptObject(c); };");
      showTree(fields);
      // G is expanded and the rows are rebuilt before S is looked up. The last rebuild brings in
      // the rows of a and b.
      run("T.open(G);"
          "T.expandItem(T.findItemByObjectId(G.getId()));"
          "T.buildVisibleTree(0);"
          "T.expandItem(T.findItemByObjectId(S.getId()));"
          "T.buildVisibleTree(0);");
   }

   GuiTreeViewCtrl* tree() { return find<GuiTreeViewCtrl>("T"); }

   // The names of the objects (or the texts of the script items) of the rows.
   std::string rows()
   {
      std::string names;
      GuiTreeViewCtrl* view = tree();
      for (S32 row = 0; row < view->visibleRowCount(); ++row)
      {
         const GuiTreeViewCtrl::Item* item = view->rowItem(row);
         if (!item)
            continue;
         // An item without an object was inserted by a script and has just its text.
         const std::string name =
            item->object ? std::string(item->object->getName()) : item->text;
         // The depth is shown by '>' signs: S in G gives ">S" and a in S gives ">>a", so one
         // comparison covers the order, the nesting and what is collapsed.
         names += (names.empty() ? "" : " ") + std::string(item->tabLevel, '>') + name;
      }
      return names;
   }

   S32 rowOfObject(const char* name)
   {
      GuiTreeViewCtrl* view = tree();
      for (S32 row = 0; row < view->visibleRowCount(); ++row)
      {
         const GuiTreeViewCtrl::Item* item = view->rowItem(row);
         if (item && item->object && lower(item->object->getName()) == lower(name))
            return row;
      }
      // An object under a collapsed parent has no row and also gives -1. The point helpers use the
      // row's item without a check, so they need an object whose row is visible.
      return -1;
   }

   // Canvas points of a row: on its expand button, on its text.
   Point2I imagePoint(S32 row)
   {
      const GuiTreeViewCtrl::Item* item = tree()->rowItem(row);
      // For row 1 at level 1 this is x = 16 + 8 = 24 and y = 20 + 10 = 30, the middle of the
      // button piece.
      return tree()->toGlobalCoords(Point2I(item->tabLevel * 16 + pieceWidth / 2, row * rowHeight + rowHeight / 2));
   }
   Point2I textPoint(S32 row)
   {
      const GuiTreeViewCtrl::Item* item = tree()->rowItem(row);
      // Six pixels past the button piece: at level 1 that is x = 16 + 16 + 6 = 38.
      return tree()->toGlobalCoords(Point2I(item->tabLevel * 16 + pieceWidth + 6, row * rowHeight + rowHeight / 2));
   }

   void clickAt(const Point2I& point, U8 modifier = 0, U16 button = KeyCode::MouseLeft)
   {
      // The move comes first because the button events carry no position.
      moveTo(point.x, point.y);
      post(mouseButtonEvent(InputAction::Make, modifier, button));
      post(mouseButtonEvent(InputAction::Break, modifier, button));
   }

   // Presses on one point, drags to another and releases there.
   void dragFromTo(const Point2I& from, const Point2I& to)
   {
      moveTo(from.x, from.y);
      post(mouseButtonEvent(InputAction::Make, 0));
      // The stop halfway gives the tree a drag movement before the mouse reaches the target, as a
      // real drag would.
      moveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
      moveTo(to.x, to.y);
      post(mouseButtonEvent(InputAction::Break, 0));
   }

   std::string selectedNames()
   {
      // Needs defineSelectedNames to have run. The names come in the order of the tree's selection
      // list, which isn't the order of the rows.
      return eval("selectedNames()");
   }

   void defineSelectedNames()
   {
      // Translates item ids into object names. An item whose value isn't an object is listed by
      // its id.
      run("function selectedNames() { %l = T.getSelectedItemList(); %s = \"\";"
          "  for (%i = 0; %i < getWordCount(%l); %i++) {"
          "    %id = getWord(%l, %i);"
          "    %o = T.getItemValue(%id);"
          "    %s = trim(%s SPC (isObject(%o) ? %o.getName() : %id)); }"
          "  return %s; }");
   }
};
} // namespace

TEST_F(TreeViewTest, RowTextsAndClassIcons)
{
   run("new SimGroup(TreeLevel); new SimGroup() { internalName = \"bg\"; }; new SimGroup();");
   showTree();
   struct Case
   {
      std::string object;
      std::string expected;
   };
   const std::string level = eval("TreeLevel.getId()");
   // The three groups were made one right after the other, so the unnamed ones have the ids
   // following TreeLevel's and can be found without a name.
   const std::string internal = eval("TreeLevel.getId() + 1");
   const std::string bare = eval("TreeLevel.getId() + 2");
   const std::vector<Case> cases = {
      {level, level + ": SimGroup - TreeLevel"},
      {internal, internal + ": SimGroup [bg]"},
      {bare, bare + ": SimGroup"},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.expected);
      run("T.open(" + test.object + ");");
      // Opening a tree starts its item ids over, so the opened object is item 1 in each case.
      EXPECT_EQ(test.expected, tree()->getDisplayText(tree()->getItem(1)));
   }
   run("T.clear(); T.insertItem(0, \"plain text\");");
   EXPECT_EQ("plain text", tree()->getDisplayText(tree()->getItem(1)));

   EXPECT_EQ(1, GuiTreeViewCtrl::iconForClass("SimGroup"));
   EXPECT_EQ(6, GuiTreeViewCtrl::iconForClass("Camera"));
   // The class name has to match in letter case: "simgroup" gets the same 29 as a null name, not
   // SimGroup's 1.
   EXPECT_EQ(29, GuiTreeViewCtrl::iconForClass("simgroup"));
   EXPECT_EQ(29, GuiTreeViewCtrl::iconForClass(nullptr));
}

TEST_F(TreeViewTest, TheRowsAreAsWideAsTheWidestTextAndItemHeightZeroDividesSafely)
{
   showTree();
   run("T.insertItem(0, \"a much longer text than the others\");"
       "T.insertItem(0, \"short\");");
   GFont* font = tree()->getProfile()->getFont();
   ASSERT_NE(nullptr, font);
   // The longer text decides the width, although the shorter one was inserted after it. The added
   // parts are measured from the tree's left edge, for an item at level 0.
   const S32 widest = S32(font->textWidth("a much longer text than the others")) + 16 + pieceWidth + rowHeight;
   EXPECT_EQ(widest + 1, tree()->getExtent().x);
   EXPECT_EQ(2 * rowHeight, tree()->getExtent().y);

   run("T.itemHeight = 0; T.buildVisibleTree(0);");
   // Two moves at different heights make the tree look for a row under the mouse while itemHeight
   // is 0. Both rows have to survive it.
   moveTo(50, 5);
   moveTo(50, 6);
   EXPECT_EQ(2, tree()->visibleRowCount());
}

TEST_F(TreeViewTest, ClicksSelectExpandAndRunCommands)
{
   showInspectorTree();
   defineSelectedNames();
   // Each callback writes one word, so the log shows what was called, how often and in which
   // order. The right-button word also holds 1 when the point passed in equals the canvas's cursor
   // position.
   run("function T::onAddSelection(%this, %id) { logged(add @ %id.getName()); }"
       "function T::onRemoveSelection(%this, %id) { logged(remove @ %id.getName()); }"
       "function T::onRightMouseDown(%this, %item, %point, %object) {"
       "  logged(right @ %item @ \"/\" @ (%point $= Canvas.getCursorPos()) @ \"/\" @ %object.getName()); }");
   // An ASSERT, because every later click looks up its row in this layout.
   ASSERT_EQ(lower("G >S >>a >>b >c"), lower(rows()));

   clickAt(textPoint(rowOfObject("a")));
   EXPECT_EQ(lower("a"), lower(selectedNames()));
   clickAt(textPoint(rowOfObject("c")));
   EXPECT_EQ(lower("c"), lower(selectedNames()));
   takeLog();

   // The expand button toggles without selecting.
   clickAt(imagePoint(rowOfObject("S")));
   EXPECT_EQ(lower("G >S >c"), lower(rows()));
   EXPECT_EQ(lower("c"), lower(selectedNames()));
   clickAt(imagePoint(rowOfObject("S")));
   EXPECT_EQ(lower("G >S >>a >>b >c"), lower(rows()));

   // Ctrl toggles and tells twice.
   takeLog();
   clickAt(textPoint(rowOfObject("a")), InputModifier::LeftControl);
   // The item added last comes first in the list, which is why a stands before c.
   EXPECT_EQ(lower("a c"), lower(selectedNames()));
   EXPECT_EQ(lower("adda adda"), lower(takeLog()));
   clickAt(textPoint(rowOfObject("a")), InputModifier::LeftControl);
   EXPECT_EQ(lower("c"), lower(selectedNames()));
   EXPECT_EQ(lower("removea removea"), lower(takeLog()));

   // Shift extends from the most recently added item, both ways.
   clickAt(textPoint(rowOfObject("S")), InputModifier::LeftShift);
   // The range from S down to b is added from the top, each item going to the front: S, then a,
   // then b, ahead of c.
   EXPECT_EQ(lower("b a S c"), lower(selectedNames()));
   clickAt(textPoint(rowOfObject("b")));
   // A plain click on an item that is already selected keeps the whole selection, so that several
   // items can be dragged together.
   EXPECT_EQ(lower("b a S c"), lower(selectedNames()));
   // Needed because a click on a, still selected, wouldn't reduce the selection to a.
   run("T.clearSelection();");
   clickAt(textPoint(rowOfObject("a")));
   clickAt(textPoint(rowOfObject("c")), InputModifier::LeftShift);
   EXPECT_EQ(lower("c b a"), lower(selectedNames()));
   takeLog();

   // Alt on a group makes it the instant group.
   run("function T::onInstantGroupSelected(%this, %group) { logged(instant @ %group.getName()); }");
   clickAt(textPoint(rowOfObject("S")), InputModifier::LeftAlt);
   EXPECT_EQ(lower("instantS"), lower(takeLog()));
   run("new ScriptObject(Fresh);");
   // The instant group takes in objects created without a parent, so Fresh has to be in S.
   EXPECT_EQ("1", eval("S.isMember(Fresh)"));
   // Put back so that objects made later don't end up in S.
   run("$instantGroup = \"\";");

   // A double click on the text runs altCommand; the right button reports.
   run("T.altCommand = \"logged(alt);\";");
   clickAt(textPoint(rowOfObject("b")));
   takeLog();
   // The virtual time hasn't moved since the click above, so this one counts as the second of a
   // double click. The log was emptied in between to leave out what the first one wrote.
   clickAt(textPoint(rowOfObject("b")));
   EXPECT_EQ(lower("alt"), lower(takeLog()));
   clickAt(textPoint(rowOfObject("b")), 0, KeyCode::MouseRight);
   EXPECT_EQ(lower("right" + eval("T.findItemByObjectId(b.getId())") + "/1/b"), lower(takeLog()));
}

TEST_F(TreeViewTest, FullRowSelectTogglesAParentFromAnywhereOnItsRow)
{
   showInspectorTree("fullRowSelect = 1;");
   clickAt(textPoint(rowOfObject("S")));
   EXPECT_EQ(lower("G >S >c"), lower(rows()));
   clickAt(textPoint(rowOfObject("S")));
   EXPECT_EQ(lower("G >S >>a >>b >c"), lower(rows()));
   clickAt(textPoint(rowOfObject("a")));
   // The item a has no children, so a click on its row changes nothing in the layout.
   EXPECT_EQ(lower("G >S >>a >>b >c"), lower(rows()));
}

TEST_F(TreeViewTest, KeysNavigateFromTheSelectedItem)
{
   showInspectorTree();
   defineSelectedNames();
   run("function T::onKeyDown(%this, %mods, %key) { logged(key @ %key); }");
   struct Case
   {
      const char* from;
      // The object to collapse before the key is pressed, or an empty string for a fully expanded
      // tree.
      const char* collapsed;
      U16 key;
      U8 modifier;
      const char* selected;
      const char* rowsAfter;
   };
   const char* all = "G >S >>a >>b >c";
   // Left on an expanded parent collapses it, and on a leaf it goes to the parent. Right expands a
   // collapsed parent and leaves the selection, while on an expanded one it goes to the first
   // child. Up and Down follow the visible rows: from c, Up gives b, but S when S is collapsed.
   const std::vector<Case> cases = {
      {"S", "", KeyCode::Left, 0, "S", "G >S >c"},
      {"a", "", KeyCode::Left, 0, "S", all},
      {"G", "G", KeyCode::Left, 0, "G", "G"},
      {"c", "", KeyCode::Up, 0, "b", all},
      {"c", "S", KeyCode::Up, 0, "S", "G >S >c"},
      {"a", "", KeyCode::Up, 0, "S", all},
      {"S", "S", KeyCode::Right, 0, "S", all},
      {"S", "", KeyCode::Right, 0, "a", all},
      {"c", "", KeyCode::Right, 0, "c", all},
      {"S", "", KeyCode::Down, 0, "a", all},
      {"a", "", KeyCode::Down, 0, "b", all},
      {"b", "", KeyCode::Down, 0, "c", all},
      {"S", "S", KeyCode::Down, 0, "c", "G >S >c"},
      {"b", "", KeyCode::Down, InputModifier::LeftShift, "c", all},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(std::string(test.from) + " key " + std::to_string(test.key));
      run("T.clearSelection();");
      // Earlier cases leave G or S collapsed, so both are opened again before the case collapses
      // its own. The row of the starting object has to be visible for the click below.
      run("T.expandItem(T.findItemByObjectId(G.getId()));"
          "T.expandItem(T.findItemByObjectId(S.getId()));");
      if (*test.collapsed)
         run(std::string("T.expandItem(T.findItemByObjectId(") + test.collapsed + ".getId()), 0);");
      run("T.buildVisibleTree(0);");
      clickAt(textPoint(rowOfObject(test.from)));
      takeLog();
      keyDown(test.key, test.modifier);
      keyUp(test.key, test.modifier);
      EXPECT_EQ(lower(test.selected), lower(selectedNames()));
      EXPECT_EQ(lower(test.rowsAfter), lower(rows()));
      // Keys without modifiers go to the script first.
      EXPECT_EQ(lower(test.modifier ? "" : "key" + std::to_string(test.key)), lower(takeLog()));
   }

   // Keys the tree doesn't use go to the script without modifiers only.
   clickAt(textPoint(rowOfObject("c")));
   takeLog();
   keyDown(KeyCode::A);
   keyDown(KeyCode::A, InputModifier::LeftControl);
   // One word for two presses: the one with Ctrl wasn't passed on.
   EXPECT_EQ(lower("key" + std::to_string(KeyCode::A)), lower(takeLog()));
}

TEST_F(TreeViewTest, ReturnRunsAltCommandAndDeleteDeletesTheSelectionWhenAllowed)
{
   showInspectorTree("altCommand = \"logged(alt);\";");
   clickAt(textPoint(rowOfObject("a")));
   takeLog();
   keyDown(KeyCode::Return);
   EXPECT_EQ(lower("alt"), lower(takeLog()));

   run("T.DeleteObjectAllowed = 0;");
   keyDown(KeyCode::Delete);
   EXPECT_EQ("1", eval("isObject(a)"));
   run("T.DeleteObjectAllowed = 1;");
   // The selection survived the refused Delete, so the same key now deletes a without another
   // click.
   keyDown(KeyCode::Delete);
   EXPECT_EQ("0", eval("isObject(a)"));
   EXPECT_EQ(lower("G >S >>b >c"), lower(rows()));
}

TEST_F(TreeViewTest, AltArrowsRestructureAnEditableTree)
{
   showInspectorTree();
   clickAt(textPoint(rowOfObject("c")));
   keyDown(KeyCode::Right, InputModifier::LeftAlt);
   // Alt+Right puts c under the sibling above it, behind that set's other children. The object
   // moves into S as well, not just the row.
   EXPECT_EQ(lower("G >S >>a >>b >>c"), lower(rows()));
   EXPECT_EQ("1", eval("S.isMember(c)"));

   keyDown(KeyCode::Left, InputModifier::LeftAlt);
   EXPECT_EQ(lower("G >S >>a >>b >c"), lower(rows()));
   EXPECT_EQ("0", eval("S.isMember(c)"));
   EXPECT_EQ("1", eval("G.isMember(c)"));

   // b is to be moved alone, so c must not stay selected from the steps before.
   run("T.clearSelection();");
   clickAt(textPoint(rowOfObject("b")));
   keyDown(KeyCode::Up, InputModifier::LeftAlt);
   EXPECT_EQ(lower("G >S >>b >>a >c"), lower(rows()));
   keyDown(KeyCode::Down, InputModifier::LeftAlt);
   EXPECT_EQ(lower("G >S >>a >>b >c"), lower(rows()));
   // Moving up leaves the set's order as it was.
   EXPECT_EQ(lower("a"), lower(eval("S.getObject(0).getName()")));
}

TEST_F(TreeViewTest, DraggingMovesItemsAndTheirObjectsBetweenSets)
{
   showInspectorTree();
   // The three helpers aim at one row at different heights, since the height decides between
   // dropping into an item and dropping beside it. For row 2 they give y 50 for the middle, 58
   // near the bottom edge and 42 near the top edge.
   auto onto = [&](const char* name) {
      return tree()->toGlobalCoords(Point2I(60, rowOfObject(name) * rowHeight + rowHeight / 2));
   };
   auto below = [&](const char* name) {
      return tree()->toGlobalCoords(Point2I(60, rowOfObject(name) * rowHeight + rowHeight - 2));
   };
   auto above = [&](const char* name) {
      return tree()->toGlobalCoords(Point2I(60, rowOfObject(name) * rowHeight + 2));
   };

   clickAt(textPoint(rowOfObject("c")));
   dragFromTo(textPoint(rowOfObject("c")), onto("S"));
   // An item dropped onto a set becomes its first child, in the tree and in the set's own order.
   EXPECT_EQ(lower("G >S >>c >>a >>b"), lower(rows()));
   EXPECT_EQ(lower("c"), lower(eval("S.getObject(0).getName()")));
   EXPECT_EQ(0, tree()->dropMode());

   // Onto its own descendant, or released over the first row: nothing moves.
   run("T.clearSelection();");
   clickAt(textPoint(rowOfObject("S")));
   dragFromTo(textPoint(rowOfObject("S")), onto("a"));
   EXPECT_EQ(lower("G >S >>c >>a >>b"), lower(rows()));
   dragFromTo(textPoint(rowOfObject("S")), onto("G"));
   EXPECT_EQ(lower("G >S >>c >>a >>b"), lower(rows()));

   // Below the last child of S: after S, and into G.
   run("T.clearSelection();");
   clickAt(textPoint(rowOfObject("a")));
   dragFromTo(textPoint(rowOfObject("a")), below("b"));
   // b is the last row inside S, so the place below it counts as the one after S, and a moves up a
   // level into G.
   EXPECT_EQ(lower("G >S >>c >>b >a"), lower(rows()));
   EXPECT_EQ("1", eval("G.isMember(a)"));
   EXPECT_EQ("0", eval("S.isMember(a)"));

   // Above the top-level item: refused.
   dragFromTo(textPoint(rowOfObject("a")), above("G"));
   EXPECT_EQ(lower("G >S >>c >>b >a"), lower(rows()));

   // Two selected items onto an empty set: both move.
   run("new SimGroup(Empty); G.add(Empty); T.buildVisibleTree(0);");
   EXPECT_EQ(lower("G >S >>c >>b >a >Empty"), lower(rows()));
   run("T.clearSelection();");
   clickAt(textPoint(rowOfObject("c")));
   clickAt(textPoint(rowOfObject("b")), InputModifier::LeftControl);
   // The drag starts on b, but c is selected too and has to come along.
   dragFromTo(textPoint(rowOfObject("b")), onto("Empty"));
   EXPECT_EQ("1 1", eval("Empty.isMember(b) SPC Empty.isMember(c)"));
   // The count shows that neither object was added twice.
   EXPECT_EQ("2", eval("Empty.getCount()"));
}

// Scripts called by the tree destroy things the tree is still working with: first the control
// itself from onSelect, then the items of a selection that is being deleted.
TEST_F(TreeViewTest, ObjectsDeletedDuringDispatchStopTheTreeQuietly)
{
   showTree();
   run("T.insertItem(0, \"one\");"
       "function T::onSelect(%this, %id) { Form.delete(); }");
   // The press deletes the form with the tree in it, and the release that follows finds no tree.
   clickAt(textPoint(0));
   EXPECT_EQ("0", eval("isObject(T)"));
   moveTo(20, 20);
   clickAt(Point2I(20, 20));

   run("new SimGroup(G) { new ScriptObject(a) { class = Deleting; }; new ScriptObject(b); };");
   showTree();
   // onSelect is made harmless again first, since script functions outlive the form. Deleting a
   // then runs Deleting::onRemove, which removes b's item and clears the tree in the middle of
   // deleteSelection.
   run("function T::onSelect(%this, %id) {}"
       "function Deleting::onRemove(%this) { T.removeItem(T.findItemByObjectId(b.getId())); T.clear(); }"
       "T.open(G); T.expandItem(1); T.buildVisibleTree(0);"
       "T.addSelection(T.findItemByObjectId(a.getId()));"
       "T.addSelection(T.findItemByObjectId(b.getId()));"
       "T.deleteSelection();");
   // b is deleted as well, although its item left the tree before its turn came. G was not
   // selected and stays.
   EXPECT_EQ("0 0 0", eval("isObject(a) SPC isObject(b) SPC T.getItemCount()"));
   EXPECT_EQ("1", eval("isObject(G)"));
}
