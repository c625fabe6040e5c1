// The GUI editor under input posted through a canvas without a window: the
// knob hit test, mouse sequences with their callbacks, callbacks that delete
// what the editor holds, the Delete and Backspace keys, the grid taken on
// wake, the cursors over knobs, and the control-class list's order.
#include "gui/editor/guiControlListPopUp.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Gives a control's bounds as "x y width height". The position is relative to the control's
// parent, so a control at 20 20 inside a parent at 200 100 still reads "20 20".
std::string editorRect(GuiControl* control)
{
   const RectI bounds = control->getBounds();
   return std::to_string(bounds.point.x) + " " + std::to_string(bounds.point.y) + " " +
          std::to_string(bounds.extent.x) + " " + std::to_string(bounds.extent.y);
}

// Fixture whose script callbacks append to $log, so a test compares the exact order of the
// editor's callbacks as one string. Each test drops or checks the log with takeLog before the next
// step, as entries would otherwise run into the next comparison.
class GuiEditorTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // The trim in logged keeps the first entry free of a leading space. nameOf turns an id into
      // the object's name but passes anything that is no object through unchanged.
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(GuiEditProfile) { modal = 1; canKeyFocus = 1; };"
          "$log = \"\";"
          "function logged(%what) { $log = trim($log SPC %what); }"
          "function nameOf(%id) { return isObject(%id) ? %id.getName() : %id; }");
      // The callbacks fall into three groups by argument: these get a control and log its name,
      // the next get a set and log its count, and the last get nothing more than the editor.
      for (const char* callback : {"onAddSelected", "onRemoveSelected", "onSelect", "onSelectionMoved"})
         run(std::string("function GuiEditCtrl::") + callback + "(%this, %c) { logged(\"" + callback +
             ":\" @ nameOf(%c)); }");
      for (const char* callback : {"onPreEdit", "onPostEdit", "onTrashSelection"})
         run(std::string("function GuiEditCtrl::") + callback + "(%this, %s) { logged(\"" + callback +
             ":\" @ %s.getCount()); }");
      for (const char* callback : {"onClearSelected", "onSelectionParentChange", "onDelete"})
         run(std::string("function GuiEditCtrl::") + callback + "(%this) { logged(\"" + callback + "\"); }");
   }

   // The screen under an editor laid over it; the editor edits it on grid.
   GuiEditCtrl* show(S32 grid = 0)
   {
      // Canvas, Desk, Screen and Ed share the corner 0 0 and the size 640 x 480, so a canvas point
      // is also a point in Screen's and Ed's own coordinates. Ed is Desk's last child and so lies
      // above Screen and takes the mouse.
      canvas()->resize(Point2I(0, 0), Point2I(640, 480));
      run("new GuiControl(Desk) { extent = \"640 480\";"
          "  new GuiControl(Screen) { extent = \"640 480\";"
          "    new GuiControl(Acacia) { position = \"20 20\"; extent = \"40 30\"; };"
          "    new GuiControl(Baobab) { position = \"100 20\"; extent = \"40 30\"; };"
          "    new GuiControl(Box) { position = \"200 100\"; extent = \"200 200\"; };"
          "  };"
          "  new GuiEditCtrl(Ed) { extent = \"640 480\"; };"
          "};"
          "Canvas.setContent(Desk); Ed.setRoot(Screen); Ed.setSnapToGrid(" +
          std::to_string(grid) + ");");
      // Drops what building the tree and setting the root logged, so a test starts with an empty
      // log.
      takeLog();
      return find<GuiEditCtrl>("Ed");
   }

   // The move comes first because the button event carries no position; the press acts wherever
   // the pointer was last put.
   void press(S32 x, S32 y, U8 modifier = 0)
   {
      moveTo(x, y);
      post(mouseButtonEvent(InputAction::Make, modifier));
   }
   void release(U8 modifier = 0) { post(mouseButtonEvent(InputAction::Break, modifier)); }
   void click(S32 x, S32 y, U8 modifier = 0)
   {
      press(x, y, modifier);
      release(modifier);
   }
   // Needs the script function selectedNames, which the mouse sequence test defines for itself;
   // SetUp does not define it, so another test has to do so before calling this.
   static std::string selected() { return eval("selectedNames()"); }
};

TEST(GuiEditorKnobTest, HitsWithinFourPixelsOfEachKnobCentre)
{
   const RectI control(100, 100, 50, 30);
   // Centres: x 96, cx 124, r+4 153; y 96, cy 114, b+4 133.
   const struct
   {
      // A corner's number is the sum of its two sides' numbers: left is 1 and top is 4, so the top
      // left corner is 5; right 2 and bottom 8 give 10.
      S32 x, y;
      U32 knob;
   } centres[] = {{96, 96, 5}, {124, 96, 4}, {153, 96, 6}, {96, 133, 9},
                  {124, 133, 8}, {153, 133, 10}, {96, 114, 1}, {153, 114, 2}};
   for (const auto& centre : centres)
   {
      // Four pixels off the centre along either axis still hits; the next loop shows that five
      // pixels miss that knob.
      for (S32 d : {-4, 4})
      {
         EXPECT_EQ(GuiEditCtrl::hitKnob(Point2I(centre.x + d, centre.y), control), centre.knob) << centre.knob;
         EXPECT_EQ(GuiEditCtrl::hitKnob(Point2I(centre.x, centre.y + d), control), centre.knob) << centre.knob;
      }
      for (S32 d : {-5, 5})
      {
         EXPECT_NE(GuiEditCtrl::hitKnob(Point2I(centre.x + d, centre.y), control), centre.knob)
            << centre.knob << " dx " << d;
         EXPECT_NE(GuiEditCtrl::hitKnob(Point2I(centre.x, centre.y + d), control), centre.knob)
            << centre.knob << " dy " << d;
      }
   }
   // The inside of the control, away from the knobs, answers 0.
   EXPECT_EQ(GuiEditCtrl::hitKnob(Point2I(125, 115), control), 0u);
   // On a 4 x 4 control the corner knobs take the top and bottom rows.
   const RectI small(10, 10, 4, 4);
   // Here the centres are x 6, 11, 17 and y 6, 11, 17, so the reaches overlap. Point (9, 6) is 3
   // from the left centre and 2 from the middle one, yet the corner 5 wins over the top knob 4.
   EXPECT_EQ(GuiEditCtrl::hitKnob(Point2I(9, 6), small), 5u);
   EXPECT_EQ(GuiEditCtrl::hitKnob(Point2I(9, 15), small), 9u);
   EXPECT_EQ(GuiEditCtrl::hitKnob(Point2I(6, 9), small), 5u);
   // Row 11 is 5 pixels from the corner centre at y 6 and 6 from the one at y 17, so just the left
   // knob is in reach.
   EXPECT_EQ(GuiEditCtrl::hitKnob(Point2I(6, 11), small), 1u);
}

TEST_F(GuiEditorTest, MouseSequencesSelectMoveSizeAndBand)
{
   run("function selectedNames() { %s = Ed.getSelected(); %t = \"\";"
       "  for (%i = 0; %i < %s.getCount(); %i++) %t = trim(%t SPC %s.getObject(%i).getName()); return %t; }");
   show();
   click(30, 30);
   EXPECT_EQ(takeLog(), "onClearSelected onAddSelected:Acacia onSelect:Acacia");
   // With Shift the click adds to the selection without clearing it, and no onSelect follows while
   // two controls are selected.
   click(110, 30, InputModifier::LeftShift);
   EXPECT_EQ(takeLog(), "onAddSelected:Baobab");
   EXPECT_EQ(selected(), "Acacia Baobab");
   // Shift on a selected control takes it out. One control is left, so onSelect is raised for that
   // one, Baobab, not for the control clicked.
   click(30, 30, InputModifier::LeftShift);
   EXPECT_EQ(takeLog(), "onRemoveSelected:Acacia onSelect:Baobab");
   EXPECT_EQ(selected(), "Baobab");

   // A band from the background takes only what lies wholly inside.
   press(10, 10);
   // The band runs from (10, 10) to (120, 60). Acacia ends at (59, 49) and lies inside; Baobab
   // spans x 100 to 139 and sticks out, so it is not taken.
   moveTo(120, 60);
   release();
   EXPECT_EQ(takeLog(), "onClearSelected onAddSelected:Acacia onSelect:Acacia");
   EXPECT_EQ(selected(), "Acacia");
}

TEST_F(GuiEditorTest, MovesSnapTheLeadCornerAndCarryThePointersLead)
{
   GuiEditCtrl* editor = show(10);
   run("Acacia.position = \"3 20\"; Ed.addSelection(Acacia.getId());");
   // The press grabs Acacia 27 pixels right of its left edge at 3. The log then holds onPreEdit
   // alone: neither the scripted addSelection nor a press on a control already selected logs a
   // selection callback.
   press(30, 30);
   EXPECT_EQ(takeLog(), "onPreEdit:1");
   moveTo(36, 30);
   // The corner would be at 36 - 27 = 9, which snaps down to 0 and not to the nearer 10.
   EXPECT_EQ(editorRect(find("Acacia")), "0 20 40 30");
   // The pointer's 3 pixels of lead count in the next step.
   moveTo(42, 30);
   // Now 42 - 27 = 15 snaps to 10. Were just the last 6 pixels added to the snapped 0, the corner
   // would fall back to 0 and slow drags would stand still.
   EXPECT_EQ(editorRect(find("Acacia")), "10 20 40 30");
   moveTo(48, 30);
   EXPECT_EQ(editorRect(find("Acacia")), "20 20 40 30");
   release();
   // One onSelectionMoved for each of the three moves; onSelect and onPostEdit come with the
   // release, which closes the onPreEdit of the press.
   EXPECT_EQ(takeLog(),
             "onSelectionMoved:Acacia onSelectionMoved:Acacia onSelectionMoved:Acacia onSelect:Acacia onPostEdit:1");
   EXPECT_EQ(editor->getMouseMode(), GuiEditCtrl::MouseNone);
}

TEST_F(GuiEditorTest, DraggingIntoAContainerReparentsKeepingThePlace)
{
   show();
   run("Box.isContainer = 1; Ed.addSelection(Acacia.getId());");
   press(30, 30);
   moveTo(230, 130);
   release();
   GuiControl* a = find("Acacia");
   EXPECT_EQ(a->getParent(), find("Box"));
   // The global position has to be checked too: 220 less Box's 200 gives the same local 20 that
   // Acacia had in Screen, so the rectangle below would also match a control that had not moved.
   EXPECT_EQ(a->toGlobalCoords(Point2I(0, 0)).x, 220);
   EXPECT_EQ(editorRect(a), "20 20 40 30");
   EXPECT_NE(takeLog().find("onSelectionParentChange"), std::string::npos);
}

TEST_F(GuiEditorTest, SizingByTheLeftKnobSnapsAndLockedControlsStay)
{
   show(8);
   run("Acacia.position = \"10 16\"; Acacia.extent = \"40 32\"; Ed.addSelection(Acacia.getId());");
   // The left knob's centre: (x - 4, (16 + 47) >> 1).
   press(6, 31);
   moveTo(13, 31);
   release();
   // The left edge lands on 8, a multiple of the grid. Keeping the right edge at 50 would give a
   // width of 42; the width expected is the snapped 40.
   EXPECT_EQ(editorRect(find("Acacia")), "8 16 40 32");
   EXPECT_EQ(takeLog(), "onPreEdit:1 onSelect:Acacia onSelect:Acacia onPostEdit:1");

   run("Acacia.locked = 1;");
   // The left edge is now 8, so the knob's centre has moved to x 4. The press lands on the knob,
   // and it is the lock that keeps the size.
   press(4, 31);
   moveTo(30, 31);
   release();
   EXPECT_EQ(editorRect(find("Acacia")), "8 16 40 32");
}

TEST_F(GuiEditorTest, RightClickOnTheAddSetGoesOneLevelUp)
{
   GuiEditCtrl* editor = show();
   // Changing the add set may log by itself, so the log is dropped before the click.
   editor->setCurrentAddSet(find("Box"));
   takeLog();
   moveTo(250, 250);
   post(mouseButtonEvent(InputAction::Make, 0, KeyCode::MouseRight));
   post(mouseButtonEvent(InputAction::Break, 0, KeyCode::MouseRight));
   // The click lies inside Box, the current add set. The add set becomes Box's parent, and Box
   // itself becomes the selection.
   EXPECT_EQ(editor->currentAddSet(), find("Screen"));
   EXPECT_EQ(takeLog(), "onClearSelected onAddSelected:Box");
}

TEST_F(GuiEditorTest, CallbacksDeletingWhatTheEditorHoldsStopQuietly)
{
   // The victims are the control clicked, the root being edited and the editor itself.
   const char* const victims[] = {"Acacia", "Screen", "Ed"};
   const char* const callbacks[] = {"onAddSelected", "onPreEdit", "onSelectionMoved", "onTrashSelection"};
   for (const char* callback : callbacks)
   {
      for (const char* victim : victims)
      {
         SCOPED_TRACE(std::string(callback) + " deletes " + victim);
         show();
         // This replaces the logging version from SetUp. The isObject guard is needed because a
         // callback can run again in the same sequence after its victim is gone.
         run(std::string("function GuiEditCtrl::") + callback + "(%this, %x) { if (isObject(" + victim + ")) " +
             victim + ".delete(); }");
         click(30, 30);
         press(30, 30);
         moveTo(40, 40);
         release();
         keyDown(KeyCode::Delete);
         canvas()->renderFrame(true, false);
         // The editor may itself have been deleted, in which case the lookup gives null and there
         // is nothing to inspect. A surviving editor must hold no control that has left the
         // simulation.
         if (GuiEditCtrl* editor = find<GuiEditCtrl>("Ed"))
         {
            for (GuiControl* control : editor->selection())
               EXPECT_TRUE(control->isRegistered());
            GuiControl* addSet = editor->currentAddSet();
            EXPECT_TRUE(!addSet || addSet->isRegistered());
         }
         // Frees the names for the next pass, which builds the same tree again.
         run("if (isObject(Desk)) Desk.delete();");
      }
   }
}

TEST_F(GuiEditorTest, DeleteAndBackspaceTrashTheSelection)
{
   GuiEditCtrl* editor = show();
   click(30, 30);
   takeLog();
   // A modifier held with Delete makes it another key press, and the selection stays.
   keyDown(KeyCode::Delete, InputModifier::LeftControl);
   EXPECT_EQ(takeLog(), "");
   keyDown(KeyCode::Delete);
   EXPECT_EQ(takeLog(), "onTrashSelection:1 onDelete");
   // Trashed controls are not destroyed: they move to the editor's trash group, which holds both
   // after the second deletion.
   EXPECT_EQ(find("Acacia")->getGroup(), editor->getTrash());
   click(110, 30);
   takeLog();
   keyDown(KeyCode::Backspace);
   EXPECT_EQ(takeLog(), "onTrashSelection:1 onDelete");
   EXPECT_EQ(editor->getTrash()->count(), 2u);

   run("Ed.toggle();");
   takeLog();
   run("Ed.addSelection(Box.getId());");
   keyDown(KeyCode::Delete);
   EXPECT_EQ(takeLog(), "");
   EXPECT_EQ(find("Box")->getParent(), find("Screen"));
}

TEST_F(GuiEditorTest, WakeTakesTheGridFromThePreferences)
{
   GuiEditCtrl* editor = show(5);
   EXPECT_TRUE(editor->isEditMode());
   // Showing Screen takes Ed off the canvas, and showing Desk again wakes it. The 5 given to show
   // is then replaced by the 4 from the preferences.
   run("Canvas.setContent(Screen); $pref::GuiEditor::snap2grid = 1; $pref::GuiEditor::snap2gridsize = 4;"
       "Canvas.setContent(Desk);");
   EXPECT_EQ(editor->getGrid(), Point2I(4, 4));
   run("Canvas.setContent(Screen); $pref::GuiEditor::snap2grid = \"\"; $pref::GuiEditor::snap2gridsize = \"\";"
       "Canvas.setContent(Desk);");
   EXPECT_EQ(editor->getGrid(), Point2I(0, 0));
   // Empty preferences are written back with defaults: snapping 0 and size 8. As snapping is off,
   // the grid is 0 although a size is set.
   EXPECT_EQ(eval("$pref::GuiEditor::snap2grid"), "0");
   EXPECT_EQ(eval("$pref::GuiEditor::snap2gridsize"), "8");
   EXPECT_EQ(GuiActiveEditor::active(), static_cast<GuiActiveEditor*>(editor));
   run("Canvas.setContent(Screen);");
   // The editor is the active one while it is awake and gives that place up when it leaves the
   // canvas.
   EXPECT_EQ(GuiActiveEditor::active(), nullptr);
}

TEST_F(GuiEditorTest, CursorsFollowTheKnobUnderThePointer)
{
   GuiEditCtrl* editor = show();
   run("Ed.addSelection(Acacia.getId());");
   GuiEventInfo event;
   // Rectangle 20 20 40 30: left 16, right 63, top 16, bottom 53, middles 39 and 34.
   auto cursorAt = [&](S32 x, S32 y) {
      event.mousePoint = Point2I(x, y);
      GuiCursor* cursor = nullptr;
      bool show = false;
      editor->pickCursor(cursor, show, event);
      return cursor ? std::string(cursor->getName()) : std::string("none");
   };
   run("new GuiCursor(DefaultCursor); new GuiCursor(LeftRightCursor); new GuiCursor(UpDownCursor);"
       "new GuiCursor(NWSECursor); new GuiCursor(NESWCursor);");
   // The corner knob's own cursor exists already, yet the answer is none until MoveCursor has been
   // made as well.
   EXPECT_EQ(cursorAt(16, 16), "none");
   run("new GuiCursor(MoveCursor);");
   const struct
   {
      S32 x, y;
      const char* cursor;
   } table[] = {{16, 16, "NWSECursor"},     {63, 53, "NWSECursor"},   {16, 53, "NESWCursor"},
                {63, 16, "NESWCursor"},     {16, 34, "LeftRightCursor"}, {63, 34, "LeftRightCursor"},
                {39, 16, "UpDownCursor"},   {39, 53, "UpDownCursor"}, {30, 30, "none"}};
   for (const auto& row : table)
      EXPECT_EQ(cursorAt(row.x, row.y), row.cursor) << row.x << " " << row.y;
   // Over the inside of the control the move cursor needs a held button: the table's last row
   // expects none at this same point.
   press(30, 30);
   EXPECT_EQ(cursorAt(30, 30), "MoveCursor");
   release();
}

TEST_F(GuiEditorTest, ClassListIsSortedByName)
{
   run("new GuiControlListPopUp(L);");
   GuiControlListPopUp* list = find<GuiControlListPopUp>("L");
   ASSERT_NE(list, nullptr);
   // With fewer than two entries the loop below would compare nothing and pass. Equal names are
   // allowed by the comparison.
   ASSERT_GT(list->size(), 1u);
   for (U32 i = 1; i < list->size(); ++i)
      EXPECT_LE(compareStringNoCase(list->entry(i - 1).text.c_str(), list->entry(i).text.c_str()), 0);
}
} // namespace
